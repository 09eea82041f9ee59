/*
 * Presets that turn a plain particle system into snow, sparkles, confetti or coins by overwriting
 * its settings. Snow loops at a steady rate, while the other three set the rate to 0 and emit from
 * a single burst. Nothing is played here: the caller applies a look first and then starts the
 * system. Fields a look does not name keep their earlier values.
 */
#include "game/effects/particle_looks.h"

#include <algorithm>

namespace pellavine::particles {

namespace {

using namespace eng;

// Clear at birth and at death, with `alpha` held between `in` and `out`. Both are fractions of the
// particle's life and must keep the order 0 < in < out < 1.
Gradient FadeInOut(float in, float out, float alpha = 1) {
    return Gradient{{{0, Color(1, 1, 1, 0)},
                     {in, Color(1, 1, 1, alpha)},
                     {out, Color(1, 1, 1, alpha)},
                     {1, Color(1, 1, 1, 0)}}};
}
}  // namespace

using eng::Burst;
using eng::Color;
using eng::Curve;
using eng::EmitShape;
using eng::Gradient;
using eng::ParticleSystem;
using eng::Sprite;
using eng::Vec2;

void Snow(ParticleSystem& ps, Vec2 area) {
    ps.shape = EmitShape::Box;
    ps.boxSize = {area.x, 10};
    ps.direction = -90;
    ps.spread = 12;
    ps.startSpeed = {45, 110};
    ps.startSize = {6, 18};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-40, 40};
    // Long enough for the slowest flakes to cross the area; they fade out near the bottom.
    ps.startLifetime = {area.y / 110.0f, area.y / 50.0f};
    ps.gravity = {0, -4};
    ps.startColor = Color(1, 1, 1, 0.9f);
    // Drops a palette set by an earlier look, so that startColor is what counts.
    ps.startColors.clear();
    ps.colorOverLife = FadeInOut(0.04f, 0.85f);
    ps.sizeOverLife = {};
    // Scales with width to keep the density even: 14 flakes a second at 1080 px, 7 at 540 px, and
    // never fewer than 1.
    ps.rateOverTime = std::max(1.0f, area.x / 1080.0f * 14.0f);
    ps.bursts.clear();
    ps.duration = 5;
    ps.looping = true;
    ps.prewarm = true;
    // Room for a full screen: over 1080 x 1920 a flake lives at most 38.4 s, so 14 a second come
    // to about 538 alive.
    ps.maxParticles = 600;
    ps.sprite = nullptr;
    ps.plainQuads = false;
}

void SparkleBurst(ParticleSystem& ps, const Sprite* sprite) {
    ps.shape = EmitShape::Circle;
    ps.radius = 12;
    ps.fromEdge = false;
    ps.startSpeed = {300, 750};
    ps.startSize = {22, 48};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-180, 180};
    ps.startLifetime = {0.35f, 0.7f};
    ps.gravity = {0, 0};
    ps.drag = 3.0f;
    ps.startColors = {Color::White(), Color::FromBytes(255, 244, 170),
                      Color::FromBytes(255, 196, 222)};
    ps.sizeOverLife = Curve{{{0, 0.4f}, {0.2f, 1}, {1, 0}}};
    ps.colorOverLife =
        Gradient{{{0, Color::White()}, {0.7f, Color::White()}, {1, Color(1, 1, 1, 0)}}};
    ps.rateOverTime = 0;
    ps.bursts = {Burst{0, 14, 1, 0}};
    ps.duration = 1;
    ps.looping = false;
    ps.prewarm = false;
    ps.sprite = sprite;
    ps.plainQuads = false;
}

void Confetti(ParticleSystem& ps, float width) {
    ps.shape = EmitShape::Box;
    ps.boxSize = {width, 20};
    ps.direction = 90;
    ps.spread = 22;
    ps.startSpeed = {700, 1300};
    // Even the fastest strip, at 1300 px/s, turns within about 0.93 s, so most of its 2 to 3 s of
    // life is spent falling.
    ps.gravity = {0, -1400};
    ps.drag = 1.2f;
    ps.startLifetime = {2.0f, 3.0f};
    ps.startSize = {14, 24};
    ps.startAspect = 0.5f;
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-540, 540};
    ps.startColors = {Color::FromBytes(255, 143, 184), Color::FromBytes(140, 224, 196),
                      Color::FromBytes(255, 226, 120), Color::FromBytes(135, 196, 255),
                      Color::FromBytes(196, 160, 255), Color::FromBytes(255, 160, 130)};
    ps.sizeOverLife = {};
    ps.colorOverLife = FadeInOut(0.01f, 0.85f);
    ps.rateOverTime = 0;
    ps.bursts = {Burst{0, 90, 1, 0}};
    ps.duration = 3;
    ps.looping = false;
    ps.prewarm = false;
    // Raises the limit to 200 if it is lower; a larger one set by the caller is kept.
    ps.maxParticles = std::max(ps.maxParticles, 200);
    ps.sprite = nullptr;
    ps.plainQuads = true;
}

void CoinBurst(ParticleSystem& ps, const Sprite* coin) {
    ps.shape = EmitShape::Circle;
    ps.radius = 20;
    ps.fromEdge = false;
    ps.startSpeed = {350, 750};
    ps.gravity = {0, -1800};
    ps.drag = 0.3f;
    ps.startLifetime = {0.9f, 1.3f};
    ps.startSize = {56, 72};
    ps.startAspect = 1;
    ps.startRotation = {-20, 20};
    ps.angularVelocity = {-90, 90};
    ps.startColors.clear();
    // The coin picture keeps its own colours under white; without a picture the quads are tinted
    // gold.
    ps.startColor = coin ? Color::White() : Color::FromBytes(255, 200, 60);
    ps.sizeOverLife = {};
    ps.colorOverLife =
        Gradient{{{0, Color::White()}, {0.8f, Color::White()}, {1, Color(1, 1, 1, 0)}}};
    ps.rateOverTime = 0;
    ps.bursts = {Burst{0, 12, 1, 0}};
    ps.duration = 1.5f;
    ps.looping = false;
    ps.prewarm = false;
    ps.sprite = coin;
    ps.plainQuads = false;
}

}  // namespace pellavine::particles
