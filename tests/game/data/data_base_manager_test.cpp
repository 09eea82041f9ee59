/*
 * Pins down how the data manager turns game state into entries of the preference store and back.
 * Tables give the defaults read from an empty store and the exact keys and encodings that setters
 * write. Other tests cover rank moves, hearts that unlock ladder items, lists kept as text, date
 * text, and counts edited by hand in the file. The default store has to be set before the manager
 * is used, since its getters read from there on every call. The ladder is replaced before the
 * first frame, which is when steps already reached are unlocked.
 */
#include "game/data/data_base_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/data/config.h"
#include "platform/log_capture.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

using plat::PreferenceStore;

namespace {

// Two steps close together and one far away; item keys are made up for the test.
std::vector<LeaderboardData> TestLadder() {
    // The second number of a step is the hearts it needs: 100, 300 and 5000. The list at the end
    // holds the item keys it unlocks, two for the first step and one for the others.
    return {
        {1, 100, 300, 3, "", {"02_Hair_A", "08_Shirt_A"}},
        {2, 300, 500, 7, "", {"07_Dress_B"}},
        {3, 5000, 900, 1, "", {"17_Back_C"}},
    };
}

class DataBaseManagerTest : public ::testing::Test {
  protected:
    // The store is made the default before the manager exists, and the test ladder goes in before
    // any tick, so the first frame unlocks from this table and no other.
    void SetUp() override {
        PreferenceStore::SetDefault(PreferenceStore::Open(dir_ / "p.db"));
        db_ = engine_.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
        db_->lstLeaderboard = TestLadder();
    }
    // Lets go of the store while its directory still exists; dir_ is only removed later, with the
    // fixture.
    void TearDown() override { PreferenceStore::SetDefault(nullptr); }

    PreferenceStore& Store() { return PreferenceStore::Default(); }
    void Frame() {
        clock_.Advance(1.0 / 60);
        engine_.Tick();
    }

    TempDir dir_;
    eng::ManualClock clock_;
    // Holds a pointer to clock_, so clock_ must be declared first: it is then built earlier and
    // destroyed later.
    eng::Engine engine_{&clock_};
    // Belongs to the scene object that carries it and must not be deleted here.
    DataBaseManager* db_ = nullptr;
};

}  // namespace

TEST_F(DataBaseManagerTest, IsTheRegisteredInstance) {
    EXPECT_EQ(DataBaseManager::Instance(), db_);
}

// Run on a store with no keys at all, so each value compared is the getter's own fallback.
TEST_F(DataBaseManagerTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
    using Getter = std::function<std::variant<int32_t, bool, std::string>()>;
    // A variant compares its type as well as its value, so 0 and false are different results and a
    // row also fixes the getter's return type. Texts are wrapped in std::string because a plain
    // literal could turn into bool under older conversion rules.
    const std::vector<
        std::pair<const char*, std::pair<Getter, std::variant<int32_t, bool, std::string>>>>
        table = {
            {"money", {[&] { return db_->GetMoney(); }, 0}},
            {"sound", {[&] { return db_->GetSoundStatus(); }, 1}},
            {"music", {[&] { return db_->GetMusicStatus(); }, 1}},
            {"saved archives", {[&] { return db_->GetAmountSavedArchives(); }, 0}},
            {"gallery id", {[&] { return db_->GetGalleryId(); }, 0}},
            {"daily bonus 1", {[&] { return db_->GetDailyBonusReceived(1); }, false}},
            {"open day", {[&] { return db_->GetOpenDay(); }, 1}},
            {"open day date", {[&] { return db_->GetCurrentOpenDay(); }, std::string()}},
            {"rank", {[&] { return db_->GetUserRank(); }, 220000}},
            {"hearts", {[&] { return db_->GetUserHeart(); }, 0}},
            {"avatar", {[&] { return db_->GetAvatarId(); }, 1}},
            {"name", {[&] { return db_->GetDisplayName(); }, std::string("You")}},
            {"deleted ids",
             {[&] { return static_cast<int32_t>(db_->GetDeleteArchivesIds().size()); }, 0}},
            {"rate view", {[&] { return db_->GetRateViewStatus(); }, false}},
            {"unlock list", {[&] { return db_->GetItemUnlock(); }, std::string()}},
            {"home outfit", {[&] { return db_->GetItemCharacter(); }, std::string()}},
            {"item flag", {[&] { return db_->GetUnlockedItemUI("08_Shirt_Tee01"); }, false}},
            {"archive outfit", {[&] { return db_->GetArchivesFullItem(1); }, std::string()}},
            {"shuffles", {[&] { return db_->GetAmountShuffleCharacter(); }, 3}},
            {"pose 3", {[&] { return db_->GetUnlockedPose(3); }, false}},
            {"looks made", {[&] { return db_->GetAmountCharacterCreated(); }, 0}},
            {"tab clicks", {[&] { return db_->GetAmountClickTab(); }, 0}},
            {"dress-up starts", {[&] { return db_->GetAmountStartCreateDoll(); }, 0}},
            {"head tabs", {[&] { return db_->GetFisnishTabHead(); }, false}},
            {"body tabs", {[&] { return db_->GetFisnishTabBody(); }, false}},
            {"limb tabs", {[&] { return db_->GetFisnishTabLimb(); }, false}},
            {"acc tabs", {[&] { return db_->GetFisnishTabAcc(); }, false}},
            {"background 2", {[&] { return db_->GetUnlockedBackground(2); }, false}},
            {"guide step", {[&] { return db_->GetTutId(); }, 0}},
            {"completed", {[&] { return db_->GetCountCompletedProcess(); }, 0}},
            {"bonus shown",
             {[&] {
                  return db_->GetShowedDailyBosnus(Date{5, 3, 2025});
              },
              false}},
            {"worn archive", {[&] { return db_->GetChoosedOutfitId(); }, -1}},
            {"archive background", {[&] { return db_->GetArchivesBackgroundId(1); }, 0}},
            {"first dress-up", {[&] { return db_->GetFirstShowGamePlay(); }, false}},
            {"step claimed", {[&] { return db_->GetUnlockedLeaderboard(1); }, false}},
            {"furniture keys", {[&] { return db_->GetFurnitureKeys(); }, 0}},
            {"rooms open", {[&] { return db_->GetUnlockedFurnitureRoomId(); }, 1}},
            {"current room", {[&] { return db_->GetCurrentFurnitureRoomId(); }, 1}},
            {"room items", {[&] { return db_->GetAmountItemsFurnitureRoom(1); }, 0}},
            {"room variant", {[&] { return db_->GetChoosedFurnitureItemId(1, 2); }, 0}},
            {"furniture guide", {[&] { return db_->GetGuideFurniture(); }, 0}},
            {"resume ads", {[&] { return db_->GetCanShowResume(); }, false}},
            {"ladder index", {[&] { return db_->GetLeaderboardUserIndex(); }, -1}},
        };
    for (const auto& [name, row] : table) EXPECT_EQ(row.first(), row.second) << name;
    // Checked after the whole table, so a single getter that stores its fallback is enough to fail
    // it.
    EXPECT_TRUE(Store().List().empty()) << "reading must not write defaults";
}

// Each setter lands under its exact key, with its encoding, and its getter reads it back.
TEST_F(DataBaseManagerTest, SettersWriteTheirKeysAndEncodings) {
    // One setter call with the entry it must leave. The keys are spelled out instead of taken from
    // CONFIG, so a changed constant fails here; with a changed key, values that players have
    // already saved would no longer be found.
    struct Row {
        std::function<void()> set;
        std::string key;
        PreferenceStore::Value stored;
        std::function<bool()> readBack;
    };
    // Used in two ways below: as the stored text of the open day, and as the tail of the key that
    // marks a day's bonus as shown.
    const Date march5{5, 3, 2025};
    const std::vector<Row> rows = {
        {[&] { db_->SetMoney(1234); }, "PLAYER_MONEY_PELLAVINEHC1", 1234,
         [&] { return db_->GetMoney() == 1234; }},
        {[&] { db_->SetSoundStatus(0); }, "SOUND_PELLAVINEHC1", 0,
         [&] { return db_->GetSoundStatus() == 0; }},
        {[&] { db_->SetMusicStatus(0); }, "MUSIC_PELLAVINEHC1", 0,
         [&] { return db_->GetMusicStatus() == 0; }},
        {[&] { db_->SetAmountSavedArchives(4); }, "AMOUNT_SAVED_ARCHIVES_PELLAVINEHC1", 4,
         [&] { return db_->GetAmountSavedArchives() == 4; }},
        {[&] { db_->SetGalleryId(9); }, "GALLERY_ID_PELLAVINEHC1", 9,
         [&] { return db_->GetGalleryId() == 9; }},
        {[&] { db_->SetDailyBonusReceived(3); }, "DAILYBONUS_RECEIVED_PELLAVINEHC1_3", 1,
         [&] { return db_->GetDailyBonusReceived(3) && !db_->GetDailyBonusReceived(4); }},
        {[&] { db_->SetOpenDay(6); }, "OPEN_DAY_PELLAVINEHC1", 6,
         [&] { return db_->GetOpenDay() == 6; }},
        {[&] { db_->SetCurrentOpenDay(march5); }, "OPEN_DAY_PELLAVINEHC1_DATE",
         std::string("5_3_2025"), [&] { return db_->GetCurrentOpenDay() == "5_3_2025"; }},
        {[&] { db_->SetUserRank(5000); }, "USER_RANK_PELLAVINEHC1", 5000,
         [&] { return db_->GetUserRank() == 5000; }},
        {[&] { db_->SetUserHeart(40); }, "USER_HEART_PELLAVINEHC1", 40,
         [&] { return db_->GetUserHeart() == 40; }},
        {[&] { db_->SetAvatarId(8); }, "AVATAR_ID_PELLAVINEHC1", 8,
         [&] { return db_->GetAvatarId() == 8; }},
        {[&] { db_->SetDisplayName("Mira \xF0\x9F\x92\x96"); }, "DISPLAY_NAME_PELLAVINEHC1",
         std::string("Mira \xF0\x9F\x92\x96"),
         [&] { return db_->GetDisplayName() == "Mira \xF0\x9F\x92\x96"; }},
        {[&] { db_->SetRateViewStatus(true); }, "CHECK_RATE_VIEW_PELLAVINEHC1", 1,
         [&] { return db_->GetRateViewStatus(); }},
        {[&] { db_->SetItemUnlock(",08_Shirt/Tee01"); }, "ITEM_UNLOCK_DOLL_HC1",
         std::string(",08_Shirt/Tee01"), [&] { return db_->GetItemUnlock() == ",08_Shirt/Tee01"; }},
        {[&] { db_->SetItemCharacter("01_Pose/00,default"); }, "ITEM_CHARACTER",
         std::string("01_Pose/00,default"),
         [&] { return db_->GetItemCharacter() == "01_Pose/00,default"; }},
        {[&] { db_->SetUnlockedItemUI("08_Shirt_shirt5"); }, "UNLOCKED_ITEM_UI08_Shirt_shirt5", 1,
         [&] { return db_->GetUnlockedItemUI("08_Shirt_shirt5"); }},
        {[&] { db_->SetArchivesFullItem(7, "a,b"); }, "ARCHIVES_FULL_ITEM_PELLAVINEHC1_7",
         std::string("a,b"), [&] { return db_->GetArchivesFullItem(7) == "a,b"; }},
        {[&] { db_->SetAmountShuffleCharacter(0); }, "SHUFFLE_CHARACTER_PELLAVINEHC1", 0,
         [&] { return db_->GetAmountShuffleCharacter() == 0; }},
        {[&] { db_->SetUnlockedPose(3); }, "UNLOCKED_POSE_PELLAVINEHC1_3", 1,
         [&] { return db_->GetUnlockedPose(3); }},
        {[&] { db_->SetAmountCharacterCreated(2); }, "NUMBER_CHARACTER_CREATEDHC1", 2,
         [&] { return db_->GetAmountCharacterCreated() == 2; }},
        {[&] { db_->SetAmountClickTab(11); }, "NUMBER_CLICK_TABHC1", 11,
         [&] { return db_->GetAmountClickTab() == 11; }},
        {[&] { db_->SetAmountStartCreateDoll(5); }, "NUMBER_START_PLAYHC1", 5,
         [&] { return db_->GetAmountStartCreateDoll() == 5; }},
        {[&] { db_->SetFisnishTabHead(); }, "STATUS_FISH_HEADHC1", 1,
         [&] { return db_->GetFisnishTabHead(); }},
        {[&] { db_->SetFisnishTabBody(); }, "STATUS_FISH_BODYHC1", 1,
         [&] { return db_->GetFisnishTabBody(); }},
        {[&] { db_->SetFisnishTabLimb(); }, "STATUS_FISH_LIMBHC1", 1,
         [&] { return db_->GetFisnishTabLimb(); }},
        {[&] { db_->SetFisnishTabAcc(); }, "STATUS_FISH_ACCHC1", 1,
         [&] { return db_->GetFisnishTabAcc(); }},
        {[&] { db_->SetUnlockedBackground(12); }, "UNLOCKED_BACKGROUND_PELLAVINEHC1_12", 1,
         [&] { return db_->GetUnlockedBackground(12); }},
        {[&] { db_->SetTutId(2); }, "TUT_ID_PELLAVINEHC1", 2, [&] { return db_->GetTutId() == 2; }},
        {[&] { db_->SetCountCompletedProcess(3); }, "COUNT_COMPLETED_PROCEESS_PELLAVINEHC1", 3,
         [&] { return db_->GetCountCompletedProcess() == 3; }},
        // No separator between the prefix and the date text.
        {[&] { db_->SetShowedDailyBosnus(march5); }, "SHOWED_DAILY_BONUS_PELLAVINEHC15_3_2025", 1,
         [&] {
             // The next day has a key of its own, so marking one day leaves the other unset.
             return db_->GetShowedDailyBosnus(march5) &&
                    !db_->GetShowedDailyBosnus(Date{6, 3, 2025});
         }},
        {[&] { db_->SetChoosedOutfitId(4); }, "CHOOSED_OUTFIT_ID_PELLAVINEHC1", 4,
         [&] { return db_->GetChoosedOutfitId() == 4; }},
        {[&] { db_->SetArchivesBackgroundId(4, 6); }, "ARCHIVES_BG_ID_PELLAVINEHC1_4", 6,
         [&] { return db_->GetArchivesBackgroundId(4) == 6; }},
        {[&] { db_->SetFirstShowGamePlay(); }, "FIRST_SHOW_GAMEPLAY_PELLAVINEHC1", 1,
         [&] { return db_->GetFirstShowGamePlay(); }},
        {[&] { db_->SetUnlockedLeaderboard(2); }, "UNLOCKED_LEADERBOARD_PELLAVINEHC1_2", 1,
         [&] { return db_->GetUnlockedLeaderboard(2); }},
        {[&] { db_->SetFurnitureKeys(3); }, "FURNITURE_KEYS_PELLAVINEHC1", 3,
         [&] { return db_->GetFurnitureKeys() == 3; }},
        {[&] { db_->SetUnlockedFurnitureRoomId(2); }, "UNLOCKED_FURNITURE_ROOM_ID_PELLAVINEHC1", 2,
         [&] { return db_->GetUnlockedFurnitureRoomId() == 2; }},
        {[&] { db_->SetCurrentFurnitureRoomId(3); }, "CURRENT_FURNITURE_ROOM_ID_PELLAVINEHC1", 3,
         [&] { return db_->GetCurrentFurnitureRoomId() == 3; }},
        {[&] { db_->SetAmountItemsFurnitureRoom(2, 7); }, "ITEMS_FURNITURE_ROOM_PELLAVINEHC1_2", 7,
         [&] { return db_->GetAmountItemsFurnitureRoom(2) == 7; }},
        // Room id first, then item id.
        {[&] { db_->SetChoosedFurnitureItemId(2, 11, 3); },
         "CHOOSED_FURNITURE_ITEM_ID_PELLAVINEHC1_2_11", 3,
         [&] {
             // Reading with the ids swapped looks up a key ending in _11_2, which was never
             // written, and gets 0. A mix-up of the two arguments would show here.
             return db_->GetChoosedFurnitureItemId(2, 11) == 3 &&
                    db_->GetChoosedFurnitureItemId(11, 2) == 0;
         }},
        {[&] { db_->SetGuideFurniture(4); }, "GUIDE_FURNITURE_PELLAVINEHC1", 4,
         [&] { return db_->GetGuideFurniture() == 4; }},
        {[&] { db_->SetCanShowResume(); }, "CAN_SHOW_RESUME_PELLAVINEHC1", 1,
         [&] { return db_->GetCanShowResume(); }},
    };
    // The rows share one store and run in order. The heart row writes 40, below the first step at
    // 100, so it unlocks no ladder item that could disturb other rows.
    for (const Row& row : rows) {
        row.set();
        // Looked up by key first, because a getter could give the right answer from its fallback
        // even if the setter wrote elsewhere.
        ASSERT_TRUE(Store().HasKey(row.key)) << row.key;
        // The type held by the expected value picks the read: flags are stored as the integer 1,
        // dates and lists as text.
        if (const int32_t* i = std::get_if<int32_t>(&row.stored)) {
            // No row stores -999, so a missing entry cannot pass for a stored one.
            EXPECT_EQ(Store().GetInt(row.key, -999), *i) << row.key;
        } else {
            EXPECT_EQ(Store().GetString(row.key, "?"), std::get<std::string>(row.stored))
                << row.key;
        }
        EXPECT_TRUE(row.readBack()) << row.key;
    }
    // Values reach the file, not only the mirror.
    PreferenceStore::SetDefault(nullptr);
    // A second open has nothing but the file to read from, so a value that was kept in memory
    // alone would be missing.
    auto reopened = PreferenceStore::Open(dir_ / "p.db");
    for (const Row& row : rows) EXPECT_TRUE(reopened->HasKey(row.key)) << row.key;
}

TEST_F(DataBaseManagerTest, GettersReadTheStoreAfresh) {
    EXPECT_EQ(db_->GetMoney(), 0);
    // The first read must not be remembered: a manager that kept the 0 would miss this write.
    Store().SetInt(CONFIG::KEY_MONEY, 77);  // written behind the manager's back
    EXPECT_EQ(db_->GetMoney(), 77);
    Store().SetString(CONFIG::KEY_DISPLAY_NAME, "Lia");
    EXPECT_EQ(db_->GetDisplayName(), "Lia");
}

TEST_F(DataBaseManagerTest, UpRankMovesDownByTheDrawAndNeverBelowOne) {
    // The new rank is the old one minus the draw, but at least 1: 220000 - 4999 = 215001, while
    // 3000 - 4500 = -1500 ends at 1.
    struct Case {
        int32_t rank, min, max, draw, expected;
        bool draws;
    };
    const Case cases[] = {
        {220000, 4000, 5000, 4000, 216000, true},
        {220000, 4000, 5000, 4999, 215001, true},
        {3000, 4000, 5000, 4500, 1, true},  // a win at rank 3000
        {4001, 4000, 5000, 4000, 1, true},  // exactly 1 is stored as 1
        {4002, 4000, 5000, 4000, 2, true},
        {1, 4000, 5000, 4000, 1, false},  // at the top: no draw at all
    };
    for (const Case& c : cases) {
        db_->SetUserRank(c.rank);
        int draws = 0;
        // Replaces the random source with a fixed draw and checks the limits it is given; the
        // upper one is exclusive, so 4999 is the largest draw from 4000 to 5000.
        db_->SetRandomRange([&](int32_t lo, int32_t hiExclusive) {
            ++draws;
            EXPECT_EQ(lo, c.min);
            EXPECT_EQ(hiExclusive, c.max);
            return c.draw;
        });
        // At rank 1 there is nowhere left to climb, so the source must not be called at all.
        db_->UpRank(c.min, c.max);
        EXPECT_EQ(db_->GetUserRank(), c.expected) << "from " << c.rank;
        EXPECT_EQ(draws, c.draws ? 1 : 0) << "from " << c.rank;
    }
    // The real draw stays within min .. max - 1.
    db_->SetRandomRange(nullptr);
    for (int i = 0; i < 200; ++i) {
        db_->SetUserRank(100000);
        db_->UpRank(1000, 2000);
        // The largest draw is 1999, which gives 98001; the smallest is 1000, which gives 99000.
        EXPECT_GE(db_->GetUserRank(), 100000 - 1999);
        EXPECT_LE(db_->GetUserRank(), 100000 - 1000);
    }
    // A rank set or stored below 1 reads as 1.
    db_->SetUserRank(-5);
    EXPECT_EQ(db_->GetUserRank(), 1);
    Store().SetInt(CONFIG::KEY_USER_RANK, 0);
    EXPECT_EQ(db_->GetUserRank(), 1);
}

// The result is the position of the last step whose hearts are reached, counted from 0, or -1
// below the first step. With 299 hearts it is 0, with 300 it is 1.
TEST_F(DataBaseManagerTest, LeaderboardIndexCountsAStepReachedAtExactlyItsHearts) {
    const std::pair<int32_t, int32_t> cases[] = {{0, -1},  {99, -1},  {100, 0},  {299, 0},
                                                 {300, 1}, {4999, 1}, {5000, 2}, {1000000, 2}};
    for (auto [hearts, index] : cases) {
        // Written straight to the store, so only the lookup is tested and no step is unlocked on
        // the way.
        Store().SetInt(CONFIG::KEY_USR_HEART, hearts);
        EXPECT_EQ(db_->GetLeaderboardUserIndex(), index) << hearts << " hearts";
    }
    // With no steps there is nothing to reach, so even the 1000000 hearts left by the last case
    // give -1.
    db_->lstLeaderboard.clear();
    EXPECT_EQ(db_->GetLeaderboardUserIndex(), -1);
}

TEST_F(DataBaseManagerTest, HeartsPastTwoStepsUnlockBothAndNothingRelocks) {
    // One heart short of the first step, which shows that the limit itself is needed.
    db_->SetUserHeart(99);
    EXPECT_FALSE(db_->GetUnlockedItemUI("02_Hair_A"));

    // Unlocking has to cover all steps up to the one reached. Handling just the newest would leave
    // out the first step's two items after a jump from 99 to 300.
    db_->SetUserHeart(300);  // passes steps 1 and 2 at once
    EXPECT_TRUE(db_->GetUnlockedItemUI("02_Hair_A"));
    EXPECT_TRUE(db_->GetUnlockedItemUI("08_Shirt_A"));
    EXPECT_TRUE(db_->GetUnlockedItemUI("07_Dress_B"));
    EXPECT_FALSE(db_->GetUnlockedItemUI("17_Back_C"));
    // Stored under the item key with no separator.
    EXPECT_EQ(Store().GetInt("UNLOCKED_ITEM_UI07_Dress_B", 0), 1);

    db_->SetUserHeart(0);
    // Losing hearts takes no item away, so the flag set at 300 outlives the fall to 0.
    EXPECT_TRUE(db_->GetUnlockedItemUI("07_Dress_B")) << "flags are never cleared";
}

TEST_F(DataBaseManagerTest, FirstFrameUnlocksStepsAlreadyReached) {
    // Going around SetUserHeart leaves the step reached but its items locked, a state that only
    // the first frame can put right.
    Store().SetInt(CONFIG::KEY_USR_HEART, 150);  // e.g. a table that gained a cheaper step
    EXPECT_FALSE(db_->GetUnlockedItemUI("08_Shirt_A"));
    Frame();
    EXPECT_TRUE(db_->GetUnlockedItemUI("08_Shirt_A"));
    // 150 hearts lie between the steps at 100 and 300, so the second step stays locked.
    EXPECT_FALSE(db_->GetUnlockedItemUI("07_Dress_B"));
}

// Each call adds one id to the end of the stored text. The separator goes between ids only, so the
// first one stands alone as "4".
TEST_F(DataBaseManagerTest, DeletedArchiveIdsAreAnUnderscoreList) {
    EXPECT_TRUE(db_->GetDeleteArchivesIds().empty());
    db_->SetDeleteArchivesId(4);
    EXPECT_EQ(Store().GetString(CONFIG::KEY_DELETE_ARCHIVES_ID, ""), "4");
    db_->SetDeleteArchivesId(9);
    EXPECT_EQ(Store().GetString(CONFIG::KEY_DELETE_ARCHIVES_ID, ""), "4_9");
    EXPECT_EQ(db_->GetDeleteArchivesIds(), (std::vector<int32_t>{4, 9}));

    // A damaged list keeps its good ids and says what it dropped.
    LogCapture log;
    // Split at the underscores this gives 4, an empty piece, x, 12 and a number too large for 32
    // bits. The three bad pieces are dropped with one warning each.
    Store().SetString(CONFIG::KEY_DELETE_ARCHIVES_ID, "4__x_12_99999999999");
    EXPECT_EQ(db_->GetDeleteArchivesIds(), (std::vector<int32_t>{4, 12}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "deleted archive ids"), 3);
}

// The manager stores the text as it is given and adds no separator itself. Starting from an empty
// list, the first append therefore leaves a comma in front, and code that splits the list meets an
// empty first piece.
TEST_F(DataBaseManagerTest, UnlockListBuiltByAppendingStartsWithAComma) {
    // The catalog adds an item as current text + "," + skin name.
    db_->SetItemUnlock(db_->GetItemUnlock() + "," + "08_Shirt/Tee01");
    EXPECT_EQ(db_->GetItemUnlock(), ",08_Shirt/Tee01");
    db_->SetItemUnlock(db_->GetItemUnlock() + "," + "02_Hair/BobCut01");
    EXPECT_EQ(db_->GetItemUnlock(), ",08_Shirt/Tee01,02_Hair/BobCut01");
}

TEST(DateText, IsDayMonthYearWithoutPadding) {
    EXPECT_EQ(DataBaseManager::ConvertDateTimeToSring(Date{5, 3, 2025}), "5_3_2025");
    EXPECT_EQ(DataBaseManager::ConvertDateTimeToSring(Date{31, 12, 2024}), "31_12_2024");
    // Reading gives an optional, so text that is no date can be told apart from a real one.
    auto d = DataBaseManager::ConvertStringToDateTime("5_3_2025");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, (Date{5, 3, 2025}));
    // 2024 is a leap year, so 29 February exists; the same day in 2025 is among the refused texts
    // below.
    EXPECT_EQ(DataBaseManager::ConvertStringToDateTime("29_2_2024"), (Date{29, 2, 2024}));
    // Read once and kept, so a change of day between two calls cannot break the round trip.
    Date today = Date::TodayUtc();
    EXPECT_EQ(
        DataBaseManager::ConvertStringToDateTime(DataBaseManager::ConvertDateTimeToSring(today)),
        today);
}

// The whole text must be three plain numbers joined by underscores. Missing, extra or empty parts,
// signs, spaces and a trailing newline are refused, and so are numbers that form no calendar date,
// such as month 13, day 0, year 0 or a day too large for an integer.
TEST(DateText, MalformedTextGivesNoDate) {
    for (const char* bad : {"", "5_3", "5_3_2025_1", "a_b_c", "5__2025", " 5_3_2025", "5_3_2025 ",
                            "+5_3_2025", "0_3_2025", "32_1_2025", "29_2_2025", "1_13_2025",
                            "1_0_2025", "1_1_0", "99999999999_1_2025", "5_3_2025\n", "_3_2025"}) {
        EXPECT_FALSE(DataBaseManager::ConvertStringToDateTime(bad).has_value())
            << '"' << bad << '"';
    }
}

// The result is exactly -1, 0 or 1. 1 April comes after 30 March because the month decides before
// the day, and 2 March comes before 10 March because days compare as numbers; as text, "10" would
// sort ahead of "2".
TEST(DateText, ComparesYearThenMonthThenDay) {
    const struct {
        Date a, b;
        int expected;
    } cases[] = {
        {{31, 12, 2024}, {1, 1, 2025}, -1}, {{1, 1, 2025}, {31, 12, 2024}, 1},
        {{5, 3, 2025}, {5, 3, 2025}, 0},    {{1, 4, 2025}, {30, 3, 2025}, 1},
        {{2, 3, 2025}, {10, 3, 2025}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataBaseManager::CompareDateTime(c.a, c.b), c.expected)
            << DataBaseManager::ConvertDateTimeToSring(c.a) << " vs "
            << DataBaseManager::ConvertDateTimeToSring(c.b);
    }
}

// A hand-edited store: counts below 0 show as 0, counts past 32 bits as the largest one, and
// adding to a huge count stops at the top instead of wrapping to a negative number.
TEST(DataBaseManagerCounts, HandEditedCountsReadSaneAndAddingNeverOverflows) {
    struct Case {
        const char* stored;  // SQL literal written by hand into the file
        // What the getters give back once the stored number is brought into the range 0 to
        // INT32_MAX.
        int32_t shown;
        int32_t add;
        // Adding starts from the shown value, not the stored one: -5 counts as 0, so adding 500
        // gives 500 and not 495. The sum is held to the same range, so 300 - 1000 ends at 0 and
        // 2147483600 + 500 at INT32_MAX.
        int32_t afterAdd;
    };
    const Case cases[] = {
        {"-5", 0, 500, 500},
        {"-2147483648", 0, 20, 20},
        {"-9000000000", 0, 1, 1},
        {"2147483600", 2147483600, 500, INT32_MAX},
        {"3000000000", INT32_MAX, 100, INT32_MAX},
        {"300", 300, -1000, 0},
        {"777", 777, 100, 877},
    };
    // Money, hearts and furniture keys follow the same rules, so every case is written under all
    // three keys.
    const char* keys[] = {CONFIG::KEY_MONEY, CONFIG::KEY_USR_HEART, CONFIG::KEY_FURNITURE_KEYS};
    for (const Case& c : cases) {
        // A new directory for each case, so the inserts below do not meet rows left by the one
        // before.
        TempDir dir;
        PreferenceStore::Open(dir / "p.db")->SetInt("SEED", 1);  // makes a real store file
        {
            // Raw SQL is used because some cases, such as 3000000000, do not fit the 32-bit
            // integers that the manager works with.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open((dir / "p.db").c_str(), &raw), SQLITE_OK);
            for (const char* key : keys) {
                // The number stands without quotes, so SQLite reads it as an integer literal and
                // not as text.
                const std::string sql =
                    std::string("INSERT INTO prefs VALUES ('") + key + "', " + c.stored + ")";
                ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_close(raw);
        }
        // Opened only after the rows are in the file, so the store sees the edited values from the
        // start.
        PreferenceStore::SetDefault(PreferenceStore::Open(dir / "p.db"));
        {
            // The inner scope ends the engine, and the manager with it, before the default store
            // is taken away below.
            eng::ManualClock clock;
            eng::Engine engine{&clock};
            auto* db = engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
            db->lstLeaderboard = TestLadder();
            EXPECT_EQ(db->GetMoney(), c.shown) << c.stored;
            EXPECT_EQ(db->GetUserHeart(), c.shown) << c.stored;
            EXPECT_EQ(db->GetFurnitureKeys(), c.shown) << c.stored;
            // The ladder works on the shown hearts too: 3000000000 reads as INT32_MAX and lands on
            // the last step, while a negative number reads as 0 and lands on none.
            EXPECT_EQ(db->GetLeaderboardUserIndex(), c.shown >= 5000  ? 2
                                                     : c.shown >= 300 ? 1
                                                     : c.shown >= 100 ? 0
                                                                      : -1)
                << c.stored;
            // The add calls return the new count after limiting it, so a caller can show it
            // without reading again.
            EXPECT_EQ(db->AddMoney(c.add), c.afterAdd) << c.stored;
            EXPECT_EQ(db->AddUserHeart(c.add), c.afterAdd) << c.stored;
            EXPECT_EQ(db->AddFurnitureKeys(c.add), c.afterAdd) << c.stored;
            // The limited number must also be what is stored, or the next read would start from a
            // different count than the one returned.
            EXPECT_EQ(PreferenceStore::Default().GetInt(CONFIG::KEY_MONEY, -1), c.afterAdd);
            // Reaching a step through AddUserHeart unlocks its items like SetUserHeart does.
            EXPECT_EQ(db->GetUnlockedItemUI("02_Hair_A"), c.afterAdd >= 100) << c.stored;
        }
        // Lets go of this case's store before its directory is removed at the end of the loop
        // body.
        PreferenceStore::SetDefault(nullptr);
    }
}
