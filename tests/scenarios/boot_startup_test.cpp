// Start-up of the screen manager: the logical UI size for the screens of the examples, and the
// launch counter that stops at 5.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/app/shell_scene.h"
#include "scenarios/boot_fixture.h"

using namespace pellavine;

using boottest::BootTest;

namespace {

struct SizeCase {
    int screenW, screenH;
    float uiW, uiH;
};

class BootUISizeTest : public BootTest, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(BootUISizeTest, TheLogicalUIHoldsTheWholeReferenceArea) {
    const SizeCase c = GetParam();
    ASSERT_TRUE(Boot(c.screenW, c.screenH));
    EXPECT_NEAR(UI()->UI_Width, c.uiW, 0.5f);
    EXPECT_NEAR(UI()->UI_Height, c.uiH, 0.5f);
    // The curtain is sized from the same values.
    EXPECT_NEAR(Curtain()->startPos.x, c.uiW, 0.5f);
    EXPECT_NEAR(Curtain()->mySize.x, c.uiW + TransitionUI::kLead + TransitionUI::kTrail, 0.5f);
    EXPECT_NEAR(Curtain()->mySize.y, c.uiH * 1.5f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BootUISizeTest,
                         ::testing::Values(SizeCase{1080, 2400, 1080, 2400},  // taller phone
                                           SizeCase{1536, 2048, 1440, 1920},  // tablet
                                           SizeCase{1080, 1920, 1080, 1920},  // the reference
                                           SizeCase{720, 1280, 1080, 1920},   // same aspect
                                           SizeCase{1080, 2520, 1080, 2520},  // 9:21
                                           SizeCase{1920, 1080, 3413.33f, 1920}));

TEST_F(BootTest, LaunchesAreCountedUpToFive) {
    auto& store = plat::PreferenceStore::Default();
    const int expected[] = {1, 2, 3, 4, 5, 5, 5};
    for (int want : expected) {
        eng::ManualClock clock;
        eng::Engine engine(&clock);
        BuildShellScene(engine, {1080, 1920});
        EXPECT_EQ(store.GetInt(UIManager::kOpenAppTimesKey, 0), want);
    }
    // The count is in the file, not only in memory.
    auto reopened =
        plat::PreferenceStore::OpenReadOnly(plat::WritableDir() + plat::PreferenceStore::kFileName);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt(UIManager::kOpenAppTimesKey, 0), 5);
}
