// The doll's effect player on a manual clock: burst visibility (4 s after the last play, restart on
// repeat, kinds side by side) and the carrier's trip along a path effect.
#include "game/doll/character_effect.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_system.h"

using namespace pellavine;

namespace {

class CharacterEffectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.GetService<eng::TweenSystem>();
        auto* doll = engine.CreateObject("Doll");
        fx = doll->AddComponent<CharacterEffect>();
        for (int i = 0; i < kEffectCharacterCount; ++i) {
            auto* e = doll->CreateChild("Effect" + std::to_string(i));
            if (i <= 3) {
                auto* ps = e->CreateChild("Sparkles")->AddComponent<eng::ParticleSystem>();
                ps->looping = false;
                ps->duration = 1;
                ps->playOnAwake = false;
                burst[i] = ps;
            } else {
                // path points: a square around the doll, in world units
                for (eng::Vec2 p :
                     {eng::Vec2{-2, 0}, eng::Vec2{2, 0}, eng::Vec2{2, 4}, eng::Vec2{-2, 4}}) {
                    auto* pt = e->CreateChild("P");
                    pt->SetWorldPosition(p + eng::Vec2{static_cast<float>(i), 0});
                }
            }
            fx->_effects.emplace_back(e);
        }
        auto* fire = doll->CreateChild("Fire");
        fireTrail = fire->CreateChild("Trail")->AddComponent<eng::ParticleSystem>();
        fireTrail->playOnAwake = false;
        fx->_fire = fire;
        fx->_bg = doll->CreateChild("BgCarrier");
        fx->_timeEffect = {1, 1, 2, 1, 1, 1};
        Frame();  // first frame: the player hides every effect
    }
    void Frame(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine.Tick();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Frame();
    }
    bool Shown(EFFECT_CHARACTER e) { return fx->_effects[static_cast<int>(e)]->ActiveSelf(); }

    eng::ManualClock clock;
    eng::Engine engine{&clock};
    CharacterEffect* fx = nullptr;
    eng::ParticleSystem* burst[4] = {};
    eng::ParticleSystem* fireTrail = nullptr;
};

TEST_F(CharacterEffectTest, FirstFrameHidesEveryEffect) {
    for (int i = 0; i < kEffectCharacterCount; ++i)
        EXPECT_FALSE(fx->_effects[i]->ActiveSelf()) << i;
}

TEST_F(CharacterEffectTest, BurstHidesFourSecondsAfterTheLastPlayAndRestartsOnRepeat) {
    fx->PlayEffect(EFFECT_CHARACTER::VFX_FACE);
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::VFX_FACE));
    EXPECT_TRUE(burst[3]->IsPlaying());
    Run(3);
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::VFX_FACE));
    EXPECT_FALSE(burst[3]->IsPlaying());         // its one-second cycle is over
    fx->PlayEffect(EFFECT_CHARACTER::VFX_FACE);  // second face item at 3 s
    EXPECT_TRUE(burst[3]->IsPlaying());
    EXPECT_FLOAT_EQ(burst[3]->Time(), 0);
    fx->PlayEffect(EFFECT_CHARACTER::APPEARANCE);  // another kind, its own timer
    Run(1.5);                                      // 4.5 s after the first play
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::VFX_FACE));
    Run(2.4);  // 3.9 s after the second
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::VFX_FACE));
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::APPEARANCE));
    Run(0.2);  // 4.1 s after the second
    EXPECT_FALSE(Shown(EFFECT_CHARACTER::VFX_FACE));
    EXPECT_FALSE(Shown(EFFECT_CHARACTER::APPEARANCE));
}

TEST_F(CharacterEffectTest, BurstTimerIsScaledGameTime) {
    fx->PlayEffect(EFFECT_CHARACTER::ZOOM_IN_OUT);
    engine.GetTime().timeScale = 0;
    Run(10);
    EXPECT_TRUE(Shown(EFFECT_CHARACTER::ZOOM_IN_OUT));
    engine.GetTime().timeScale = 1;
    Run(4.1);
    EXPECT_FALSE(Shown(EFFECT_CHARACTER::ZOOM_IN_OUT));
}

TEST_F(CharacterEffectTest, PathEffectWaitsAFrameThenCarriesAlongThePoints) {
    eng::SceneObject* fire = fx->_fire.Get();
    fx->PlayEffect(EFFECT_CHARACTER::VFX_WHOLE_BODY);  // value 6: points start at (4, 0), 2 s
    EXPECT_FALSE(fire->ActiveSelf());
    EXPECT_EQ(fire->WorldPosition(), eng::Vec2(4, 0));
    Frame();
    EXPECT_TRUE(fire->ActiveSelf());
    EXPECT_TRUE(fireTrail->IsPlaying());
    Run(1);
    eng::Vec2 mid = fire->WorldPosition();
    // Half the length: on the right side (the curve bulges out past x = 8 between corners).
    EXPECT_GT(mid.x, 7.8f);
    EXPECT_NEAR(mid.y, 2, 0.5);
    Run(1.1);
    EXPECT_NEAR(fire->WorldPosition().x, -2 + 6, 1e-3);  // last point (-2, 4), shifted by 6
    EXPECT_NEAR(fire->WorldPosition().y, 4, 1e-3);
}

TEST_F(CharacterEffectTest, ANewPathEffectSendsTheSharedCarrierBackToItsFirstPoint) {
    eng::SceneObject* fire = fx->_fire.Get();
    fx->PlayEffect(EFFECT_CHARACTER::VFX_HEAD);  // value 4, 1 s
    Run(0.5);
    fx->PlayEffect(EFFECT_CHARACTER::VFX_FEET);  // value 5 shares the carrier
    EXPECT_EQ(fire->WorldPosition(), eng::Vec2(3, 0));
    EXPECT_FALSE(fire->ActiveSelf());
    Run(1.2);
    // Only the new trip moved it: it ends at its own last point.
    EXPECT_NEAR(fire->WorldPosition().x, 5 - 2, 1e-3);
    EXPECT_NEAR(fire->WorldPosition().y, 4, 1e-3);
    // The background carrier is its own.
    fx->PlayEffect(EFFECT_CHARACTER::VFX_BG);
    EXPECT_EQ(fx->_bg->WorldPosition(), eng::Vec2(7, 0));
    EXPECT_NEAR(fire->WorldPosition().x, 3, 1e-3);
}

TEST_F(CharacterEffectTest, MissingObjectsDoNothing) {
    fx->_effects.resize(2);
    fx->_fire.Reset();
    fx->PlayEffect(EFFECT_CHARACTER::VFX_FACE);
    fx->PlayEffect(EFFECT_CHARACTER::VFX_HEAD);
    fx->PlayEffect(static_cast<EFFECT_CHARACTER>(42));
    Run(0.1);
    SUCCEED();
}

}  // namespace
