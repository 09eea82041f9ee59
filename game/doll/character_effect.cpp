/*
 * Shows the doll's decorative effects, which come in two forms. A burst activates its effect
 * object, restarts the particle systems below it and hides the object again after a delay. A path
 * effect leaves its own object inactive and uses that object's children as points, along which a
 * shared carrier is tweened. The handle of each waiting routine is kept, so a replay can cancel
 * the old wait and a disable can tidy up after it.
 */
#include "game/doll/character_effect.h"

#include <exception>

#include "engine/particles/particle_system.h"
#include "engine/tween/tween_system.h"

namespace pellavine {

namespace {

eng::SceneObject* At(const std::vector<eng::Ref<eng::SceneObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].Get() : nullptr;
}

// Stop, then play: a running effect starts again from its beginning.
void Restart(eng::ParticleSystem* ps) {
    ps->Stop(true);
    ps->Play();
}

}  // namespace

void CharacterEffect::Start() {
    _listCorountineEffect.assign(_effects.size(), {});
    for (auto& e : _effects)
        if (auto* o = e.Get()) o->SetActive(false);
}

// A non-empty handle marks a burst still waiting to be hidden, because HideLater empties its entry
// when the wait ends.
void CharacterEffect::OnDisable() {
    // Our routines die with the disable; a burst waiting for its hide would stay on for good.
    for (size_t i = 0; i < _listCorountineEffect.size(); ++i) {
        if (!_listCorountineEffect[i]) continue;
        _listCorountineEffect[i] = {};
        if (auto* o = At(_effects, static_cast<int>(i))) o->SetActive(false);
    }
    // These need no hiding: PlayPath deactivated the carrier before the wait began.
    fireStart_ = {};
    bgStart_ = {};
}

void CharacterEffect::PlayEffect(EFFECT_CHARACTER effectType) {
    try {
        const int value = static_cast<int>(effectType);
        if (IsBurstEffect(effectType))
            PlayBurst(value);
        else if (IsPathEffect(effectType))
            PlayPath(value);
    } catch (const std::exception&) {
        // An effect is decoration: a failure leaves the doll as it is.
    }
}

void CharacterEffect::PlayBurst(int value) {
    eng::SceneObject* effect = At(_effects, value);
    if (!effect) return;
    effect->SetActive(true);
    std::vector<eng::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems, true);
    for (auto* ps : systems) Restart(ps);
    // At has already ruled out a negative value, so the cast holds; value 3 with an empty list
    // grows it to 4 entries.
    if (static_cast<size_t>(value) >= _listCorountineEffect.size())
        _listCorountineEffect.resize(value + 1);
    // Without this, the hide left from an earlier play would cut the new burst short.
    if (auto& pending = _listCorountineEffect[value]) StopRoutine(pending);
    _listCorountineEffect[value] =
        IsActiveAndEnabled() ? StartRoutine(HideLater(value)) : eng::RoutineHandle{};
}

eng::Routine CharacterEffect::HideLater(int value) {
    co_await eng::WaitSeconds{kBurstHideSeconds};
    if (static_cast<size_t>(value) < _listCorountineEffect.size())
        _listCorountineEffect[value] = {};
    if (auto* o = At(_effects, value)) o->SetActive(false);
}

std::vector<eng::Vec3> CharacterEffect::PathPoints(int value) const {
    std::vector<eng::Vec3> points;
    if (eng::SceneObject* effect = At(_effects, value)) {
        for (auto& child : effect->Children())
            points.emplace_back(child->WorldPosition(), child->transform.z);
    }
    return points;
}

// Times are stored from effect value 4 on: value 4 reads entry 0 and value 9 entry 5. A missing
// entry gives the default.
float CharacterEffect::TravelSeconds(int value) const {
    const int i = value - 4;
    return i >= 0 && i < static_cast<int>(_timeEffect.size()) ? _timeEffect[i]
                                                              : kDefaultTravelSeconds;
}

void CharacterEffect::PlayPath(int value) {
    eng::SceneObject* effect = At(_effects, value);
    eng::SceneObject* carrier = value == 9 ? _bg.Get() : _fire.Get();
    if (!effect || !carrier || effect->ChildCount() == 0) return;
    // A new trip replaces the carrier's current one: back to the first point.
    eng::Tweens().KillTweensOf(carrier);
    // Value 9 has its own carrier and handle; the other path values share _fire, so starting one
    // replaces another.
    eng::RoutineHandle& pending = value == 9 ? bgStart_ : fireStart_;
    if (pending) StopRoutine(pending);
    carrier->SetActive(false);
    carrier->SetWorldPosition(effect->Child(0)->WorldPosition());
    carrier->transform.z = effect->Child(0)->transform.z;
    pending =
        IsActiveAndEnabled() ? StartRoutine(StartCarrier(value, carrier)) : eng::RoutineHandle{};
}

// The carrier is held as a Ref because it may be destroyed during the one-frame wait.
eng::Routine CharacterEffect::StartCarrier(int value, eng::Ref<eng::SceneObject> carrierRef) {
    co_await eng::NextFrame();
    (value == 9 ? bgStart_ : fireStart_) = {};
    eng::SceneObject* carrier = carrierRef.Get();
    if (!carrier) co_return;
    carrier->SetActive(true);
    // Read after the wait, so the trip follows the points where they are now.
    std::vector<eng::Vec3> points = PathPoints(value);
    for (auto& child : carrier->Children())
        if (auto* ps = child->GetComponent<eng::ParticleSystem>()) Restart(ps);
    if (points.empty()) co_return;
    eng::Tweens()
        .Path(carrier, std::move(points), TravelSeconds(value), kPathSubdivisions,
              eng::PathSpace::World)
        .SetEase(eng::Ease::Linear);
}

}  // namespace pellavine
