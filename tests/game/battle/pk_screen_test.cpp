// The versus intro's timeline at its key moments, and its wait for the dress-up screen.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/pk_avatar_item.h"
#include "game/battle/pk_screen.h"
#include "game/effects/triple_vfx_controller.h"

using namespace pellavine;

namespace battletest {
namespace {

class PKScreenTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        RegisterPKScreen(engine);
        shell.ui->themeId = 6;
        shell.ui->opponentName = "Tansy Wren";
        shell.ui->opponentAvatar = 3;
        shell.ui->dropHeartValue = 9;
    }
    PKScreen* Versus() {
        if (!shell.ui->IsAlive(UIKind::PKScreen)) {
            shell.ui->SpawnPKScreen();
            Frame();
        }
        return shell.ui->SlotAs<PKScreen>(UIKind::PKScreen);
    }
    static eng::Vec2 Pos(eng::SceneObject* o) { return o->transform.anchoredPosition; }
};

void ExpectAt(eng::Vec2 p, eng::Vec2 want, const char* what) {
    EXPECT_NEAR(p.x, want.x, 0.5f) << what;
    EXPECT_NEAR(p.y, want.y, 0.5f) << what;
}

TEST_F(PKScreenTest, TheIntroRunsItsStepsOnTimeAndOpensTheDressingBehindIt) {
    Register(UIKind::GameScreen);
    RandomThemeScreen* draw = Draw();
    PKScreen* s = Versus();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(shell.ui->IsShowing(UIKind::PKScreen));
    EXPECT_EQ(s->rightAvatar->nameTxt->GetText(), "Tansy Wren");
    EXPECT_NEAR(s->leftName->alpha, 0.01f, 1e-4);

    Seconds(0.5);  // the halves are in; the theme draw is hidden; the badges set off
    ExpectAt(Pos(s->leftBGRect.Get()), {-560, 0}, "left half");
    ExpectAt(Pos(s->rightBGRect.Get()), {500, 0}, "right half");
    EXPECT_FALSE(draw->Owner()->ActiveSelf());
    EXPECT_FALSE(s->vsVfx->Owner()->ActiveSelf());

    Seconds(0.52);  // the badges collide: the burst plays and they squash
    EXPECT_TRUE(s->vsVfx->Owner()->ActiveSelf());
    EXPECT_LT(s->leftAvatar->Owner()->transform.localScale.x, 0.99f);

    Seconds(0.98);  // 2.0 s: both out again at their places, the plates shown
    ExpectAt(Pos(s->leftAvatar->Owner()), {-103, 599}, "left badge");
    ExpectAt(Pos(s->rightAvatar->Owner()), {129, -379}, "right badge");
    EXPECT_NEAR(s->leftName->alpha, 1, 1e-3);
    EXPECT_NEAR(s->lightImg->color.a, 1, 1e-3);
    EXPECT_EQ(shell.ui->dropHeartValue, 9);
    EXPECT_EQ(Probe(UIKind::GameScreen), nullptr);

    Seconds(0.38);  // 2.38 s: the letters have slammed in, the dressing not asked for yet
    ExpectAt(Pos(s->vRect.Get()), {-77, 110}, "V");
    ExpectAt(Pos(s->sRect.Get()), {57, 20}, "S");
    EXPECT_NEAR(s->vsBG->color.a, 1, 1e-3);
    EXPECT_EQ(Probe(UIKind::GameScreen), nullptr);

    Seconds(0.1);  // 2.48 s: the dress-up screen is there, the gift drops start over
    ASSERT_NE(Probe(UIKind::GameScreen), nullptr);
    EXPECT_EQ(shell.ui->dropHeartValue, 0);
    EXPECT_EQ(shell.ui->themeId, 6);  // theme mode
    Frame();
    EXPECT_EQ(s->Owner()->SiblingIndex(),
              static_cast<int>(s->Owner()->Parent()->Children().size()) - 1);  // in front

    Seconds(0.9);  // the intro swept away once the dressing was up
    EXPECT_FALSE(s->Owner()->ActiveSelf());
    ExpectAt(Pos(s->leftFinal.Get()), {-shell.ui->UI_Width, 0}, "left content");
    ExpectAt(Pos(s->leftBGRect.Get()), {-1580, 0}, "left half out");
}

TEST_F(PKScreenTest, WithoutTheDressUpScreenTheIntroStaysOnScreen) {
    PKScreen* s = Versus();
    Seconds(8);
    EXPECT_TRUE(shell.ui->IsShowing(UIKind::PKScreen));
    EXPECT_EQ(shell.ui->dropHeartValue, 0);  // the request was made
    ExpectAt(Pos(s->leftBGRect.Get()), {-560, 0}, "left half");
    EXPECT_TRUE(s->lightImg->Owner()->ActiveSelf());
}

}  // namespace
}  // namespace battletest
