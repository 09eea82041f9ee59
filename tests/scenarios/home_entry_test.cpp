// Leaving home through the dressing and battle entries, with stand-in screens registered for
// the kinds they spawn.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/services/service_event_log.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

class StandInScreen : public eng::Component {};

// The first callback builds the object, the second shows it and also lifts the transition; the
// dressing test's last wait, for the curtain to stop loading, relies on that.
void RegisterStandIn(eng::Engine& engine, UIKind kind) {
    UIKindRegistry::Register<StandInScreen>(
        engine, kind,
        [](eng::SceneObject& parent) {
            eng::SceneObject* o = parent.CreateChild("StandIn");
            o->AddComponent<StandInScreen>();
            return o;
        },
        [](StandInScreen& s, const NoArgs&) {
            s.Owner()->SetActive(true);
            UIManager::Instance()->HideTransition(nullptr);
        });
}

// The names end in a running number, so only the prefix is matched; callers compare the count
// before and after the tap.
int StartDollEvents() {
    int n = 0;
    for (const auto& e : QuenfoldSDK::ServiceEventLog::Get().Logged())
        if (e.name.rfind("start_doll_", 0) == 0) ++n;
    return n;
}

TEST_F(HomeTest, DressingLeavesHomeAdvancesTheGuideAndCountsAStart) {
    ASSERT_TRUE(ReachHome());
    RegisterStandIn(driver->GetEngine(), UIKind::GameScreen);
    driver->Advance(1.0);
    // Values that leaving must reset: themeId goes to -1 at the tap, dropHeartValue to 0 by the
    // time the game screen shows.
    UI()->themeId = 4;
    UI()->dropHeartValue = 7;
    const int before = StartDollEvents();
    Home()->avatarBtn->Click();
    EXPECT_EQ(Db().GetTutId(), 1);
    EXPECT_EQ(UI()->themeId, -1);
    EXPECT_EQ(UI()->selectedThemeId, 0);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::GameScreen); }, 200), 0);
    EXPECT_EQ(UI()->dropHeartValue, 0);
    EXPECT_EQ(StartDollEvents(), before + 1);
    EXPECT_EQ(Db().GetAmountStartCreateDoll(), 1);
    EXPECT_FALSE(UI()->IsAlive(UIKind::HomeScreen));  // released at the tap, before the cover
    EXPECT_GT(StepUntil([&] { return !Curtain()->IsLoading(); }, 200), 0);
}

TEST_F(HomeTest, BattleEndsTheHomeGuideOnlyFromItsBattleStep) {
    // At tutorial id 1 the guide is at battle, and the tap moves it on to 2.
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) { db.SetTutId(1); }));
    RegisterStandIn(driver->GetEngine(), UIKind::RandomThemeScreen);
    driver->Advance(1.0);
    const int before = StartDollEvents();
    Home()->battleBtn->Click();
    EXPECT_EQ(Db().GetTutId(), 2);
    ASSERT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::RandomThemeScreen); }, 200), 0);
    EXPECT_EQ(StartDollEvents(), before + 1);
}

}  // namespace
}  // namespace hometest
