/*
 * Builds the doll's effect objects as a tree under an "Effects" child and hands them to a
 * CharacterEffect. Two kinds go into the effects list, indexed by EFFECT_CHARACTER: bursts, which
 * carry their own particle system, and paths, which hold only empty point objects. The two
 * carriers hold the moving glitter and are handed over separately. Each effect and carrier is left
 * inactive with its particles not playing, so whoever uses fx has to show and start them.
 */
#include "game/stage/stage_doll_effects.h"

#include <cstdio>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "game/doll/character_effect.h"
#include "game/doll/effect_character.h"
#include "game/effects/particle_looks.h"

namespace pellavine {

namespace {

using eng::Color;
using eng::SceneObject;
using eng::Vec2;

// Used as the scale of a wrapper object: a burst radius of 260 px becomes 260 x 0.01 = 2.6 world
// units.
constexpr float kPxToUnits = 0.01f;  // particle values below are logical px

const Color kPink = Color::FromBytes(255, 176, 206);
const Color kGold = Color::FromBytes(255, 230, 150);
const Color kLilac = Color::FromBytes(212, 186, 255);

SceneObject* Child(SceneObject* parent, const char* name, Vec2 pos) {
    SceneObject* o = parent->CreateChild(name);
    o->transform.sizeDelta = {0, 0};
    o->SetLocalPosition(pos);
    return o;
}

// A one-shot burst under a px-scaled wrapper, set up while inactive so that it does not play.
eng::ParticleSystem* Burst(SceneObject* effect, const char* name, Vec2 pos, const eng::Sprite* star,
                           int count, float radius, eng::FloatRange speed, eng::FloatRange size,
                           uint32_t seed) {
    SceneObject* o = Child(effect, name, pos);
    o->transform.localScale = {kPxToUnits, kPxToUnits, kPxToUnits};
    // Must come before AddComponent, as playOnAwake is only turned off further down.
    o->SetActive(false);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    // The shared look goes first, since the lines after it override parts of it.
    particles::SparkleBurst(*ps, star);
    ps->playOnAwake = false;
    ps->seed = seed;
    ps->radius = radius;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->bursts = {eng::Burst{0, count, 1, 0}};
    ps->startColors = {Color::White(), kGold, kPink, kLilac};
    // The burst stays active in itself, so switching its parent effect on or off is enough to show
    // or hide it.
    o->SetActive(true);
    return ps;
}

// The children are named P0, P1 and so on in list order, so the order of the points is the order
// of the path. The name buffer is ample: the longest name an int index can give is 11 characters
// and the terminator.
SceneObject* PathEffect(SceneObject* root, const char* name, const std::vector<Vec2>& points) {
    SceneObject* e = Child(root, name, {0, 0});
    char point[16];
    int i = 0;
    for (Vec2 p : points) {
        std::snprintf(point, sizeof point, "P%d", i++);
        Child(e, point, p);
    }
    return e;
}

// The travelling glitter: a trail left in world space plus a few sparkles around the head of it.
SceneObject* Carrier(SceneObject* root, const char* name, const eng::Sprite* star, float size,
                     uint32_t seed) {
    SceneObject* c = Child(root, name, {0, 0});
    // Unlike a burst, a carrier is not switched back on here; it is returned inactive.
    c->SetActive(false);
    SceneObject* trailObj = Child(c, "Trail", {0, 0});
    auto* trail = trailObj->AddComponent<eng::ParticleSystem>();
    eng::particles::Trail(*trail, kPink);
    // World space: sizes and speeds in world units.
    trail->startSize = {0.14f * size, 0.26f * size};
    trail->startSpeed = {0, 0.2f};
    trail->startColors = {kPink, kGold, Color::White()};
    trail->rateOverTime = 60;
    trail->playOnAwake = false;
    trail->seed = seed;
    SceneObject* glitterObj = Child(c, "Glitter", {0, 0});
    // Only the glitter is px-scaled. At size 1 its sparkles are 18 to 34 px, or 0.18 to 0.34
    // units, close to the trail's 0.14 to 0.26.
    glitterObj->transform.localScale = {kPxToUnits, kPxToUnits, kPxToUnits};
    auto* glitter = glitterObj->AddComponent<eng::ParticleSystem>();
    particles::SparkleBurst(*glitter, star);
    // Turns the one-shot look into a steady stream: it loops, and the burst is dropped in favour
    // of a constant rate.
    glitter->looping = true;
    glitter->bursts.clear();
    glitter->rateOverTime = 24;
    glitter->startSpeed = {40, 140};
    glitter->startSize = {18 * size, 34 * size};
    glitter->playOnAwake = false;
    // A carrier uses two seeds, its own and the next one, so callers leave a gap: 41 and 42 for
    // the first, 43 and 44 for the second.
    glitter->seed = seed + 1;
    return c;
}

}  // namespace

void BuildStageDollEffects(SceneObject& doll, CharacterEffect& fx) {
    eng::Engine* engine = eng::Engine::Current();
    const eng::Sprite* star =
        engine ? engine->GetService<eng::AssetStore>().LoadSprite("UI/sparkle") : nullptr;
    SceneObject* root = Child(&doll, "Effects", {0, 0});

    // Slots that get no effect below stay empty, which is why the loop at the end tests each one.
    std::vector<eng::Ref<SceneObject>> effects(kEffectCharacterCount);
    SceneObject* appear = Child(root, "Appearance", {0, 0});
    Burst(appear, "Ring", {0, 5.6f}, star, 40, 260, {260, 620}, {24, 52}, 31);
    Burst(appear, "Feet", {0, 0.4f}, star, 16, 120, {120, 320}, {18, 36}, 32);
    effects[static_cast<int>(EFFECT_CHARACTER::APPEARANCE)] = appear;
    SceneObject* zoom = Child(root, "Zoom", {0, 0});
    Burst(zoom, "Head", {0, 8.7f}, star, 26, 160, {220, 520}, {22, 44}, 33);
    effects[static_cast<int>(EFFECT_CHARACTER::ZOOM_IN_OUT)] = zoom;
    SceneObject* face = Child(root, "Face", {0, 0});
    Burst(face, "Face", {0, 8.3f}, star, 14, 60, {160, 380}, {16, 32}, 34);
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_FACE)] = face;

    effects[static_cast<int>(EFFECT_CHARACTER::VFX_HEAD)] =
        PathEffect(root, "Head", {{-2.6f, 9.2f}, {-1.4f, 11.0f}, {1.4f, 11.0f}, {2.6f, 9.2f}});
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_FEET)] =
        PathEffect(root, "Feet", {{-1.8f, 0.9f}, {0, 0.1f}, {1.8f, 0.9f}});
    // The points switch sides while they climb from 0.4 to 11.2, so the path winds up the body.
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_WHOLE_BODY)] = PathEffect(
        root, "WholeBody",
        {{-2.0f, 0.4f}, {2.0f, 2.2f}, {-2.2f, 4.2f}, {2.2f, 6.2f}, {-2.4f, 8.4f}, {0, 11.2f}});
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_UPPER_BODY)] =
        PathEffect(root, "UpperBody", {{-2.0f, 4.0f}, {2.0f, 5.0f}, {-2.0f, 6.0f}, {1.6f, 6.8f}});
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_LOWER_BODY)] =
        PathEffect(root, "LowerBody", {{-1.8f, 0.6f}, {1.8f, 1.8f}, {-1.8f, 3.0f}, {1.6f, 4.0f}});
    effects[static_cast<int>(EFFECT_CHARACTER::VFX_BG)] = PathEffect(
        root, "Background", {{-4.6f, 1.5f}, {-3.2f, 9.5f}, {0, 12.0f}, {3.2f, 9.5f}, {4.6f, 1.5f}});
    for (auto& e : effects)
        if (SceneObject* o = e.Get()) o->SetActive(false);

    // The list is moved out, so the loop that hides the effects has to run before this.
    fx._effects = std::move(effects);
    fx._fire = Carrier(root, "Fire", star, 1.0f, 41);
    fx._bg = Carrier(root, "BgCarrier", star, 1.6f, 43);
    fx._timeEffect = {0.6f, 0.6f, 1.0f, 0.8f, 0.8f, 1.2f};
}

}  // namespace pellavine
