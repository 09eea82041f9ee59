// Stage feedback: the floating notification, the full-screen fade, the touch sparkle with its
// sound, backgrounds and lights.
#include "engine/input/input.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/single_vfx_controller.h"
#include "game/stage/stage_fixture.h"

using namespace pellavine;

namespace stagetest {
namespace {

using FeedbackTest = StageTest;

TEST_F(FeedbackTest, NotificationFadesInHoldsAndFadesOut) {
    eng::Text* t = stage->notiTxt.Get();
    eng::SceneObject* o = t->Owner();
    // The timeline is 0.35 s of fading in, 0.75 s of holding, then 0.25 s of fading out, so the
    // fade-out starts at 1.1 s and the object goes off at 1.35 s. The looks below fall at 0.35,
    // 1.05, 1.25 and 1.4 s.
    stage->ShowNotification("Saved To Library", 0.75f);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(t->GetText(), "Saved To Library");
    EXPECT_FLOAT_EQ(t->color.a, 0);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 0);
    Seconds(0.35);
    EXPECT_NEAR(t->color.a, 1, 1e-3);
    EXPECT_NEAR(o->transform.localScale.x, 1, 1e-3);
    Seconds(0.7);  // 1.05 s: still held (0.75 + 0.35 = 1.1 s)
    EXPECT_NEAR(t->color.a, 1, 1e-3);
    Seconds(0.2);  // fading out over 0.25 s
    EXPECT_TRUE(o->ActiveSelf());
    // At 1.25 s the fade-out is 0.15 / 0.25 = 60% through; the wide bounds leave the easing curve
    // free.
    EXPECT_LT(t->color.a, 0.9f);
    EXPECT_GT(t->color.a, 0.1f);
    Seconds(0.15);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(FeedbackTest, ASecondNotificationReplacesTheFirstFromOpacityZero) {
    eng::Text* t = stage->notiTxt.Get();
    eng::SceneObject* o = t->Owner();
    stage->ShowNotification("Save Unsuccessful", 0.75f);
    Seconds(0.9);
    ASSERT_NEAR(t->color.a, 1, 1e-3);
    // The first would start fading 0.2 s from now and be gone at 0.45 s, so its timer has to be
    // cancelled. The second is still full at 0.9 s of its own time and ends at 1.35 s, before the
    // last look at 1.5 s.
    stage->ShowNotification("Not Enough Key", 0.75f);
    EXPECT_EQ(t->GetText(), "Not Enough Key");
    EXPECT_FLOAT_EQ(t->color.a, 0);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 0);
    // The first one's fade-out (due at 1.1 s) must not cut the second short.
    Seconds(0.9);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_NEAR(t->color.a, 1, 1e-3);
    Seconds(0.6);
    EXPECT_FALSE(o->ActiveSelf());

    stage->ShowNotification("Unable To Save", 5);
    Seconds(0.1);
    // Hiding must stop the running coroutine as well as switch off the object. Left alone, this
    // one would run 0.35 + 5 + 0.25 = 5.6 s, so the 6 s wait goes past any change it could still
    // make.
    stage->HideNotification();
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(stage->showNotiCorou);
    Seconds(6);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(FeedbackTest, FadeCallsBackOnceAndIgnoresASecondRequest) {
    eng::Image* img = stage->fadeImg.Get();
    const eng::Color colour = img->color;
    int shown = 0, second = 0, hidden = 0;
    stage->FadeFullScreen([&] { ++shown; });
    EXPECT_TRUE(img->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(img->color.a, 0);
    Seconds(0.25);
    EXPECT_EQ(shown, 0);
    stage->FadeFullScreen([&] { ++second; });  // showing: ignored, never called
    Seconds(0.3);
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(img->color.a, 1, 1e-3);
    EXPECT_FLOAT_EQ(img->color.r, colour.r);  // colour kept

    // Hiding calls back only after its own fade is over, with the image's object switched off by
    // then.
    stage->HideFade([&] { ++hidden; });
    Seconds(0.25);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(img->Owner()->ActiveSelf());
    Seconds(0.3);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(img->Owner()->ActiveSelf());
    // The extra second would expose a callback that fires late or twice.
    Seconds(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(second, 0);

    int now = 0;
    stage->HideFade([&] { ++now; });  // nothing showing: at once
    EXPECT_EQ(now, 1);
}

TEST_F(FeedbackTest, EveryPressSparklesAtThePointerAndPlaysTap) {
    Frames(1);
    DoubleVFXController* fx = stage->touchVfx.Get();
    ASSERT_FALSE(fx->Owner()->ActiveSelf());
    app->GetInput().InjectPointerDown({200, -300});
    Frames(1);
    EXPECT_TRUE(fx->Owner()->ActiveSelf());
    EXPECT_NEAR(fx->Owner()->WorldPosition().x, 200, 0.5);
    EXPECT_NEAR(fx->Owner()->WorldPosition().y, -300, 0.5);
    EXPECT_TRUE(fx->ps1.Get()->IsPlaying());
    EXPECT_FALSE(fx->ps1.Get()->looping);
    EXPECT_FALSE(fx->ps2.Get()->looping);
    EXPECT_TRUE(sound->CheckPlayingSound("Tap"));

    // Held or released: no new press, no new sparkle.
    app->GetInput().InjectPointerUp({200, -300});
    Frames(1);
    // The sparkle is moved away as a marker: had the held or released pointer set it off again, it
    // would be back near (200, -300).
    fx->Owner()->SetLocalPosition({0, 0});
    Frames(2);
    EXPECT_NEAR(fx->Owner()->LocalPosition().x, 0, 0.5);
}

TEST_F(FeedbackTest, BackgroundsAndTheStageLight) {
    eng::Image* bg = stage->gameBG.Get();
    eng::SceneObject* light = stage->characterLight.Get();
    ASSERT_NE(stage->homeBgSp, nullptr);
    ASSERT_NE(stage->leaderboardBg, nullptr);
    ASSERT_NE(stage->pkCompletedSp, nullptr);
    ASSERT_NE(stage->furnitureSp, nullptr);
    // Compares texture and name, not the pointer, so an equal Sprite object also counts; the name
    // tells apart sprites that share a texture.
    auto shows = [&](const eng::Sprite* s) {
        return bg->GetSprite() && bg->GetSprite()->texture == s->texture &&
               bg->GetSprite()->name == s->name;
    };
    Frames(1);

    // The backdrop is turned on first so that finding it off proves SetLeaderboardBg hid it. The
    // light moves to x = 3000 here and is back at 0 with the home background.
    stage->ShowCharacterDark();
    stage->SetLeaderboardBg();
    EXPECT_TRUE(shows(stage->leaderboardBg));
    EXPECT_FALSE(stage->characterDark.Get()->ActiveSelf());
    EXPECT_EQ(light->transform.anchoredPosition, eng::Vec2(3000, 0));

    stage->ShowCharacterDark();
    stage->SetPKCompletedBG();
    EXPECT_TRUE(shows(stage->pkCompletedSp));
    EXPECT_TRUE(stage->characterDark.Get()->ActiveSelf());  // the result keeps the backdrop

    // The backdrop is still on from the step before, so this shows that SetFurnitureBg hides it.
    stage->SetFurnitureBg();
    EXPECT_TRUE(shows(stage->furnitureSp));
    EXPECT_FALSE(stage->characterDark.Get()->ActiveSelf());

    // Switched off beforehand to show that SetHomeBG also activates the background's object.
    bg->Owner()->SetActive(false);
    stage->SetHomeBG();
    EXPECT_TRUE(shows(stage->homeBgSp));
    EXPECT_TRUE(bg->Owner()->ActiveSelf());
    EXPECT_EQ(light->transform.anchoredPosition, eng::Vec2(0, 0));

    Warnings w;
    stage->SetBG(nullptr);  // a missing picture leaves the background as it was
    EXPECT_TRUE(shows(stage->homeBgSp));
    EXPECT_TRUE(w.Has("no picture"));

    stage->PlayCharacterLight();
    auto* anim = light->GetComponent<eng::SkeletonAnimation>();
    const eng::TrackEntry* e = anim->GetAnimationState().GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animation->name, "animation");
    EXPECT_TRUE(e->loop);
}

TEST_F(FeedbackTest, SnowLoopsUntilHidden) {
    SingleVFXController* snow = stage->snowVfx.Get();
    stage->ShowSnow();
    EXPECT_TRUE(snow->Owner()->ActiveSelf());
    EXPECT_TRUE(snow->ps.Get()->looping);
    Seconds(1);
    EXPECT_GT(snow->ps.Get()->ParticleCount(), 0);
    stage->HideSnow();
    EXPECT_FALSE(snow->Owner()->ActiveSelf());
}

}  // namespace
}  // namespace stagetest
