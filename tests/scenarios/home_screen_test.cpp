// The home screen reached through the real start-up: the first-run guide, the marks, the doll
// tap and the start_doll counter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "game/data/date.h"
#include "game/doll/character_controller.h"
#include "game/effects/ui_guide_controller.h"
#include "game/services/service_event_log.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"
#include "scenarios/home_fixture.h"

using namespace pellavine;

namespace hometest {
namespace {

// Brings up home through the real start-up with seeded player data and checks what the screen
// makes of it: guide, entry positions, marks, voices, events and the ways out. The guide moves the
// button it points at under its own object, so GuidedEntry reads a button's parent to learn the
// current step. Tests that change the data while home is up call Show again before they look at
// the screen, and tables whose cases need an untouched store call Restart first.
eng::SceneObject* Obj(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

// Which entry the guide hand points at: the one moved under the guide, if it shows.
std::string GuidedEntry(HomeScreen& h) {
    UIGuideController* g = h.guide.Get();
    if (!g || !g->IsShowing()) return "none";
    eng::SceneObject* guide = g->Owner();
    if (Obj(h.avatarBtn.Get())->Parent() == guide) return "dressing";
    if (Obj(h.battleBtn.Get())->Parent() == guide) return "battle";
    if (Obj(h.furnitureBtn.Get())->Parent() == guide) return "furniture";
    // A showing guide that holds none of the three buttons gets its own answer, so a failure can
    // be told from a hidden guide.
    return "other";
}

TEST_F(HomeTest, FreshInstallPointsAtDressingOnlyWithTheDarkLayerAndThePulseRuns) {
    ASSERT_TRUE(ReachHome());
    HomeScreen* home = Home();
    ASSERT_NE(home, nullptr);
    driver->Advance(1.0);  // entry animation (0.5 s) and the dark layer's fade (0.25 s)
    EXPECT_EQ(GuidedEntry(*home), "dressing");
    EXPECT_NE(Obj(home->battleBtn.Get())->Parent(), home->guide->Owner());
    EXPECT_TRUE(home->guide->darkImg->Owner()->ActiveSelf());
    EXPECT_NEAR(home->guide->darkImg->color.a, UIGuideController::kDarkAlpha, 1e-3);
    EXPECT_TRUE(home->guide->handRect->ActiveSelf());
    // Entry animation ends where the layout puts the entries.
    EXPECT_EQ(Obj(home->avatarBtn.Get())->transform.anchoredPosition, eng::Vec2(268, 310));
    EXPECT_EQ(home->avatarRect->transform.anchoredPosition, eng::Vec2(122, -145));

    // The pulse: battle first, then dressing 1.6 s later.
    float battleMax = 1, dressMax = 1;
    // Three seconds leave room for the battle pulse and for the dressing pulse that starts 1.6 s
    // later. Keeping the largest scale seen avoids naming the exact frame of the peak, and the
    // 0.02 tolerance covers a peak that falls between two frames.
    for (int i = 0; i < 60 * 3; ++i) {
        driver->Step();
        battleMax = std::max(battleMax, Obj(home->battleBtn.Get())->transform.localScale.x);
        dressMax = std::max(dressMax, Obj(home->avatarBtn.Get())->transform.localScale.x);
    }
    EXPECT_NEAR(battleMax, 1.2f, 0.02f);
    EXPECT_NEAR(dressMax, 1.2f, 0.02f);
    EXPECT_TRUE(home->IsPulsing());
}

TEST_F(HomeTest, TheGuideFollowsTheTutorialAndFurnitureSteps) {
    struct Case {
        int tut, furniture;
        const char* entry;
        bool dark;
    };
    // Tutorial ids 0 and 1 pick dressing and battle. The furniture step is varied only with the
    // tutorial at 2, where step 1 brings the hand to furniture and step 2 takes it away again.
    for (const Case c :
         {Case{0, 0, "dressing", true}, Case{1, 0, "battle", false}, Case{2, 0, "none", false},
          Case{2, 1, "furniture", true}, Case{2, 2, "none", false}}) {
        SCOPED_TRACE(std::to_string(c.tut) + "/" + std::to_string(c.furniture));
        // The seed has to be in the store before home first shows, so each case boots anew.
        Restart();
        ASSERT_TRUE(ReachHome([&](DataBaseManager& db) {
            db.SetTutId(c.tut);
            db.SetGuideFurniture(c.furniture);
        }));
        driver->Advance(1.0);
        EXPECT_EQ(GuidedEntry(*Home()), c.entry);
        // With no guide showing the dark layer has no state worth comparing, so `dark` is ignored
        // in the "none" rows.
        if (std::string(c.entry) != "none") {
            EXPECT_EQ(Home()->guide->darkImg->Owner()->ActiveSelf(), c.dark);
        }
    }
}

TEST_F(HomeTest, ShowingHomeAgainGivesAGuidedEntryBackToTheScreen) {
    ASSERT_TRUE(ReachHome());
    HomeScreen* home = Home();
    driver->Advance(1.0);
    ASSERT_EQ(GuidedEntry(*home), "dressing");
    // The step changes while the button still sits under the guide, so Show has to hand it back.
    // Parent, visibility and position are checked separately: a button left under a hidden guide
    // would vanish with it, and one moved back carelessly could land in the wrong place.
    Db().SetTutId(2);
    home->Show();
    driver->Advance(1.0);
    EXPECT_EQ(GuidedEntry(*home), "none");
    EXPECT_EQ(Obj(home->avatarBtn.Get())->Parent(), home->Owner());
    EXPECT_TRUE(Obj(home->avatarBtn.Get())->ActiveInHierarchy());
    EXPECT_EQ(Obj(home->avatarBtn.Get())->transform.anchoredPosition, eng::Vec2(268, 310));
}

// The attention pulse starts on real time while the entry move runs on game time: a long frame
// as home appears, or game time standing still, must not leave a button short of its place.
TEST_F(HomeTest, TheEntryMoveArrivesAfterALongFrameOrAPauseOfGameTime) {
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) { db.SetTutId(1); }));  // guide at battle
    HomeScreen* home = Home();
    eng::Time& time = app->GetEngine().GetTime();
    // With the guide at battle, that button sits under the guide while dressing stays with the
    // screen, so the two end positions cover both parents.
    const eng::Vec2 battleEnd{-268, 310}, dressingEnd{268, 310};
    struct Case {
        const char* name;
        std::function<void()> stall;
    };
    const Case cases[] = {
        {"a 0.6 s frame",
         [&] {
             // Step adds one frame of its own, so the clock is moved by 0.6 s less kFrame. The
             // single frame then lasts 0.6 s, longer than the whole 0.5 s entry move.
             app->GetManualClock()->Advance(0.6 - kFrame);
             driver->Step();
         }},
        {"game time stopped for 1 s",
         [&] {
             // At scale 0 real time still runs, so the pulse can come due while the entry move
             // stands still. The scale must return to 1, or the wait after the stall would not
             // move the entries either.
             time.timeScale = 0;
             driver->Advance(1.0);
             time.timeScale = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show starts the entry move over, so the second case does not merely read the places the
        // first one reached.
        home->Show();
        c.stall();
        driver->Advance(2.0);  // the pulse has run on both buttons by now
        EXPECT_EQ(Obj(home->battleBtn.Get())->transform.anchoredPosition, battleEnd);
        EXPECT_EQ(Obj(home->avatarBtn.Get())->transform.anchoredPosition, dressingEnd);
        EXPECT_EQ(GuidedEntry(*home), "battle");
        EXPECT_TRUE(home->IsPulsing());
    }
}

TEST_F(HomeTest, TheRankingMarkShowsWhileAReachedStepHasCoinsToCollect) {
    LeaderboardData s100, s200;
    s100.id = 1;
    s100.heart = 100;
    s200.id = 2;
    s200.heart = 200;
    struct Case {
        int hearts;
        bool claimed100, claimed200, mark;
    };
    // A mark needs a step that is both reached and unclaimed. At 150 only the 100 step is reached,
    // so its claim alone decides. Exactly 200 reaches the second step, so the mark stays until
    // that one is claimed too, and at 50 nothing is reached.
    const Case cases[] = {
        {150, true, false, false}, {150, false, false, true}, {200, true, false, true},
        {200, true, true, false},  {50, false, false, false}, {300, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + (c.claimed100 ? " c100" : "") +
                     (c.claimed200 ? " c200" : ""));
        Restart();
        ASSERT_TRUE(ReachHome());  // a fresh store per case: claims cannot be taken back
        HomeScreen* home = Home();
        // The two steps replace the loaded list, so the cases do not depend on the game's own
        // ranking data.
        Db().lstLeaderboard = {s100, s200};
        Db().SetUserHeart(c.hearts);
        if (c.claimed100) Db().SetUnlockedLeaderboard(1);
        if (c.claimed200) Db().SetUnlockedLeaderboard(2);
        // The predicate is asked before Show and the mark object after it: the first reads the
        // changed data at once, the second is looked at once the screen has been shown again.
        EXPECT_EQ(home->CanShowProgressNoti(), c.mark);
        home->Show();
        EXPECT_EQ(home->progressNoti->ActiveSelf(), c.mark);
    }
}

TEST_F(HomeTest, TheFurnitureMarkNeedsAKeyAndSomethingLeftToUnlock) {
    ASSERT_TRUE(ReachHome());
    HomeScreen* home = Home();
    struct Case {
        int room, itemsInLast, keys;
        bool mark;
    };
    // Room 3 is full at 12 items. So 3/11 with one key shows the mark for the last item, while
    // 3/12 shows none even with five keys.
    const Case cases[] = {
        {3, 12, 5, false},  // all three rooms full
        {2, 0, 0, false},   // room 3 still closed, but no key
        {2, 0, 1, true},   {3, 11, 1, true}, {1, 0, 2, true}, {3, 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + "/" + std::to_string(c.itemsInLast) + "/" +
                     std::to_string(c.keys));
        Db().SetUnlockedFurnitureRoomId(c.room);
        // All three values are written in every case, which lets the table share one run: the 12
        // items of the first case do not carry over into the second.
        Db().SetAmountItemsFurnitureRoom(3, c.itemsInLast);
        Db().SetFurnitureKeys(c.keys);
        home->Show();
        EXPECT_EQ(home->furnitureNoti->ActiveSelf(), c.mark);
        EXPECT_EQ(home->keyTxt->GetText(), std::to_string(c.keys));
    }
}

// Voice names are numbered from 1, so the loop includes kVoiceCount itself.
int PlayingVoices() {
    int n = 0;
    for (int i = 1; i <= HomeScreen::kVoiceCount; ++i)
        if (SoundManager::Instance()->CheckPlayingSound("Voice" + std::to_string(i))) ++n;
    return n;
}

TEST_F(HomeTest, QuickTapsOnTheDollKeepOneVoiceAtATime) {
    // Past the guide: its dark layer takes every tap but the guided button's.
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) { db.SetTutId(2); }));
    HomeScreen* home = Home();
    driver->Advance(1.0);
    // A tap starts no voice while sound is off, as the end of this test shows, so the loop needs
    // it on.
    ASSERT_EQ(Db().GetSoundStatus(), 1);
    std::string first;
    bool sawChange = false;
    for (int tap = 0; tap < 8; ++tap) {
        ASSERT_TRUE(driver->Tap("ScreenLayer/HomeScreen/CharacterArea"));  // runs one frame
        ASSERT_FALSE(home->currentVoicce.empty());
        EXPECT_TRUE(SoundManager::Instance()->CheckPlayingSound(home->currentVoicce));
        EXPECT_EQ(PlayingVoices(), 1) << "tap " << tap;
        if (tap == 0) first = home->currentVoicce;
        // A later tap may pick the first voice again, so that voice must be silent only while
        // another is current. sawChange makes sure this check ran at least once in the eight taps.
        if (home->currentVoicce != first) {
            sawChange = true;
            EXPECT_FALSE(SoundManager::Instance()->CheckPlayingSound(first));
        }
    }
    EXPECT_TRUE(sawChange);

    Db().SetSoundStatus(0);
    // Voices still playing from the loop are stopped, so a count above zero at the end could only
    // come from the call below.
    SoundManager::Instance()->StopAllSound();
    const std::string last = home->currentVoicce;
    home->OnClickCharacterAreaBtn();
    EXPECT_EQ(home->currentVoicce, last);
    EXPECT_EQ(PlayingVoices(), 0);
}

TEST_F(HomeTest, StartDollEventsRunFromZeroToTenAndStop) {
    ASSERT_TRUE(ReachHome());
    auto& log = QuenfoldSDK::ServiceEventLog::Get();
    auto count = [&] {
        int n = 0;
        for (const auto& e : log.Logged())
            if (e.name.rfind("start_doll_", 0) == 0) ++n;
        return n;
    };
    const int before = count();
    for (int i = 0; i <= 10; ++i) {
        Home()->SendEventStartCreateDollToAnalytics();
        ASSERT_EQ(count(), before + i + 1);
        // The name carries the number of starts before this one, so the first event is
        // start_doll_0.
        EXPECT_EQ(log.Logged().back().name, "start_doll_" + std::to_string(i));
    }
    Home()->SendEventStartCreateDollToAnalytics();  // the twelfth start
    EXPECT_EQ(count(), before + 11);
    // Eleven starts, numbered 0 to 10, bring the counter to 11; the twelfth neither logs an event
    // nor counts.
    EXPECT_EQ(Db().GetAmountStartCreateDoll(), 11);
}

TEST_F(HomeTest, EntriesWithoutTheirScreenStayHomeAndSaySoWithANotice) {
    ASSERT_TRUE(ReachHome());
    HomeScreen* home = Home();
    eng::Text* notice = Stage::Instance()->notiTxt.Get();
    ASSERT_NE(notice, nullptr);
    driver->Advance(1.0);
    // Dressing, battles, the archives and the ranking have their screens; these are to come.
    for (eng::Button* b :
         {home->furnitureBtn.Get(), home->dailyBtn.Get(), home->changeAvatarBtn.Get()}) {
        ASSERT_NE(b, nullptr);
        // Hidden before each tap, so the notice of the previous button cannot pass for this one's.
        notice->Owner()->SetActive(false);
        b->Click();
        driver->Step(2);
        EXPECT_FALSE(Curtain()->IsLoading());
        // The same pointer as before shows that home was neither released nor built again.
        ASSERT_EQ(Home(), home);
        EXPECT_TRUE(UI()->IsShowing(UIKind::HomeScreen));
        EXPECT_TRUE(notice->Owner()->ActiveInHierarchy()) << b->Owner()->Name();
        EXPECT_EQ(notice->GetText(), UIManager::kComingSoon);
    }
    EXPECT_EQ(Db().GetTutId(), 0);
    EXPECT_FALSE(Db().GetShowedDailyBosnus(Date::TodayUtc()));  // no popup was shown
}

TEST_F(HomeTest, TheClosetButtonOpensTheArchive) {
    ASSERT_TRUE(ReachHome());
    driver->Advance(1.0);
    Home()->characterBtn->Click();
    EXPECT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::ArchivesScreen); }, 200), 0);
    EXPECT_GT(StepUntil([&] { return !Curtain()->IsLoading(); }, 200), 0);
    // Home is released on the way out, so a HomeScreen pointer taken before the tap must not be
    // used from here on.
    EXPECT_FALSE(UI()->IsAlive(UIKind::HomeScreen));
    // And back home again, the doll with it.
    auto* archives = UI()->SlotAs<eng::Component>(UIKind::ArchivesScreen);
    ASSERT_NE(archives, nullptr);
    // The archive is handled as a plain component here, so its back button is looked up by name.
    eng::Button* back = archives->Owner()->FindDeep("BackButton")->GetComponent<eng::Button>();
    back->Click();
    EXPECT_GT(
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                  300),
        0);
    EXPECT_FALSE(UI()->IsAlive(UIKind::ArchivesScreen));
    // The doll counts as returned when it stands left of kParkedTestX.
    EXPECT_LT(Stage::Instance()->player->Owner()->LocalPosition().x, Stage::kParkedTestX);
}

}  // namespace
}  // namespace hometest
