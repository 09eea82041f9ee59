/*
 * Creates tweens, owns them in reusable slots and advances them once per frame from an engine
 * phase hook. Slots give stable handles, while a separate list of raw pointers holds the order in
 * which top-level tweens advance. A tween is registered in both; when it is placed in a sequence
 * it leaves the list but keeps its slot. Kills only mark tweens, and Compact, run at the start of
 * the next pass, frees them, so callbacks can kill or create tweens while the list is being
 * walked.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {

// The overloads let one ValueTween template serve all four value types. This one does not clamp t:
// from 0 to 100 at 1.1 it gives 110, which is how Back and Elastic overshoot.
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return Lerp(a, b, t);
}
inline Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return Lerp(a, b, t);
}
inline Color Mix(Color a, Color b, float t) {
    return Lerp(a, b, t);
}

// From the value read at the start to a fixed end value.
template <class T>
class ValueTween final : public Tween {
  public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  protected:
    // Runs when movement starts, so the value left by an earlier tween is picked up. Without a
    // getter the tween holds the end value throughout.
    void Begin() override { start_ = get_ ? get_() : end_; }
    void ApplyEased(float e) override {
        if (set_) set_(Mix(start_, end_, e));
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

// Between two fixed values, handed to a callback.
class VirtualTween final : public Tween {
  public:
    VirtualTween(float from, float to, float duration, std::function<void(float)> set)
        : Tween(duration), from_(from), to_(to), set_(std::move(set)) {}

  protected:
    void ApplyEased(float e) override {
        if (set_) set_(Mix(from_, to_, e));
    }

  private:
    float from_, to_;
    std::function<void(float)> set_;
};

class PathTween final : public Tween {
  public:
    PathTween(CatmullRomPath path, float duration, std::function<void(Vec3)> set)
        : Tween(duration), path_(std::move(path)), set_(std::move(set)) {}

  protected:
    void ApplyEased(float e) override {
        // Evaluate limits the fraction to 0..1, so an overshooting easing rests at an end of the
        // path instead of going beyond it.
        if (set_) set_(path_.Evaluate(e));
    }

  private:
    CatmullRomPath path_;
    std::function<void(Vec3)> set_;
};

}  // namespace

// Slot 0 is created up front and left unused, because a handle with index 0 means empty.
TweenSystem::TweenSystem(Engine& engine) : engine_(engine), slots_(1) {
    hook_ = engine_.AddPhaseHook(Phase::AfterUpdate, [this] {
        const Time& t = engine_.GetTime();
        Advance(t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenSystem::~TweenSystem() {
    // The hook captures this, so it has to go before the members it uses.
    engine_.RemovePhaseHook(hook_);
    active_.clear();
    slots_.clear();  // no callbacks at teardown
}

// --- making ---

template <class T, class... A>
T& TweenSystem::Make(A&&... args) {
    // Plain new, because Sequence has a private constructor that this class reaches as a friend
    // and std::make_unique could not.
    std::unique_ptr<T> t(new T(std::forward<A>(args)...));
    T& ref = *t;
    Register(std::move(t));
    return ref;
}

// Takes ownership and gives the tween its handle. A freed slot is reused first, with the
// generation it was given on release, so handles to its former tween do not match the new one.
void TweenSystem::Register(std::unique_ptr<Tween> t) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    t->system_ = this;
    t->handle_ = TweenHandle{index, s.generation};
    active_.push_back(t.get());
    // Moved last, since the lines above still use t.
    s.tween = std::move(t);
}

Tween& TweenSystem::To(const Object* target, Getter<float> get, Setter<float> set, float end,
                       float duration) {
    // SetTarget ties the tween to the object whose getter and setter it calls; Advance and Seek
    // check that the object is alive before calling them.
    return Make<ValueTween<float>>(std::move(get), std::move(set), end, duration).SetTarget(target);
}
Tween& TweenSystem::To(const Object* target, Getter<Vec2> get, Setter<Vec2> set, Vec2 end,
                       float duration) {
    return Make<ValueTween<Vec2>>(std::move(get), std::move(set), end, duration).SetTarget(target);
}
Tween& TweenSystem::To(const Object* target, Getter<Vec3> get, Setter<Vec3> set, Vec3 end,
                       float duration) {
    return Make<ValueTween<Vec3>>(std::move(get), std::move(set), end, duration).SetTarget(target);
}
Tween& TweenSystem::To(const Object* target, Getter<Color> get, Setter<Color> set, Color end,
                       float duration) {
    return Make<ValueTween<Color>>(std::move(get), std::move(set), end, duration).SetTarget(target);
}

Tween& TweenSystem::Virtual(const Object* target, float from, float to, float duration,
                            Setter<float> onValue) {
    return Make<VirtualTween>(from, to, duration, std::move(onValue)).SetTarget(target);
}

// The waiting time is the duration of a tween without a setter, not a delay. The call therefore
// runs as OnComplete: it is dropped if the target is freed or the tween is killed first, and runs
// early on Kill(true).
Tween& TweenSystem::DelayedCall(const Object* target, float seconds,
                                std::function<void()> callback) {
    return Make<VirtualTween>(0.0f, 0.0f, seconds, nullptr)
        .SetTarget(target)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(callback));
}

// The target check runs before every setter call, so the raw pointers below are never stale.
Tween& TweenSystem::AnchorPos(SceneObject* o, Vec2 end, float duration) {
    return To(
        o, [o] { return o->transform.anchoredPosition; },
        [o](Vec2 v) { o->transform.anchoredPosition = v; }, end, duration);
}

Tween& TweenSystem::AnchorPosX(SceneObject* o, float end, float duration) {
    // Writes x alone, so a tween on y can run on the same object at the same time; a whole-vector
    // AnchorPos would overwrite both.
    return To(
        o, [o] { return o->transform.anchoredPosition.x; },
        [o](float v) { o->transform.anchoredPosition.x = v; }, end, duration);
}

Tween& TweenSystem::AnchorPosY(SceneObject* o, float end, float duration) {
    return To(
        o, [o] { return o->transform.anchoredPosition.y; },
        [o](float v) { o->transform.anchoredPosition.y = v; }, end, duration);
}

Tween& TweenSystem::SizeDelta(SceneObject* o, Vec2 end, float duration) {
    return To(
        o, [o] { return o->transform.sizeDelta; }, [o](Vec2 v) { o->transform.sizeDelta = v; }, end,
        duration);
}

Tween& TweenSystem::LocalMove(SceneObject* o, Vec2 end, float duration) {
    return To(
        o, [o] { return o->LocalPosition(); }, [o](Vec2 v) { o->SetLocalPosition(v); }, end,
        duration);
}

Tween& TweenSystem::LocalMove(SceneObject* o, Vec3 end, float duration) {
    // Depth is stored apart from the 2D position, so it is joined in for reading and split off
    // again for writing.
    return To(
        o, [o] { return Vec3(o->LocalPosition(), o->transform.z); },
        [o](Vec3 v) {
            o->SetLocalPosition(v.xy());
            o->transform.z = v.z;
        },
        end, duration);
}

Tween& TweenSystem::Move(SceneObject* o, Vec2 worldEnd, float duration) {
    return To(
        o, [o] { return o->WorldPosition(); }, [o](Vec2 v) { o->SetWorldPosition(v); }, worldEnd,
        duration);
}

Tween& TweenSystem::Scale(SceneObject* o, Vec3 end, float duration) {
    return To(
        o, [o] { return o->transform.localScale; }, [o](Vec3 v) { o->transform.localScale = v; },
        end, duration);
}

Tween& TweenSystem::Scale(SceneObject* o, float end, float duration) {
    return Scale(o, Vec3(end, end, end), duration);
}

Tween& TweenSystem::LocalRotate(SceneObject* o, Vec3 eulerEnd, float duration) {
    return To(
        o, [o] { return o->transform.localEulerAngles; },
        [o](Vec3 v) { o->transform.localEulerAngles = v; }, eulerEnd, duration);
}

Tween& TweenSystem::RotateZ(SceneObject* o, float degreesEnd, float duration) {
    // Blends plain numbers and does not look for the shorter turn: from 350 to 10 the halfway
    // value is 180. To go 20 degrees forward from 350, pass 370.
    return To(
        o, [o] { return o->transform.localEulerAngles.z; },
        [o](float v) { o->transform.localEulerAngles.z = v; }, degreesEnd, duration);
}

Tween& TweenSystem::Path(SceneObject* o, std::vector<Vec3> points, float duration, int subdivisions,
                         PathSpace space) {
    // Only x and y depend on the space; z is written to the same field either way.
    Setter<Vec3> set;
    if (space == PathSpace::World) {
        set = [o](Vec3 p) {
            o->SetWorldPosition(p.xy());
            o->transform.z = p.z;
        };
    } else {
        set = [o](Vec3 p) {
            o->SetLocalPosition(p.xy());
            o->transform.z = p.z;
        };
    }
    if (points.empty()) log::Warn("tween: path with no points; the object stays where it is");
    return Path(o, CatmullRomPath(std::move(points), subdivisions), duration, std::move(set));
}

Tween& TweenSystem::Path(const Object* target, CatmullRomPath path, float duration,
                         Setter<Vec3> set) {
    // Evaluate on an empty path returns (0,0,0), which would throw the object to the origin.
    // Without a setter the tween still takes its time and runs its callbacks. The test comes
    // before the path is moved from.
    if (path.Empty()) set = nullptr;
    return Make<PathTween>(std::move(path), duration, std::move(set)).SetTarget(target);
}

Sequence& TweenSystem::CreateSequence() {
    return Make<Sequence>();
}

// --- control ---

Tween* TweenSystem::Get(TweenHandle h) const {
    if (!h || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    if (s.generation != h.generation || !s.tween || s.tween->killed_) return nullptr;
    return s.tween.get();
}

void TweenSystem::Kill(TweenHandle h, bool complete) {
    if (Tween* t = Get(h)) t->Kill(complete);
}

// Returns the number of matches killed. A sequence whose own target matches goes as a whole and
// counts as 1; otherwise only its matching children are killed and the rest plays on.
int TweenSystem::KillMatching(Tween* t, ObjectId target, bool complete) {
    if (t->killed_) return 0;
    if (Matches(t, target, false)) {
        t->Kill(complete);
        return 1;
    }
    int n = 0;
    if (Sequence* s = t->AsSequence()) {
        // Walked by index because a kill callback may add items to a sequence that has not run
        // yet, which would invalidate iterators.
        for (size_t i = 0; i < s->items_.size(); ++i) {
            if (Tween* c = s->items_[i].tween) n += KillMatching(c, target, complete);
        }
    }
    return n;
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int n = 0;
    const size_t count = active_.size();  // tweens made by the callbacks below are spared
    for (size_t i = 0; i < count; ++i) {
        // Read from the list afresh each turn, as a callback that makes a tween can reallocate it.
        Tween* t = active_[i];
        if (!t->parent_) n += KillMatching(t, id, complete);
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = active_[i];
        // Nested tweens are skipped because their sequence marks them as it dies; each sequence
        // adds 1 to the count.
        if (t->parent_ || t->killed_) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

// With deep set, a sequence also matches through anything nested in it, which suits queries.
// KillMatching passes false, or one matching child would bring down the whole sequence. An empty
// target matches nothing.
bool TweenSystem::Matches(Tween* t, ObjectId target, bool deep) const {
    if (t->killed_) return false;
    if (target && t->target_ == target) return true;
    if (Sequence* s = deep ? t->AsSequence() : nullptr) {
        for (auto& it : s->items_) {
            if (it.tween && Matches(it.tween, target, true)) return true;
        }
    }
    return false;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (Tween* t : active_) {
        if (!t->parent_ && Matches(t, target->Id(), true)) return true;
    }
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    // A tween just placed in a sequence stays in the list until the next Compact, hence the
    // parent_ test.
    for (const Tween* t : active_) n += (!t->killed_ && !t->parent_) ? 1 : 0;
    return n;
}

// --- frame ---

void TweenSystem::Advance(float scaledDelta, float realDelta) {
    // A callback that calls back into here returns at once, so no tween moves twice within a pass.
    if (advancing_) return;
    Compact();  // what ended last frame goes now: a Tween& lives to the end of the frame it ended
                // in
    if (active_.empty()) return;
    advancing_ = true;
    const size_t n = active_.size();  // tweens made during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        // Indexing survives growth of the list during callbacks, and it cannot shrink meanwhile
        // because Compact refuses to run while advancing_ is set.
        Tween* t = active_[i];
        if (t->killed_ || t->paused_ || t->parent_) continue;
        t->Advance(t->unscaled_ ? realDelta : scaledDelta);
    }
    advancing_ = false;
}

// Frees the dead and closes the gaps in place: A, killed B, C becomes A, C. Survivors keep their
// order, so of two tweens on one property the later one still writes last.
void TweenSystem::Compact() {
    if (!needsCompact_ || advancing_) return;
    needsCompact_ = false;
    // Nested tweens leave the list first: freeing a sequence frees them too.
    std::erase_if(active_, [](const Tween* t) { return t->parent_ != nullptr; });
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        Tween* t = active_[r];
        if (t->killed_) {
            Free(t);
            continue;
        }
        active_[w++] = t;
    }
    active_.resize(w);
}

// Children go first, because the list that names them lives inside the sequence. One that died
// early also waits until now, since its item still points to it.
void TweenSystem::Free(Tween* t) {
    if (Sequence* s = t->AsSequence()) {
        for (auto& it : s->items_) {
            if (it.tween) Free(it.tween);
        }
    }
    Slot& slot = slots_[t->handle_.index];
    // Makes existing handles to this slot stale before the index is offered for reuse.
    ++slot.generation;
    free_.push_back(t->handle_.index);
    // Destroys t, so its handle has to be read before this.
    slot.tween.reset();
}

}  // namespace eng
