/*
 * Gives the game typed access to its saved progress: the getters and setters build a key from
 * CONFIG and go through Int, SetInt, Text or SetText to the default preference store. Money,
 * hearts and furniture keys are amounts that read as at least zero, and their Add calls saturate
 * instead of overflowing. Hearts also drive unlocks: the calls that write them run
 * CheckUnlockedLeaderboard, which walks the table filled in Awake, so Awake has to come before
 * Start.
 */
#include "game/data/data_base_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>

#include "engine/core/log.h"
#include "game/data/config.h"
#include "platform/preference_store.h"

namespace pellavine {

namespace {

// Joins prefix and decimal id with nothing between them, so a separator must be part of the
// prefix: "UNLOCKED_POSE_PELLAVINEHC1_" and 4 give "UNLOCKED_POSE_PELLAVINEHC1_4".
std::string Key(std::string_view prefix, int32_t id) {
    std::string k(prefix);
    k += std::to_string(id);
    return k;
}

std::string Key(std::string_view prefix, std::string_view suffix) {
    std::string k(prefix);
    k += suffix;
    return k;
}

// Strict: the whole text must be one number that fits int32. "12" is accepted, while "12a", " 12",
// "+12" and an overflowing value are refused. With trailing characters, out has already been
// written when false is returned, so use it only on true.
bool ParseInt(std::string_view text, int32_t* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void DataBaseManager::Awake() {
    // Claims the singleton slot unless an earlier instance holds it; the table below is loaded
    // either way.
    QSingleton::Awake();
    // A table put in place before waking is kept.
    if (lstLeaderboard.empty()) lstLeaderboard = LoadShippedLeaderboard();
}

// Catches up on steps the stored hearts already reach, for example when the table has changed
// since they were earned.
void DataBaseManager::Start() {
    CheckUnlockedLeaderboard();
}

plat::PreferenceStore& DataBaseManager::Store() {
    return plat::PreferenceStore::Default();
}

int32_t DataBaseManager::Int(std::string_view key, int32_t def) {
    return Store().GetInt(key, def);
}
void DataBaseManager::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}
// Reads an amount: a missing entry and a negative one both count as zero. The stored number itself
// stays as it is until the key is written.
int32_t DataBaseManager::Count(std::string_view key) {
    return std::max<int32_t>(0, Int(key, 0));
}
// Adds to the amount as Count sees it, then stores and returns the result held within 0 to
// INT32_MAX. Taking more than there is leaves zero and reports nothing, so a caller that charges a
// price has to check the balance first: 300 stored and a delta of -500 give 0.
int32_t DataBaseManager::AddCount(std::string_view key, int32_t delta) {
    // Summed in 64 bits, because an int32 sum near the limit would overflow before the clamp could
    // act.
    const int64_t sum = static_cast<int64_t>(Count(key)) + delta;
    const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    SetInt(key, value);
    return value;
}
std::string DataBaseManager::Text(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void DataBaseManager::SetText(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

// The range is half-open: Draw(5, 8) gives 5, 6 or 7. An empty or reversed range returns the lower
// bound and draws nothing.
int32_t DataBaseManager::Draw(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // A draw_ that is set replaces the generator, and its result is passed on as it is, so it must
    // keep to the same half-open range.
    if (draw_) return draw_(minInclusive, maxExclusive);
    // The distribution includes its upper bound, hence the minus one; the first test guarantees
    // the ordered bounds it requires.
    return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(rng_);
}

// --- money, sound, counters ---
int32_t DataBaseManager::GetMoney() {
    return Count(CONFIG::KEY_MONEY);
}
// Replaces the balance with the number as given; a negative one would read back as 0. For a gain
// or a price, AddMoney does the read, the clamp and the write together.
void DataBaseManager::SetMoney(int32_t money) {
    SetInt(CONFIG::KEY_MONEY, money);
}
int32_t DataBaseManager::AddMoney(int32_t delta) {
    return AddCount(CONFIG::KEY_MONEY, delta);
}
int32_t DataBaseManager::GetSoundStatus() {
    return Int(CONFIG::KEY_SOUND, 1);
}
void DataBaseManager::SetSoundStatus(int32_t status) {
    SetInt(CONFIG::KEY_SOUND, status);
}
int32_t DataBaseManager::GetMusicStatus() {
    return Int(CONFIG::KEY_MUSIC, 1);
}
void DataBaseManager::SetMusicStatus(int32_t status) {
    SetInt(CONFIG::KEY_MUSIC, status);
}
int32_t DataBaseManager::GetAmountSavedArchives() {
    return Int(CONFIG::KEY_AMOUNT_SAVED_ARCHIVES, 0);
}
void DataBaseManager::SetAmountSavedArchives(int32_t amount) {
    SetInt(CONFIG::KEY_AMOUNT_SAVED_ARCHIVES, amount);
}
int32_t DataBaseManager::GetGalleryId() {
    return Int(CONFIG::KEY_GALLERY_ID, 0);
}
void DataBaseManager::SetGalleryId(int32_t id) {
    SetInt(CONFIG::KEY_GALLERY_ID, id);
}

// --- daily bonus and open days ---
bool DataBaseManager::GetDailyBonusReceived(int32_t day) {
    // Only an exact 1 counts; a missing entry or another number reads as false. The other flag
    // getters here follow the same rule.
    return Int(Key(CONFIG::KEY_DAILYBONUS_RECEIVED, day), 0) == 1;
}
void DataBaseManager::SetDailyBonusReceived(int32_t day) {
    SetInt(Key(CONFIG::KEY_DAILYBONUS_RECEIVED, day), 1);
}
int32_t DataBaseManager::GetOpenDay() {
    return Int(CONFIG::KEY_OPEN_DAY, 1);
}
void DataBaseManager::SetOpenDay(int32_t day) {
    SetInt(CONFIG::KEY_OPEN_DAY, day);
}
// Empty until SetCurrentOpenDay has stored a date; ConvertStringToDateTime gives nullopt for that
// empty text.
std::string DataBaseManager::GetCurrentOpenDay() {
    return Text(Key(CONFIG::KEY_OPEN_DAY, "_DATE"), "");
}
void DataBaseManager::SetCurrentOpenDay(const Date& date) {
    SetText(Key(CONFIG::KEY_OPEN_DAY, "_DATE"), ConvertDateTimeToSring(date));
}
// The date is part of the key, so another day has its own unset flag and nothing needs resetting.
// Day 5 of month 3 uses the prefix followed by "5_3_" and the year.
bool DataBaseManager::GetShowedDailyBosnus(const Date& date) {
    return Int(Key(CONFIG::KEY_SHOWED_DAILY_BONUS, ConvertDateTimeToSring(date)), 0) == 1;
}
void DataBaseManager::SetShowedDailyBosnus(const Date& date) {
    SetInt(Key(CONFIG::KEY_SHOWED_DAILY_BONUS, ConvertDateTimeToSring(date)), 1);
}

// --- rank and hearts ---
int32_t DataBaseManager::GetUserRank() {
    return std::max<int32_t>(1, Int(CONFIG::KEY_USER_RANK, 220000));
}
void DataBaseManager::SetUserRank(int32_t _rank) {
    SetInt(CONFIG::KEY_USER_RANK, std::max<int32_t>(1, _rank));
}
// Moves the player toward rank 1 by a drawn number of places, maxValue itself excluded. From rank
// 100, UpRank(10, 20) stores 81 to 90; from rank 5 the same call would pass 1 and so stores 1.
void DataBaseManager::UpRank(int32_t minValue, int32_t maxValue) {
    int32_t r = GetUserRank();
    if (r < 2) {
        // Written even though the rank already reads as 1, which replaces a stored number below 1;
        // nothing is drawn.
        SetUserRank(1);
        return;
    }
    int64_t next = static_cast<int64_t>(r) - Draw(minValue, maxValue);
    // The upper limit matters only for a negative draw, which raises the number and could pass
    // INT32_MAX.
    SetUserRank(next > 1 ? static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX)) : 1);
}
int32_t DataBaseManager::GetUserHeart() {
    return Count(CONFIG::KEY_USR_HEART);
}
// The write comes first because the check reads the hearts back from the store. Lowering the
// hearts locks nothing again.
void DataBaseManager::SetUserHeart(int32_t heart) {
    SetInt(CONFIG::KEY_USR_HEART, heart);
    CheckUnlockedLeaderboard();
}
// Returns the new total after clamping, not the change.
int32_t DataBaseManager::AddUserHeart(int32_t delta) {
    const int32_t value = AddCount(CONFIG::KEY_USR_HEART, delta);
    CheckUnlockedLeaderboard();
    return value;
}

// --- profile ---
int32_t DataBaseManager::GetAvatarId() {
    return Int(CONFIG::KEY_AVATAR_ID, 1);
}
void DataBaseManager::SetAvatarId(int32_t id) {
    SetInt(CONFIG::KEY_AVATAR_ID, id);
}
std::string DataBaseManager::GetDisplayName() {
    return Text(CONFIG::KEY_DISPLAY_NAME, "You");
}
void DataBaseManager::SetDisplayName(std::string_view _name) {
    SetText(CONFIG::KEY_DISPLAY_NAME, _name);
}

// --- archives ---
std::vector<int32_t> DataBaseManager::GetDeleteArchivesIds() {
    std::vector<int32_t> ids;
    const std::string text = Text(CONFIG::KEY_DELETE_ARCHIVES_ID, "");
    if (text.empty()) return ids;
    size_t start = 0;
    // The <= lets an empty last part be seen: "3_" yields 3 and then a warning. The loop ends once
    // start is one past the size.
    while (start <= text.size()) {
        size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        int32_t id = 0;
        std::string_view part(text.data() + start, end - start);
        // A bad part costs only itself: "3_x_7" returns 3 and 7 with one warning. Order and
        // duplicates are kept.
        if (ParseInt(part, &id)) {
            ids.push_back(id);
        } else {
            eng::log::Warn("DataBaseManager: ignoring \"" + std::string(part) +
                           "\" in the deleted archive ids");
        }
        start = end + 1;
    }
    return ids;
}
// Appends without looking for the id, so the same id given twice is listed twice. With "3_7"
// stored, 9 makes "3_7_9"; the first id gets no leading underscore, since that would read back as
// an empty part.
void DataBaseManager::SetDeleteArchivesId(int32_t id) {
    const std::string text = Text(CONFIG::KEY_DELETE_ARCHIVES_ID, "");
    SetText(CONFIG::KEY_DELETE_ARCHIVES_ID,
            text.empty() ? std::to_string(id) : text + "_" + std::to_string(id));
}
// An id never written and one stored with empty text both come back empty.
std::string DataBaseManager::GetArchivesFullItem(int32_t id) {
    return Text(Key(CONFIG::KEY_ARCHIVES_FULL_ITEM, id), "");
}
void DataBaseManager::SetArchivesFullItem(int32_t id, std::string_view value) {
    SetText(Key(CONFIG::KEY_ARCHIVES_FULL_ITEM, id), value);
}
int32_t DataBaseManager::GetArchivesBackgroundId(int32_t archivesId) {
    return Int(Key(CONFIG::KEY_ARCHIVES_BACKGROUND_ID, archivesId), 0);
}
void DataBaseManager::SetArchivesBackgroundId(int32_t archivesId, int32_t value) {
    SetInt(Key(CONFIG::KEY_ARCHIVES_BACKGROUND_ID, archivesId), value);
}
// Without a stored choice this is -1, so 0 can still be told apart as an id.
int32_t DataBaseManager::GetChoosedOutfitId() {
    return Int(CONFIG::KEY_CHOOSED_OUTFIT_ID, -1);
}
void DataBaseManager::SetChoosedOutfitId(int32_t id) {
    SetInt(CONFIG::KEY_CHOOSED_OUTFIT_ID, id);
}

// --- rating ---
bool DataBaseManager::GetRateViewStatus() {
    return Int(CONFIG::KEY_CHECK_RATE_VIEW, 0) == 1;
}
void DataBaseManager::SetRateViewStatus(bool status) {
    SetInt(CONFIG::KEY_CHECK_RATE_VIEW, status ? 1 : 0);
}
int32_t DataBaseManager::GetCountCompletedProcess() {
    return Int(CONFIG::KEY_COUNT_COMPLETED_PROCEESS, 0);
}
void DataBaseManager::SetCountCompletedProcess(int32_t amount) {
    SetInt(CONFIG::KEY_COUNT_COMPLETED_PROCEESS, amount);
}

// --- items and outfits ---
std::string DataBaseManager::GetItemUnlock() {
    return Text(CONFIG::KEY_ITEM_UNLOCK, "");
}
void DataBaseManager::SetItemUnlock(std::string_view _itemName) {
    SetText(CONFIG::KEY_ITEM_UNLOCK, _itemName);
}
std::string DataBaseManager::GetItemCharacter() {
    return Text(CONFIG::KEY_ITEM_CHARACTER, "");
}
void DataBaseManager::SetItemCharacter(std::string_view _itemName) {
    SetText(CONFIG::KEY_ITEM_CHARACTER, _itemName);
}
bool DataBaseManager::GetUnlockedItemUI(std::string_view itemName) {
    return Int(Key(CONFIG::KEY_UNLOCKED_ITEM_UI, itemName), 0) == 1;
}
// CheckUnlockedLeaderboard calls this for the items of reached steps; setting the flag again
// changes nothing, which lets that check run repeatedly.
void DataBaseManager::SetUnlockedItemUI(std::string_view itemName) {
    SetInt(Key(CONFIG::KEY_UNLOCKED_ITEM_UI, itemName), 1);
}
// The 3 applies only while no amount is stored, so using up the shuffles and storing 0 does not
// bring them back.
int32_t DataBaseManager::GetAmountShuffleCharacter() {
    return Int(CONFIG::KEY_SHUFFLE_CHARACTER, 3);
}
void DataBaseManager::SetAmountShuffleCharacter(int32_t amount) {
    SetInt(CONFIG::KEY_SHUFFLE_CHARACTER, amount);
}
bool DataBaseManager::GetUnlockedPose(int32_t id) {
    return Int(Key(CONFIG::KEY_UNLOCKED_POSE, id), 0) == 1;
}
void DataBaseManager::SetUnlockedPose(int32_t id) {
    SetInt(Key(CONFIG::KEY_UNLOCKED_POSE, id), 1);
}
bool DataBaseManager::GetUnlockedBackground(int32_t id) {
    return Int(Key(CONFIG::KEY_UNLOCKED_BACKGROUND, id), 0) == 1;
}
void DataBaseManager::SetUnlockedBackground(int32_t id) {
    SetInt(Key(CONFIG::KEY_UNLOCKED_BACKGROUND, id), 1);
}

// --- analytics counters and first-run flags ---
int32_t DataBaseManager::GetAmountCharacterCreated() {
    return Int(CONFIG::KEY_COUNT_CHARACTER, 0);
}
void DataBaseManager::SetAmountCharacterCreated(int32_t amount) {
    SetInt(CONFIG::KEY_COUNT_CHARACTER, amount);
}
int32_t DataBaseManager::GetAmountClickTab() {
    return Int(CONFIG::KEY_COUNT_CLICK_TAB, 0);
}
void DataBaseManager::SetAmountClickTab(int32_t amount) {
    SetInt(CONFIG::KEY_COUNT_CLICK_TAB, amount);
}
int32_t DataBaseManager::GetAmountStartCreateDoll() {
    return Int(CONFIG::KEY_COUNT_START_CREATE_DOLL, 0);
}
void DataBaseManager::SetAmountStartCreateDoll(int32_t amount) {
    SetInt(CONFIG::KEY_COUNT_START_CREATE_DOLL, amount);
}
bool DataBaseManager::GetFisnishTabHead() {
    return Int(CONFIG::KEY_FINISH_HEAD, 0) == 1;
}
void DataBaseManager::SetFisnishTabHead() {
    SetInt(CONFIG::KEY_FINISH_HEAD, 1);
}
bool DataBaseManager::GetFisnishTabBody() {
    return Int(CONFIG::KEY_FINISH_BODY, 0) == 1;
}
void DataBaseManager::SetFisnishTabBody() {
    SetInt(CONFIG::KEY_FINISH_BODY, 1);
}
bool DataBaseManager::GetFisnishTabLimb() {
    return Int(CONFIG::KEY_FINISH_LIMB, 0) == 1;
}
void DataBaseManager::SetFisnishTabLimb() {
    SetInt(CONFIG::KEY_FINISH_LIMB, 1);
}
bool DataBaseManager::GetFisnishTabAcc() {
    return Int(CONFIG::KEY_FINISH_ACC, 0) == 1;
}
void DataBaseManager::SetFisnishTabAcc() {
    SetInt(CONFIG::KEY_FINISH_ACC, 1);
}
int32_t DataBaseManager::GetTutId() {
    return Int(CONFIG::KEY_TUT_ID, 0);
}
void DataBaseManager::SetTutId(int32_t id) {
    SetInt(CONFIG::KEY_TUT_ID, id);
}
bool DataBaseManager::GetFirstShowGamePlay() {
    return Int(CONFIG::KEY_FIRST_SHOW_GAMEPLAY, 0) == 1;
}
void DataBaseManager::SetFirstShowGamePlay() {
    SetInt(CONFIG::KEY_FIRST_SHOW_GAMEPLAY, 1);
}
bool DataBaseManager::GetCanShowResume() {
    return Int(CONFIG::KEY_CAN_SHOW_RESUME, 0) == 1;
}
void DataBaseManager::SetCanShowResume() {
    SetInt(CONFIG::KEY_CAN_SHOW_RESUME, 1);
}

// --- leaderboard ---
bool DataBaseManager::GetUnlockedLeaderboard(int32_t id) {
    return Int(Key(CONFIG::KEY_UNLOCKED_LEADERBOARD, id), 0) == 1;
}
// Kept apart from the item flags: CheckUnlockedLeaderboard unlocks a step's items but does not set
// this one.
void DataBaseManager::SetUnlockedLeaderboard(int32_t id) {
    SetInt(Key(CONFIG::KEY_UNLOCKED_LEADERBOARD, id), 1);
}
// Sets the item flags of the steps the player's hearts reach. The table must be sorted by rising
// heart value, because the loop stops at the first step out of reach: with steps at 100, 300 and
// 600, 350 hearts unlock the first two.
void DataBaseManager::CheckUnlockedLeaderboard() {
    const int32_t h = GetUserHeart();
    for (const LeaderboardData& step : lstLeaderboard) {
        if (h < step.heart) break;
        for (const std::string& key : step.items) SetUnlockedItemUI(key);
    }
}
// Index of the last step reached, or -1 when the first is still too high or the table is empty. It
// relies on the same sorting as CheckUnlockedLeaderboard and also counts an exact match as
// reached: 350 hearts against 100, 300 and 600 give 1.
int32_t DataBaseManager::GetLeaderboardUserIndex() {
    const int32_t h = GetUserHeart();
    int32_t index = -1;
    for (size_t i = 0; i < lstLeaderboard.size(); ++i) {
        if (lstLeaderboard[i].heart > h) break;
        index = static_cast<int32_t>(i);
    }
    return index;
}

// --- furniture ---
int32_t DataBaseManager::GetFurnitureKeys() {
    return Count(CONFIG::KEY_FURNITURE_KEYS);
}
void DataBaseManager::SetFurnitureKeys(int32_t value) {
    SetInt(CONFIG::KEY_FURNITURE_KEYS, value);
}
int32_t DataBaseManager::AddFurnitureKeys(int32_t delta) {
    return AddCount(CONFIG::KEY_FURNITURE_KEYS, delta);
}
int32_t DataBaseManager::GetUnlockedFurnitureRoomId() {
    return Int(CONFIG::KEY_UNLOCKED_FURNITURE_ROOM_ID, 1);
}
void DataBaseManager::SetUnlockedFurnitureRoomId(int32_t value) {
    SetInt(CONFIG::KEY_UNLOCKED_FURNITURE_ROOM_ID, value);
}
int32_t DataBaseManager::GetCurrentFurnitureRoomId() {
    return Int(CONFIG::KEY_CURRENT_FURNITURE_ROOM_ID, 1);
}
void DataBaseManager::SetCurrentFurnitureRoomId(int32_t value) {
    SetInt(CONFIG::KEY_CURRENT_FURNITURE_ROOM_ID, value);
}
int32_t DataBaseManager::GetAmountItemsFurnitureRoom(int32_t id) {
    return Int(Key(CONFIG::KEY_ITEMS_FURNITURE_ROOM, id), 0);
}
void DataBaseManager::SetAmountItemsFurnitureRoom(int32_t id, int32_t value) {
    SetInt(Key(CONFIG::KEY_ITEMS_FURNITURE_ROOM, id), value);
}
int32_t DataBaseManager::GetChoosedFurnitureItemId(int32_t roomId, int32_t itemId) {
    // Room 2, item 5 ends in "2_5". The underscore keeps room 1, item 23 apart from room 12, item
    // 3. The setter must build the key the same way.
    return Int(Key(Key(CONFIG::KEY_CHOOSED_FURNITURE_ITEM_ID, roomId) + "_", itemId), 0);
}
void DataBaseManager::SetChoosedFurnitureItemId(int32_t roomId, int32_t itemId, int32_t value) {
    SetInt(Key(Key(CONFIG::KEY_CHOOSED_FURNITURE_ITEM_ID, roomId) + "_", itemId), value);
}
int32_t DataBaseManager::GetGuideFurniture() {
    return Int(CONFIG::KEY_GUIDE_FURNITURE, 0);
}
void DataBaseManager::SetGuideFurniture(int32_t value) {
    SetInt(CONFIG::KEY_GUIDE_FURNITURE, value);
}

// --- date text ---
std::string DataBaseManager::ConvertDateTimeToSring(const Date& date) {
    // Day first, without leading zeros. This text is also part of the daily-bonus keys, so another
    // layout would lose the flags already stored, and ConvertStringToDateTime has to match it.
    return std::to_string(date.day) + "_" + std::to_string(date.month) + "_" +
           std::to_string(date.year);
}

// Reads the day, month and year back in that order. A missing part, a part that is not a plain
// number or a date that IsValid refuses gives nullopt.
std::optional<Date> DataBaseManager::ConvertStringToDateTime(std::string_view value) {
    int32_t parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part takes all that remains, so a surplus underscore ends up in it and fails to
        // parse: "5_3_1_2" is refused.
        size_t end = i < 2 ? value.find('_', start) : value.size();
        if (end == std::string_view::npos) return std::nullopt;
        if (!ParseInt(value.substr(start, end - start), &parts[i])) return std::nullopt;
        start = end + 1;
    }
    Date d{parts[0], parts[1], parts[2]};
    if (!d.IsValid()) return std::nullopt;
    return d;
}

int DataBaseManager::CompareDateTime(const Date& a, const Date& b) {
    // Year first, so that month and day decide only between equal years; the stored text starts
    // with the day and would not sort by calendar.
    auto key = [](const Date& d) { return std::tuple(d.year, d.month, d.day); };
    if (key(a) < key(b)) return -1;
    return key(a) == key(b) ? 0 : 1;
}

}  // namespace pellavine
