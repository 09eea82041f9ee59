#pragma once
// The engine's tween service: makes tweens and advances every live one once a frame, after the
// routines (Phase::AfterUpdate), by the frame's scaled or real delta.
//
//   auto& tw = engine.GetService<TweenSystem>();   // or eng::Tweens() inside a running engine
//   tw.LocalMove(hand, {0, 40}, 0.4f).SetLoops(-1, LoopType::Yoyo);
//   tw.To(img, [img] { return img->Alpha(); }, [img](float a) { img->SetAlpha(a); }, 0.f, 0.5f);
//   tw.KillTweensOf(hand);                          // every tween of that target, in one call
//
// A tween made in a frame before the tween update gets that frame's whole delta. Tweens of a
// target die once the target is freed; they keep running while it is hidden (components that
// stop their motion when hidden call KillTweensOf in OnDisable). With no live tween a frame costs
// nothing and allocates nothing; a frame with live tweens allocates nothing either (only making
// tweens does).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/tween/path.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace eng {

class SceneObject;

enum class PathSpace { World, Local };

class TweenSystem : public Service {
  public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(T)>;

    // --- any value through a getter and a setter; the target (may be null) bounds its life ---
    Tween& To(const Object* target, Getter<float> get, Setter<float> set, float end,
              float duration);
    Tween& To(const Object* target, Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration);
    Tween& To(const Object* target, Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration);
    Tween& To(const Object* target, Getter<Color> get, Setter<Color> set, Color end,
              float duration);
    // Alpha of an image, text or group through its accessors (0 transparent, 1 opaque).
    Tween& Alpha(const Object* target, Getter<float> get, Setter<float> set, float end,
                 float duration) {
        return To(target, std::move(get), std::move(set), end, duration);
    }
    // A number from `from` to `to`, handed to `onValue` (counters, timers).
    Tween& Virtual(const Object* target, float from, float to, float duration,
                   Setter<float> onValue);
    // Calls back after `seconds`; killed with its target like any tween.
    Tween& DelayedCall(const Object* target, float seconds, std::function<void()> callback);

    // --- transforms of a scene object (the object is the target) ---
    Tween& AnchorPos(SceneObject* o, Vec2 end, float duration);  // anchored position
    Tween& AnchorPosX(SceneObject* o, float end, float duration);
    Tween& AnchorPosY(SceneObject* o, float end, float duration);
    Tween& SizeDelta(SceneObject* o, Vec2 end, float duration);
    Tween& LocalMove(SceneObject* o, Vec2 end, float duration);  // pivot in the parent's space
    Tween& LocalMove(SceneObject* o, Vec3 end, float duration);  // ... and depth z
    Tween& Move(SceneObject* o, Vec2 worldEnd, float duration);  // pivot in root space
    Tween& Scale(SceneObject* o, Vec3 end, float duration);
    Tween& Scale(SceneObject* o, float end, float duration);            // all three axes
    Tween& LocalRotate(SceneObject* o, Vec3 eulerEnd, float duration);  // degrees, per axis
    Tween& RotateZ(SceneObject* o, float degreesEnd, float duration);

    // --- paths ---
    // Moves the object through `points` (x, y and depth z) along a Catmull-Rom curve with
    // `subdivisions` samples a segment, at constant speed; it starts at the first point.
    Tween& Path(SceneObject* o, std::vector<Vec3> points, float duration, int subdivisions = 10,
                PathSpace space = PathSpace::World);
    Tween& Path(const Object* target, CatmullRomPath path, float duration, Setter<Vec3> set);

    // --- sequences ---
    Sequence& CreateSequence();

    // --- control ---
    void Kill(TweenHandle h, bool complete = false);
    // Every tween of the target, top-level or inside a sequence; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    Tween* Get(TweenHandle h) const;  // null once the tween is over
    bool IsActive(TweenHandle h) const { return Get(h) != nullptr; }
    size_t ActiveCount() const;  // top-level tweens still running

    // One update by these deltas (the engine's hook calls it; benchmarks call it directly).
    void Advance(float scaledDelta, float realDelta);

  private:
    friend class Tween;
    friend class Sequence;

    template <class T, class... A>
    T& Make(A&&... args);
    void Register(std::unique_ptr<Tween> t);
    void Free(Tween* t);
    void Compact();
    int KillMatching(Tween* t, ObjectId target, bool complete);
    bool Matches(Tween* t, ObjectId target, bool deep) const;

    struct Slot {
        std::unique_ptr<Tween> tween;
        uint32_t generation = 1;
    };
    Engine& engine_;
    int hook_ = 0;
    std::vector<Slot> slots_;  // slot 0 stays empty
    std::vector<uint32_t> free_;
    std::vector<Tween*> active_;  // top-level, in order of making
    bool needsCompact_ = false;
    bool advancing_ = false;
};

// The tween service of the running engine (needs Engine::Current()).
inline TweenSystem& Tweens() {
    return Engine::Current()->GetService<TweenSystem>();
}

}  // namespace eng
