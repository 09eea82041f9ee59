#pragma once
// A small 2D particle emitter drawn in UI space (logical pixels, y up, origin at the pivot).
//
//   auto* ps = obj->AddComponent<eng::ParticleSystem>();
//   eng::particles::Trail(*ps, color);   // or set the fields below by hand
//   ps->Play();                          // restarts from the beginning if it was running
//   ps->Stop();                          // no new particles; the live ones finish
//   if (!ps->IsAlive()) ...              // nothing left to emit or to draw
//
// One cycle lasts `duration` seconds: `rateOverTime` particles a second plus the bursts at their
// times. A looping system starts the next cycle; otherwise it stops emitting. The random draws
// come from `seed` and start again at every Play, so each play of an effect looks the same and
// tests can count particles exactly. Time is scaled game time unless `useUnscaledTime`. With
// `playOnAwake` the system plays each time it is enabled; disabling it clears its particles.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/graphic.h"

namespace eng {

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Piecewise-linear curve over a particle's life (t from 0 to 1). No keys: 1 everywhere.
struct Curve {
    struct Key {
        float t, value;
    };
    std::vector<Key> keys;  // ascending t
    float Evaluate(float t) const;
};

// Colour over a particle's life, multiplied into the start colour. No keys: white.
struct Gradient {
    struct Key {
        float t;
        Color color;
    };
    std::vector<Key> keys;  // ascending t
    Color Evaluate(float t) const;
};

enum class EmitShape {
    Point,   // from the pivot, towards `direction` ± `spread`
    Circle,  // inside a disc of `radius` (its rim with `fromEdge`), outwards from the centre
    Box,     // inside `boxSize`, towards `direction` ± `spread`
    Cone,    // from a line of width 2 * `radius` across `direction`, towards it ± `spread`
};

struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;  // how many times, `interval` apart
    float interval = 0.1f;
};

struct Particle {
    Vec2 position;  // local space (world space: the root's space)
    Vec2 velocity;  // per second
    float age = 0, lifetime = 1;
    float size = 10;                          // width in logical pixels
    float aspect = 1;                         // height / width
    float rotation = 0, angularVelocity = 0;  // degrees, degrees a second
    Color color;
};

class ParticleSystem : public Graphic {
  public:
    PV_CLONEABLE(ParticleSystem)
    ParticleSystem() { raycastTarget = false; }

    // --- main ---
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    // A looping system starts as if it had run for a while: one cycle, or the longest life if
    // that is longer (snow that already fills the screen).
    bool prewarm = false;
    bool playOnAwake = true;
    float startDelay = 0;  // seconds before the first emission
    FloatRange startLifetime{1};
    FloatRange startSpeed{100};     // logical pixels a second
    FloatRange startSize{20};       // logical pixels
    float startAspect = 1;          // height / width of each particle (sprites: times their own)
    FloatRange startRotation{0};    // degrees
    FloatRange angularVelocity{0};  // degrees a second
    Color startColor = Color::White();
    std::vector<Color> startColors;  // if given, each particle takes one of these at random
    Vec2 gravity{0, 0};              // logical pixels a second squared (y up: negative falls)
    float drag = 0;                  // fraction of the speed lost a second
    int maxParticles = 500;
    bool useUnscaledTime = false;
    bool worldSpace = false;  // particles stay put when the emitter moves (trails)
    uint32_t seed = 0;        // 0: from the object's id

    // --- emission ---
    float rateOverTime = 10;  // particles a second
    std::vector<Burst> bursts;

    // --- shape ---
    EmitShape shape = EmitShape::Circle;
    float radius = 0;
    Vec2 boxSize{100, 100};
    bool fromEdge = false;
    float direction = 90;  // degrees, 0 = right, 90 = up
    float spread = 0;      // degrees either side of `direction`

    // --- over life ---
    Curve sizeOverLife;
    Gradient colorOverLife;
    Curve speedOverLife;  // multiplies the velocity's effect on position

    // --- look ---
    const Sprite* sprite = nullptr;  // null: a soft round dot
    bool plainQuads = false;         // untextured rectangles instead (confetti strips)

    // --- control ---
    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    void Simulate(float seconds);  // advances by hand (Update does this every frame)

    bool IsPlaying() const { return playing_; }  // emitting, or waiting for its delay
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float Time() const { return static_cast<float>(time_); }  // seconds into the current cycle

    void OnEnable() override;
    void OnDisable() override { Stop(true); }
    void Update() override;
    void Draw(DrawContext& ctx) override;

  private:
    float Random01();
    float Range(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }
    void EmitOne(const Mat2D& toWorld);
    void EmitAged(const Mat2D& toWorld, float age);  // emitted `age` seconds ago
    void Advance(Particle& p, float dt) const;
    void StepEmission(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float delayLeft_ = 0;
    double time_ = 0;              // seconds into the cycle
    int emitted_ = 0;              // continuous emissions so far in this cycle
    std::vector<int> burstsDone_;  // per burst: cycles already fired this cycle
    uint64_t rng_ = 0;
};

namespace particles {
// A trail of fading dots left behind a moving emitter.
void Trail(ParticleSystem& ps, Color color);
}  // namespace particles

}  // namespace eng
