/*
 * Plays each particle look by itself on an offscreen canvas and checks that it leaves visible
 * marks. A table gives a setup function and an age in seconds for each look; the loop builds an
 * object, steps its particle system by hand to that age, captures the picture and measures how
 * much differs from the background. All looks share one canvas, so each object is switched off
 * before the next is drawn.
 */
#include "game/effects/particle_looks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "support/picture_checks.h"

using namespace pellavine;

namespace {

using eng::ParticleSystem;

// Draws the game's particle looks headless and keeps the pictures for a look.
class ParticleLooksTest : public ::testing::Test {
  protected:
    ParticleLooksTest() : engine(&clock) {
        // Half the logical size set below in both directions, so the shape is kept and the capture
        // has a quarter of the pixels.
        draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(540, 960));
        draw.SetLogicalSize({1080, 1920});
        // Must equal the colour in Covered, or the bare background would count as drawn.
        draw.clearColor = eng::Color::FromBytes(40, 44, 80);
        canvasRoot = engine.CreateObject("Canvas");
        canvasRoot->AddComponent<eng::Canvas>();
    }
    // Fraction of the picture that differs from the background.
    static double Covered(const eng::Pixels& p, int x0, int y0, int x1, int y1) {
        return testpics::Covered(p, eng::Color::FromBytes(40, 44, 80), x0, y0, x1, y1);
    }
    // The order of these members matters: the engine takes the clock's address, and draw is
    // fetched from the engine.
    eng::ManualClock clock;
    eng::Engine engine;
    eng::DrawSystem& draw = engine.GetService<eng::DrawSystem>();
    eng::SceneObject* canvasRoot = nullptr;
};

TEST_F(ParticleLooksTest, EachLookDrawsSomethingOnScreen) {
    struct Case {
        const char* name;
        void (*setup)(ParticleSystem&);
        float seconds;
    };
    const Case cases[] = {
        {"snow",
         [](ParticleSystem& ps) {
             particles::Snow(ps, {1080, 1920});
         },
         0.5f},
        {"sparkle",
         [](ParticleSystem& ps) {
             // the baked star of assets/art/UI
             auto& store = eng::Engine::Current()->GetService<eng::AssetStore>();
             // The ASSERT after this leaves only the lambda, so the loop still goes on to draw
             // this look.
             particles::SparkleBurst(ps, store.LoadSprite("UI/sparkle"));
             ASSERT_NE(ps.sprite, nullptr);
         },
         0.15f},
        {"confetti", [](ParticleSystem& ps) { particles::Confetti(ps, 900); }, 0.5f},
        {"coins", [](ParticleSystem& ps) { particles::CoinBurst(ps, nullptr); }, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* obj = canvasRoot->CreateChild(c.name);
        // snow from the top edge, the others from the lower third
        obj->transform.anchoredPosition = {0, std::string(c.name) == "snow" ? 960.f : -300.f};
        auto* ps = obj->AddComponent<ParticleSystem>();
        // Holds the system back until the setup and the fixed seed are in place, so that Play
        // starts from both.
        ps->playOnAwake = false;
        c.setup(*ps);
        ps->seed = 5;
        ps->Play();
        for (float t = 0; t < c.seconds; t += 1.0f / 60) ps->Simulate(1.0f / 60);
        EXPECT_GT(ps->ParticleCount(), 0);
        eng::Pixels shot = draw.Capture();
        eng::image::SavePNG(shot, std::string(PV_TEST_BIN_DIR) + "/particles_" + c.name + ".png");
        // A low bar: 0.0005 of 540 by 960 pixels is about 259 pixels.
        EXPECT_GT(Covered(shot, 0, 0, shot.width, shot.height), 0.0005);
        obj->SetActive(false);
    }
}

}  // namespace
