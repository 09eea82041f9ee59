/*
 * Holds the names under which the game stores its values, next to reward amounts, catalog category
 * names and remote-configuration keys, all as compile-time constants. DataBaseManager turns the
 * store keys into reads and writes of the preference store, using some as they stand and others as
 * prefixes for an id, an item name or a date. The stored spelling is a contract with existing
 * saves: after a change to a string, values saved under the old one are no longer found and read
 * as their defaults.
 */
#pragma once
// The game's fixed keys and values. Store keys end in "_PELLAVINEHC1" (a few older ones in
// "HC1"); per-id keys are the prefix below followed by the decimal id.
#include <cstdint>

namespace pellavine {

// A trailing underscore belongs to the constant, since the Key helpers of DataBaseManager add
// none: day 3 of the daily bonus is stored under "DAILYBONUS_RECEIVED_PELLAVINEHC1_3".
struct CONFIG {
    // --- keys of the preference store ---
    static constexpr const char* KEY_MONEY = "PLAYER_MONEY_PELLAVINEHC1";
    // Sound and music both read as 1 while nothing is stored.
    static constexpr const char* KEY_SOUND = "SOUND_PELLAVINEHC1";
    static constexpr const char* KEY_MUSIC = "MUSIC_PELLAVINEHC1";
    static constexpr const char* KEY_AMOUNT_SAVED_ARCHIVES = "AMOUNT_SAVED_ARCHIVES_PELLAVINEHC1";
    static constexpr const char* KEY_GALLERY_ID = "GALLERY_ID_PELLAVINEHC1";
    static constexpr const char* KEY_DAILYBONUS_RECEIVED = "DAILYBONUS_RECEIVED_PELLAVINEHC1_";
    static constexpr const char* KEY_OPEN_DAY = "OPEN_DAY_PELLAVINEHC1";  // + "_DATE": date text
    // An unset rank reads as 220000, and a stored one below 1 reads as 1.
    static constexpr const char* KEY_USER_RANK = "USER_RANK_PELLAVINEHC1";
    static constexpr const char* KEY_USR_HEART = "USER_HEART_PELLAVINEHC1";
    static constexpr const char* KEY_AVATAR_ID = "AVATAR_ID_PELLAVINEHC1";
    static constexpr const char* KEY_DISPLAY_NAME = "DISPLAY_NAME_PELLAVINEHC1";
    // A single text of ids joined by underscores, such as "3_7", that grows at its end.
    static constexpr const char* KEY_DELETE_ARCHIVES_ID = "DELETE_ARCHIVES_ID_PELLAVINEHC1";
    static constexpr const char* KEY_CHECK_RATE_VIEW = "CHECK_RATE_VIEW_PELLAVINEHC1";
    static constexpr const char* KEY_ITEM_UNLOCK = "ITEM_UNLOCK_DOLL_HC1";
    static constexpr const char* KEY_ITEM_CHARACTER = "ITEM_CHARACTER";
    static constexpr const char* KEY_UNLOCKED_ITEM_UI = "UNLOCKED_ITEM_UI";  // + item key, no "_"
    static constexpr const char* KEY_ARCHIVES_FULL_ITEM = "ARCHIVES_FULL_ITEM_PELLAVINEHC1_";
    // Reads as 3 while unset; a stored 0 stays 0.
    static constexpr const char* KEY_SHUFFLE_CHARACTER = "SHUFFLE_CHARACTER_PELLAVINEHC1";
    static constexpr const char* KEY_UNLOCKED_POSE = "UNLOCKED_POSE_PELLAVINEHC1_";
    static constexpr const char* KEY_COUNT_CHARACTER = "NUMBER_CHARACTER_CREATEDHC1";
    static constexpr const char* KEY_COUNT_CLICK_TAB = "NUMBER_CLICK_TABHC1";
    static constexpr const char* KEY_COUNT_START_CREATE_DOLL = "NUMBER_START_PLAYHC1";
    // Four separate flags, one key each, that read as set only when the stored number is exactly
    // 1.
    static constexpr const char* KEY_FINISH_HEAD = "STATUS_FISH_HEADHC1";
    static constexpr const char* KEY_FINISH_BODY = "STATUS_FISH_BODYHC1";
    static constexpr const char* KEY_FINISH_LIMB = "STATUS_FISH_LIMBHC1";
    static constexpr const char* KEY_FINISH_ACC = "STATUS_FISH_ACCHC1";
    static constexpr const char* KEY_UNLOCKED_BACKGROUND = "UNLOCKED_BACKGROUND_PELLAVINEHC1_";
    static constexpr const char* KEY_TUT_ID = "TUT_ID_PELLAVINEHC1";
    static constexpr const char* KEY_COUNT_COMPLETED_PROCEESS =
        "COUNT_COMPLETED_PROCEESS_PELLAVINEHC1";
    // + date text, no "_"
    static constexpr const char* KEY_SHOWED_DAILY_BONUS = "SHOWED_DAILY_BONUS_PELLAVINEHC1";
    // Reads as -1 while unset, which keeps 0 distinct from no stored choice.
    static constexpr const char* KEY_CHOOSED_OUTFIT_ID = "CHOOSED_OUTFIT_ID_PELLAVINEHC1";
    // Takes the same archive id as KEY_ARCHIVES_FULL_ITEM: an archive's text and its background
    // are two entries tied together only by that id.
    static constexpr const char* KEY_ARCHIVES_BACKGROUND_ID = "ARCHIVES_BG_ID_PELLAVINEHC1_";
    static constexpr const char* KEY_FIRST_SHOW_GAMEPLAY = "FIRST_SHOW_GAMEPLAY_PELLAVINEHC1";
    // One flag per id, separate from the item flags that reached leaderboard steps set under
    // KEY_UNLOCKED_ITEM_UI.
    static constexpr const char* KEY_UNLOCKED_LEADERBOARD = "UNLOCKED_LEADERBOARD_PELLAVINEHC1_";
    static constexpr const char* KEY_FURNITURE_KEYS = "FURNITURE_KEYS_PELLAVINEHC1";
    // The unlocked room and the current room both read as 1 while unset.
    static constexpr const char* KEY_UNLOCKED_FURNITURE_ROOM_ID =
        "UNLOCKED_FURNITURE_ROOM_ID_PELLAVINEHC1";
    static constexpr const char* KEY_CURRENT_FURNITURE_ROOM_ID =
        "CURRENT_FURNITURE_ROOM_ID_PELLAVINEHC1";
    static constexpr const char* KEY_ITEMS_FURNITURE_ROOM = "ITEMS_FURNITURE_ROOM_PELLAVINEHC1_";
    // + room id + "_" + item id
    static constexpr const char* KEY_CHOOSED_FURNITURE_ITEM_ID =
        "CHOOSED_FURNITURE_ITEM_ID_PELLAVINEHC1_";
    static constexpr const char* KEY_GUIDE_FURNITURE = "GUIDE_FURNITURE_PELLAVINEHC1";
    static constexpr const char* KEY_CAN_SHOW_RESUME = "CAN_SHOW_RESUME_PELLAVINEHC1";

    // --- rewards and sizes ---
    static constexpr int32_t WIN_HEART_VALUE = 100;
    static constexpr int32_t LOSE_HEART_VALUE = 20;
    static constexpr int32_t WIN_MONEY_VALUE = 500;
    static constexpr int32_t LOSE_MONEY_VALUE = 250;
    static constexpr int32_t MAX_DAILYBONUS_DAY = 7;
    static constexpr int32_t AMOUNT_AVATAR = 8;  // avatar pictures 1 to 8

    // --- catalog categories ---
    static constexpr const char* TAB_HAIR_COLOR = "03_HairColor";
    static constexpr const char* TAB_SHIRT = "08_Shirt";
    static constexpr const char* TAB_PANT = "11_Pants";
    static constexpr const char* TAB_SKIN_COLOR = "18_SkinColor";
    static constexpr const char* TAB_HAIR_UP_COLOR = "19_HairUpColor";
    static constexpr const char* TAB_HAIR_DOWN_COLOR = "20_HairDownColor";
    static constexpr const char* DEFAULT_NAME = "default";  // the empty skin and item

    // --- remote configuration ---
    static constexpr const char* BACKGROUND_CONFIG_KEY = "bg_remote_config";
    static constexpr const char* Show_MREC = "show_mrec_admob";
};

}  // namespace pellavine
