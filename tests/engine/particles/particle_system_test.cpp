/*
 * Checks how many particles a system holds over time, where they start and how they move, and how
 * they reach the screen. Most tests take a quiet system from NewSystem, set its fields, call
 * Play() and step it by hand with Simulate(), so the engine clock plays no part. One test ticks
 * the engine instead, to cover automatic start and scaled time. The drawing test renders offscreen
 * and looks at draw calls and pixels.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "support/picture_checks.h"

namespace {

using eng::ParticleSystem;

class ParticleTest : public ::testing::Test {
  protected:
    ParticleTest() : engine(&clock) {}
    ParticleSystem* NewSystem() {
        auto* ps = engine.CreateObject("FX")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // playOnAwake is true by default, so besides turning it off this clears whatever may
        // already be under way. Emission then begins only at the test's own Play().
        ps->Stop(true);
        ps->seed = 7;
        ps->startLifetime = 0.42f;
        ps->startSpeed = 0;
        ps->rateOverTime = 0;
        ps->duration = 1;
        ps->looping = false;
        return ps;
    }
    // Counts after each of `steps` steps of 0.1 s.
    static std::vector<int> Counts(ParticleSystem& ps, int steps) {
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            ps.Simulate(0.1f);
            out.push_back(ps.ParticleCount());
        }
        return out;
    }
    // The engine is given the address of the clock, so the clock is declared first: it is built
    // before the engine and destroyed after it.
    eng::ManualClock clock;
    eng::Engine engine;
};

TEST_F(ParticleTest, CountsOverTimeForContinuousAndBurstEmission) {
    struct Case {
        const char* name;
        float rate;
        std::vector<eng::Burst> bursts;
        bool looping;
        std::vector<int> counts;  // after each 0.1 s step
    };
    // A burst is time, count, cycles and interval. In the row with 3 cycles, bursts at 0.05, 0.35
    // and 0.65 s die 0.42 s later, at 0.47, 0.77 and 1.07 s. Steps 4 and 7 therefore see two
    // bursts (40), the steps between them one (20), and step 11 none.
    const Case cases[] = {
        // 10 a second living 0.42 s: five alive at once; stops emitting after the 1 s cycle
        {"continuous", 10, {}, false, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1, 0, 0}},
        {"continuous looping", 10, {}, true, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"burst", 0, {{0, 20, 1, 0}}, false, {20, 20, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0}},
        // the next cycle's burst falls on the end of step 10
        {"burst looping", 0, {{0, 20, 1, 0}}, true, {20, 20, 20, 20, 0, 0, 0, 0, 0, 20, 20, 20}},
        {"burst in 3 cycles",
         0,
         {{0.05f, 20, 3, 0.3f}},
         false,
         {20, 20, 20, 40, 20, 20, 40, 20, 20, 20, 0, 0}},
        {"late burst", 0, {{0.55f, 7, 1, 0}}, false, {0, 0, 0, 0, 0, 7, 7, 7, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = NewSystem();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->looping = c.looping;
        ps->Play();
        EXPECT_EQ(Counts(*ps, static_cast<int>(c.counts.size())), c.counts);
        // Rows that do not loop run for at least the 1 s cycle and end at 0, so neither emission
        // nor particles are left. A looping system stays alive even in a gap between bursts.
        EXPECT_EQ(ps->IsAlive(), c.looping || c.counts.back() > 0);
    }
}

TEST_F(ParticleTest, StopEndsEmissionPlayRestartsAndTheCapHolds) {
    ParticleSystem* ps = NewSystem();
    ps->bursts = {{0, 20, 1, 0}};
    ps->rateOverTime = 10;
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 21);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());  // the live ones finish
    // Brings the age to 0.4 s, just short of the 0.42 s lifetime, so all 21 (20 from the burst, 1
    // from the rate) are still there. The next 0.2 s takes them past it.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 21);
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();  // from the beginning: the burst fires again
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 21);
    ps->Stop(/*clear=*/true);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->maxParticles = 8;
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(ParticleTest, RunsOnScaledFrameTimeInTheEngine) {
    auto* ps = engine.CreateObject("Snowish")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    ps->startLifetime = 100;
    ps->duration = 10;
    EXPECT_TRUE(ps->playOnAwake);
    // Play() is not called: the system starts by itself. Sixty ticks make 1 s, so a rate of 30
    // gives 30 particles, and with a 100 s lifetime none has died. The tolerance of 1 allows for
    // rounding in the summed steps.
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    engine.GetTime().timeScale = 0;
    const int before = ps->ParticleCount();
    for (int i = 0; i < 30; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    EXPECT_EQ(ps->ParticleCount(), before);  // paused game time: nothing moves
    ps->Owner()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](uint32_t seed) {
        ParticleSystem* ps = NewSystem();
        // A burst shot upwards in a spread, spinning as it falls.
        ps->shape = eng::EmitShape::Box;
        ps->boxSize = {600, 20};
        ps->direction = 90;
        ps->spread = 22;
        ps->startSpeed = {700, 1300};
        ps->gravity = {0, -1400};
        ps->startLifetime = {2.0f, 3.0f};
        ps->startRotation = {0, 360};
        ps->angularVelocity = {-540, 540};
        ps->bursts = {eng::Burst{0, 90, 1, 0}};
        ps->maxParticles = 200;
        ps->seed = seed;
        ps->Play();
        for (int i = 0; i < 30; ++i) ps->Simulate(1.0f / 60);
        return ps->Particles();
    };
    // Each run returns its own copy of the particles after 30 steps, 0.5 s in all. Lifetimes start
    // at 2 s, so all 90 are still there. Positions are compared exactly because equal seeds and
    // equal steps repeat the same arithmetic, even with several systems in one engine.
    auto a = run(11), b = run(11), c = run(12);
    ASSERT_EQ(a.size(), 90u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticlesAsConfigured) {
    ParticleSystem* ps = NewSystem();
    ps->startSpeed = 100;
    ps->startLifetime = 10;
    ps->bursts = {{0, 200, 1, 0}};

    ps->shape = eng::EmitShape::Circle;
    ps->radius = 50;
    ps->fromEdge = true;
    ps->Play();
    // Just long enough to fire the burst at time 0. At speed 100 a particle moves only 0.01 units,
    // well inside the tolerances, so the positions are still those the shape gave.
    ps->Simulate(1e-4f);
    for (auto& p : ps->Particles()) {
        ASSERT_NEAR(p.position.Length(), 50, 0.1f);
        // outwards from the centre
        ASSERT_GT(p.position.x * p.velocity.x + p.position.y * p.velocity.y, 0);
    }

    // Clears the particles of the previous shape, which live 10 s and would otherwise be checked
    // against the next shape's limits.
    ps->Stop(true);
    ps->shape = eng::EmitShape::Box;
    ps->boxSize = {200, 40};
    ps->direction = -90;
    ps->spread = 0;
    ps->Play();
    ps->Simulate(1e-4f);
    for (auto& p : ps->Particles()) {
        ASSERT_LE(std::fabs(p.position.x), 100.1f);
        ASSERT_LE(std::fabs(p.position.y), 20.1f);
        ASSERT_NEAR(p.velocity.x, 0, 0.01f);
        ASSERT_LT(p.velocity.y, 0);
    }

    ps->Stop(true);
    ps->shape = eng::EmitShape::Cone;
    ps->radius = 30;
    ps->direction = 90;
    ps->spread = 20;
    ps->Play();
    ps->Simulate(1e-4f);
    float widest = 0;
    for (auto& p : ps->Particles()) {
        const float angle = std::atan2(p.velocity.y, p.velocity.x) / eng::kDeg2Rad;
        // The spread counts to each side of the direction: 90 - 20 = 70 and 90 + 20 = 110 degrees.
        ASSERT_GE(angle, 70 - 0.01f);
        ASSERT_LE(angle, 110 + 0.01f);
        ASSERT_LE(std::fabs(p.position.x), 30.1f);
        widest = std::max(widest, std::fabs(angle - 90));
    }
    EXPECT_GT(widest, 15);  // the spread is used, not just the axis
}

TEST_F(ParticleTest, GravityDragAndLifeCurvesApply) {
    ParticleSystem* ps = NewSystem();
    ps->startSpeed = 0;
    ps->startLifetime = 2;
    ps->gravity = {0, -100};
    ps->bursts = {{0, 1, 1, 0}};
    ps->sizeOverLife = eng::Curve{{{0, 1}, {1, 0}}};
    ps->colorOverLife = eng::Gradient{{{0, eng::Color(1, 0, 0, 1)}, {1, eng::Color(0, 0, 1, 0)}}};
    ps->Play();
    ps->Simulate(0.001f);
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -100, 0.5f);
    // The exact fall after 1 s is 50. Steps of 0.1 s give 45 or 55, depending on whether position
    // or speed is updated first, and the limit leaves room for both.
    EXPECT_LT(p.position.y, -40);
    EXPECT_NEAR(ps->sizeOverLife.Evaluate(p.age / p.lifetime), 0.5f, 0.01f);
    eng::Color mid = ps->colorOverLife.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, AWorldSpaceTrailStaysBehindTheMovingEmitter) {
    ParticleSystem* ps = NewSystem();
    eng::particles::Trail(*ps, eng::Color::White());
    ps->startSpeed = 0;
    ps->Play();
    ps->Simulate(0.1f);  // four dots at the start point
    ps->Owner()->SetLocalPosition({300, 0});
    ps->Simulate(0.1f);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& p : ps->Particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // The first dots stay at x = 0 and new ones appear at 300. Particles that followed their
    // emitter would have moved along, leaving none at 0.
    EXPECT_NEAR(minX, 0, 0.01f);
    EXPECT_NEAR(maxX, 300, 0.01f);
}

// Draws the presets headless and keeps the pictures for a look.
class ParticleDrawTest : public ParticleTest {
  protected:
    ParticleDrawTest() {
        draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(540, 960));
        draw.SetLogicalSize({1080, 1920});
        draw.clearColor = eng::Color::FromBytes(40, 44, 80);
        canvasRoot = engine.CreateObject("Canvas");
        canvasRoot->AddComponent<eng::Canvas>();
    }
    // Fraction of the picture that differs from the background.
    static double Covered(const eng::Pixels& p, int x0, int y0, int x1, int y1) {
        // Must be the same colour as clearColor in the constructor, or plain background would
        // count as covered.
        return testpics::Covered(p, eng::Color::FromBytes(40, 44, 80), x0, y0, x1, y1);
    }
    eng::DrawSystem& draw = engine.GetService<eng::DrawSystem>();
    eng::SceneObject* canvasRoot = nullptr;
};

TEST_F(ParticleDrawTest, EachParticleIsOneTexturedQuadInItsPlace) {
    auto* obj = canvasRoot->CreateChild("Dots");
    // The origin is the screen centre with y up, so this is (270, 480) from the top left in
    // logical units. The picture is half that size, which puts the centre at pixel (135, 240) and
    // turns the radius of 150 into 75 px.
    obj->transform.anchoredPosition = {-270, 480};  // the upper-left quarter of the screen
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->seed = 3;
    ps->shape = eng::EmitShape::Circle;
    ps->radius = 150;
    ps->startSpeed = 0;
    ps->startSize = 40;
    ps->startLifetime = 10;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 25, 1, 0}};
    ps->startColor = eng::Color::FromBytes(255, 220, 120);
    ps->Play();
    ps->Simulate(0.01f);
    eng::Pixels shot = draw.Capture();
    auto* sdl = static_cast<eng::SdlRenderer*>(draw.GetRenderer());
    // One call for each particle of the burst, which also shows that nothing else on the canvas
    // was drawn.
    EXPECT_EQ(sdl->DrawCalls(), 25u);
    ASSERT_EQ(shot.width, 540);
    eng::image::SavePNG(shot, std::string(PV_TEST_BIN_DIR) + "/particles_dots.png");
    // Device pixels: the quarter at (135, 240) ± 75 px holds the dots, elsewhere stays clear.
    EXPECT_GT(Covered(shot, 60, 165, 210, 315), 0.05);
    EXPECT_EQ(Covered(shot, 300, 500, 540, 960), 0.0);
}

}  // namespace
