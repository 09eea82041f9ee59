#pragma once
// The single gateway to the player's saved state. Every getter reads the preference store
// afresh (plat::PreferenceStore::Default()), every setter writes through at once.
//
//   DataBaseManager::Instance()->SetMoney(DataBaseManager::Instance()->GetMoney() + 500);
//
// Counts the player earns (money, hearts, furniture keys) read as 0 when the store holds a
// negative number (a hand-edited file), and the Add* helpers stop at the 32-bit top instead of
// wrapping round to a negative count.
//
// The ladder `lstLeaderboard` is authored data read from the data folder when the manager
// wakes; reaching a step unlocks its items (CheckUnlockedLeaderboard, at the first frame and
// after every SetUserHeart).
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/singleton.h"
#include "game/data/date.h"
#include "game/data/leaderboard_data.h"

namespace plat {
class PreferenceStore;
}

namespace pellavine {

class DataBaseManager : public QSingleton<DataBaseManager> {
  public:
    std::vector<LeaderboardData> lstLeaderboard;      // ascending by heart
    std::vector<int32_t> furnitureItems{12, 12, 12};  // unlockable items per room, by room id - 1

    void Awake() override;  // loads lstLeaderboard when nothing set it before
    void Start() override;  // CheckUnlockedLeaderboard

    // --- money, sound, counters ---
    int32_t GetMoney();  // never below 0
    void SetMoney(int32_t money);
    // Adds `delta` (negative spends) without passing INT32_MAX or going below 0; the new amount.
    int32_t AddMoney(int32_t delta);
    int32_t GetSoundStatus();  // 1 on (default), 0 off
    void SetSoundStatus(int32_t status);
    int32_t GetMusicStatus();
    void SetMusicStatus(int32_t status);
    int32_t GetAmountSavedArchives();  // highest archive id issued
    void SetAmountSavedArchives(int32_t amount);
    int32_t GetGalleryId();
    void SetGalleryId(int32_t id);

    // --- daily bonus and open days (day 1 to 7) ---
    bool GetDailyBonusReceived(int32_t day);
    void SetDailyBonusReceived(int32_t day);
    int32_t GetOpenDay();  // default 1
    void SetOpenDay(int32_t day);
    std::string GetCurrentOpenDay();  // date text of the last counted day, empty before any
    void SetCurrentOpenDay(const Date& date);
    bool GetShowedDailyBosnus(const Date& date);
    void SetShowedDailyBosnus(const Date& date);

    // --- rank and hearts ---
    int32_t GetUserRank();  // default 220000, never below 1
    void SetUserRank(int32_t _rank);
    // Lowers the rank number by a draw from minValue to maxValue - 1; rank 1 is the floor.
    void UpRank(int32_t minValue, int32_t maxValue);
    int32_t GetUserHeart();               // never below 0
    void SetUserHeart(int32_t heart);     // then CheckUnlockedLeaderboard
    int32_t AddUserHeart(int32_t delta);  // as AddMoney, then CheckUnlockedLeaderboard

    // --- profile ---
    int32_t GetAvatarId();  // 1-based, default 1
    void SetAvatarId(int32_t id);
    std::string GetDisplayName();  // default "You"
    void SetDisplayName(std::string_view _name);

    // --- archives ---
    std::vector<int32_t> GetDeleteArchivesIds();  // in the order deleted
    void SetDeleteArchivesId(int32_t id);         // appends
    std::string GetArchivesFullItem(int32_t id);
    void SetArchivesFullItem(int32_t id, std::string_view value);
    int32_t GetArchivesBackgroundId(int32_t archivesId);
    void SetArchivesBackgroundId(int32_t archivesId, int32_t value);
    int32_t GetChoosedOutfitId();  // -1 none
    void SetChoosedOutfitId(int32_t id);

    // --- rating ---
    bool GetRateViewStatus();
    void SetRateViewStatus(bool status);
    int32_t GetCountCompletedProcess();
    void SetCountCompletedProcess(int32_t amount);

    // --- items and outfits ---
    std::string GetItemUnlock();  // ",skin,skin": replaced whole by SetItemUnlock
    void SetItemUnlock(std::string_view _itemName);
    std::string GetItemCharacter();  // the home outfit string, empty = default outfit
    void SetItemCharacter(std::string_view _itemName);
    bool GetUnlockedItemUI(std::string_view itemName);  // by item key
    void SetUnlockedItemUI(std::string_view itemName);
    int32_t GetAmountShuffleCharacter();  // default 3
    void SetAmountShuffleCharacter(int32_t amount);
    bool GetUnlockedPose(int32_t id);
    void SetUnlockedPose(int32_t id);
    bool GetUnlockedBackground(int32_t id);
    void SetUnlockedBackground(int32_t id);

    // --- analytics counters and first-run flags ---
    int32_t GetAmountCharacterCreated();
    void SetAmountCharacterCreated(int32_t amount);
    int32_t GetAmountClickTab();
    void SetAmountClickTab(int32_t amount);
    int32_t GetAmountStartCreateDoll();
    void SetAmountStartCreateDoll(int32_t amount);
    bool GetFisnishTabHead();
    void SetFisnishTabHead();
    bool GetFisnishTabBody();
    void SetFisnishTabBody();
    bool GetFisnishTabLimb();
    void SetFisnishTabLimb();
    bool GetFisnishTabAcc();
    void SetFisnishTabAcc();
    int32_t GetTutId();
    void SetTutId(int32_t id);
    bool GetFirstShowGamePlay();
    void SetFirstShowGamePlay();
    bool GetCanShowResume();
    void SetCanShowResume();

    // --- leaderboard ---
    bool GetUnlockedLeaderboard(int32_t id);  // the step's coins were claimed
    void SetUnlockedLeaderboard(int32_t id);
    void CheckUnlockedLeaderboard();
    int32_t GetLeaderboardUserIndex();  // last step with heart <= hearts, or -1

    // --- furniture ---
    int32_t GetFurnitureKeys();  // never below 0
    void SetFurnitureKeys(int32_t value);
    int32_t AddFurnitureKeys(int32_t delta);  // as AddMoney
    int32_t GetUnlockedFurnitureRoomId();     // default 1
    void SetUnlockedFurnitureRoomId(int32_t value);
    int32_t GetCurrentFurnitureRoomId();  // default 1
    void SetCurrentFurnitureRoomId(int32_t value);
    int32_t GetAmountItemsFurnitureRoom(int32_t id);
    void SetAmountItemsFurnitureRoom(int32_t id, int32_t value);
    int32_t GetChoosedFurnitureItemId(int32_t roomId, int32_t itemId);
    void SetChoosedFurnitureItemId(int32_t roomId, int32_t itemId, int32_t value);
    int32_t GetGuideFurniture();
    void SetGuideFurniture(int32_t value);

    // --- date text: day_month_year, no zero padding (5_3_2025) ---
    static std::string ConvertDateTimeToSring(const Date& date);
    // Empty when the text is not three numbers that make a real date.
    static std::optional<Date> ConvertStringToDateTime(std::string_view value);
    // -1, 0 or 1 as a is before, equal to or after b (year, then month, then day).
    static int CompareDateTime(const Date& a, const Date& b);

    // Draws from [minInclusive, maxExclusive); tests replace it.
    void SetRandomRange(std::function<int32_t(int32_t, int32_t)> draw) { draw_ = std::move(draw); }

  private:
    plat::PreferenceStore& Store();
    int32_t Int(std::string_view key, int32_t def);
    int32_t Count(std::string_view key);  // an earned count: absent or negative reads as 0
    int32_t AddCount(std::string_view key, int32_t delta);
    void SetInt(std::string_view key, int32_t value);
    std::string Text(std::string_view key, std::string_view def);
    void SetText(std::string_view key, std::string_view value);
    int32_t Draw(int32_t minInclusive, int32_t maxExclusive);

    std::function<int32_t(int32_t, int32_t)> draw_;
    std::mt19937 rng_{std::random_device{}()};
};

}  // namespace pellavine
