/*
 * Runs a 2D particle emitter: Play seeds the generator and resets the cycle, Simulate moves time
 * on, and Draw turns the live particles into quads. Simulate ages the existing particles, drops
 * the dead ones, then lets StepEmission add new ones through EmitAged and EmitOne. Chance comes
 * from one generator state, so the order and number of draws decide how an effect looks for a
 * given seed. Curves and gradients are read at age divided by lifetime, which EmitOne keeps above
 * zero.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

// Finds the first key at or after t and blends from the key before it. With keys {0, 1} and {1,
// 0}, t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75. Two keys at the same t make a jump: t itself takes
// the first one's value, and later times start from the second.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * ((t - a.t) / span);
        }
    }
    return keys.back().value;
}

// Same search as Curve::Evaluate, so the keys must ascend here too.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            return span <= 0 ? b.color : Lerp(a.color, b.color, (t - a.t) / span);
        }
    }
    return keys.back().color;
}

// PCG32: small, fast and the same on every platform (std distributions are not).
float ParticleSystem::Random01() {
    uint64_t old = rng_;
    rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift by 32 into a shift by 0 when rot is 0; shifting a 32-bit value
    // by 32 is undefined.
    uint32_t r = (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and rounding cannot reach 1.
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);  // [0, 1)
}

void ParticleSystem::Play() {
    uint64_t s = seed ? seed : (static_cast<uint64_t>(Id().index) * 2654435761ULL + 1);
    rng_ = s * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
    Random01();
    playing_ = true;
    delayLeft_ = std::max(0.f, startDelay);
    time_ = 0;
    emitted_ = 0;
    burstsDone_.assign(bursts.size(), 0);
    // Runs the effect ahead in steps of 1/30 s with the delay set aside, or those steps would be
    // spent waiting. The delay is put back afterwards and holds up only further emission.
    if (prewarm && looping) {
        const float d = delayLeft_;
        delayLeft_ = 0;
        const float step = 1.0f / 30.0f;
        const float span = std::max(duration, startLifetime.max);
        for (float t = 0; t < span; t += step) Simulate(step);
        delayLeft_ = d;
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Mat2D toWorld = worldSpace && Owner() ? Owner()->WorldMatrix() : Mat2D::Identity();
    for (int i = 0; i < count; ++i) EmitOne(toWorld);
}

void ParticleSystem::EmitOne(const Mat2D& toWorld) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Drawn for each shape, even Circle, which replaces the angle below. Moving or skipping a draw
    // shifts those after it and changes what a seed produces.
    float angle = direction + (Random01() * 2 - 1) * spread;  // degrees
    switch (shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Circle: {
            const float a = Random01() * 360.0f;
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, and that inner disc holds a quarter of the area.
            const float r = fromEdge ? radius : radius * std::sqrt(Random01());
            p.position = Vec2(std::cos(a * kDeg2Rad), std::sin(a * kDeg2Rad)) * r;
            angle = a;
            break;
        }
        case EmitShape::Box: {
            const float u = Random01(), v = Random01();
            p.position = {(u - 0.5f) * boxSize.x, (v - 0.5f) * boxSize.y};
            break;
        }
        case EmitShape::Cone: {
            const float across = (direction + 90) * kDeg2Rad;
            const float off = (Random01() * 2 - 1) * radius;
            p.position = Vec2(std::cos(across), std::sin(across)) * off;
            break;
        }
    }
    const float speed = Range(startSpeed);
    p.velocity = Vec2(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)) * speed;
    if (worldSpace) {
        p.position = toWorld.Apply(p.position);
        p.velocity = toWorld.ApplyVector(p.velocity);
    }
    p.lifetime = std::max(0.01f, Range(startLifetime));
    p.size = Range(startSize);
    p.aspect = startAspect;
    p.rotation = Range(startRotation);
    p.angularVelocity = Range(angularVelocity);
    if (!startColors.empty()) {
        // With 3 colours a draw of 0.5 gives 1.5, cut to index 1. The min holds the index in range
        // if the product rounds up to the size.
        size_t i =
            std::min(startColors.size() - 1,
                     static_cast<size_t>(Random01() * static_cast<float>(startColors.size())));
        p.color = startColors[i];
    } else {
        p.color = startColor;
    }
    particles_.push_back(p);
}

void ParticleSystem::StepEmission(float dt) {
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // What is left of the step after the delay goes to emission: a delay of 0.1 and a step of
        // 0.25 leave 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    const double cycle = std::max(0.001f, duration);
    const double rate = std::max(0.f, rateOverTime);
    const Mat2D toWorld = worldSpace && Owner() ? Owner()->WorldMatrix() : Mat2D::Identity();
    if (burstsDone_.size() != bursts.size()) burstsDone_.resize(bursts.size(), 0);
    double left = dt;
    // Emission moments are counted from the cycle's start (not summed per frame), so frame
    // sizes do not change how many particles a cycle makes. A moment at the very end of a step
    // belongs to that step. Each new particle is aged by the time left after its moment.
    while (playing_) {
        const double step = std::min(left, cycle - time_);
        const double end = time_ + step;
        const double rest = left - step;
        if (rate > 0) {
            // With rate 10 and a first step of 0.25, target is 2: the moments are 0.1 and 0.2, and
            // the particles start aged 0.15 and 0.05. The small addition keeps rounding from
            // pushing a moment at the very end into the next step.
            const int target = static_cast<int>(std::floor(rate * end + 1e-4));
            while (emitted_ < target) {
                ++emitted_;
                const double at = emitted_ / rate;
                EmitAged(toWorld, static_cast<float>(std::max(0.0, end - at) + rest));
            }
        }
        for (size_t b = 0; b < bursts.size(); ++b) {
            const Burst& burst = bursts[b];
            // A burst fires at least once even with cycles at 0. With time 0.5, interval 0.1 and
            // cycles 3 it fires at 0.5, 0.6 and 0.7, if the cycle lasts that long.
            while (burstsDone_[b] < std::max(1, burst.cycles)) {
                const double at = burst.time + static_cast<double>(burstsDone_[b]) * burst.interval;
                if (at > end + 1e-6) break;
                for (int i = 0; i < burst.count; ++i)
                    EmitAged(toWorld, static_cast<float>(std::max(0.0, end - at) + rest));
                ++burstsDone_[b];
            }
        }
        time_ = end;
        left = rest;
        if (time_ >= cycle - 1e-6) {
            if (!looping) {
                time_ = cycle;
                playing_ = false;
                break;
            }
            // Next cycle; go round once more even with no time left, for its bursts at 0.
            time_ = 0;
            emitted_ = 0;
            std::fill(burstsDone_.begin(), burstsDone_.end(), 0);
            continue;
        }
        if (left <= 0) break;
    }
}

void ParticleSystem::Advance(Particle& p, float dt) const {
    p.age += dt;
    if (p.age >= p.lifetime) return;
    p.velocity += gravity * dt;
    // Clamped so that a long step stops the particle instead of turning it back: drag 5 over 0.25
    // s would give -0.25.
    if (drag > 0) p.velocity = p.velocity * std::max(0.f, 1 - drag * dt);
    p.position += p.velocity * (dt * speedOverLife.Evaluate(p.age / p.lifetime));
    p.rotation += p.angularVelocity * dt;
}

void ParticleSystem::EmitAged(const Mat2D& toWorld, float age) {
    const size_t before = particles_.size();
    EmitOne(toWorld);
    // At maxParticles EmitOne adds nothing, and back() would then be some older particle, or none.
    // StepEmission still counts the refused one as emitted, so it is not made up for later.
    if (particles_.size() > before && age > 0) Advance(particles_.back(), age);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Done before StepEmission, because new particles are already aged for their part of this
    // step.
    for (auto& p : particles_) Advance(p, dt);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    StepEmission(dt);
    // Emitted and already past their life within this step (very short lives, long frames).
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::OnEnable() {
    // A system shown again plays again, as the effect players expect.
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Engine* e = Engine::Current();
    if (!e) return;
    const eng::Time& t = e->GetTime();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    Engine* e = Engine::Current();
    const Sprite* look = plainQuads ? nullptr : sprite;
    Texture* tex = nullptr;
    if (plainQuads) {
        // untextured: Quad.texture stays null
    } else if (e) {
        AssetStore& store = e->GetService<AssetStore>();
        if (!look) look = store.DotSprite();
        tex = store.TextureFor(look, ctx.renderer);
    } else if (look) {
        tex = look->texture;
    }
    Rect source = look ? look->region : Rect{0, 0, 1, 1};
    const float lookAspect = source.w > 0 ? source.h / source.w : 1;
    // World-space particles hold positions in the root's space, so the owner's own matrix is taken
    // out of ctx.matrix; otherwise they would move with the emitter.
    const Mat2D base =
        worldSpace && Owner() ? ctx.matrix * Owner()->WorldMatrix().Inverse() : ctx.matrix;
    Quad q;
    q.texture = tex;
    q.source = source;
    for (const auto& p : particles_) {
        const float t = p.age / p.lifetime;
        const float w = p.size * sizeOverLife.Evaluate(t);
        if (w <= 0) continue;
        const float h = w * p.aspect * lookAspect;
        q.color = ctx.Tint(color * p.color * colorOverLife.Evaluate(t));
        if (q.color.a <= 0) continue;
        q.local = {-w * 0.5f, -h * 0.5f, w, h};
        q.transform = base * Mat2D::Translate(p.position) * Mat2D::Rotate(p.rotation);
        ctx.renderer.DrawQuad(q);
    }
}

// --- presets ---

namespace particles {

// Sets up the effect without starting it. Fields it does not set, such as seed, maxParticles and
// speedOverLife, keep their values on a reused system. At 40 a second and lives up to 0.6 s, about
// 24 dots at most are alive together.
void Trail(ParticleSystem& ps, Color color) {
    ps.shape = EmitShape::Point;
    ps.spread = 180;
    ps.worldSpace = true;
    ps.startSpeed = {0, 20};
    ps.gravity = {0, 0};
    ps.drag = 0;
    ps.startLifetime = {0.4f, 0.6f};
    ps.startSize = {16, 24};
    ps.startAspect = 1;
    ps.startColor = color;
    ps.startColors.clear();
    ps.sizeOverLife = Curve{{{0, 1}, {1, 0}}};
    ps.colorOverLife = Gradient{{{0, Color::White()}, {1, Color(1, 1, 1, 0)}}};
    ps.rateOverTime = 40;
    ps.bursts.clear();
    ps.duration = 1;
    ps.looping = true;
    ps.prewarm = false;
    ps.sprite = nullptr;
    ps.plainQuads = false;
}

}  // namespace particles

}  // namespace eng
