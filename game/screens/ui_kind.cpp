/*
 * Holds the fixed table that describes each UIKind and carries out the per-engine steps that
 * UIKindRegistry::Register stored. KindInfo() answers from the table alone, registered or not, and
 * Register itself uses it for the default prefab reference. Find() and Show() use the registry's
 * entries instead: Find() gets the kind's component from a built instance, and Show() then takes
 * that component with the arguments. Table and entries are both indexed by the enum's number, so
 * the row order must match UIKind exactly.
 */
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

// Order follows UIKind. The release flags shape the flow: opening any popup destroys the other
// popups; home, archives, the theme draw, the result, the leaderboard, furniture and the rooms
// start from a clean screen layer; dressing, background selection, versus and scoring stack on
// the screens already loaded, so a battle keeps them together until the result releases them.
constexpr UIKindInfo kKinds[kUIKindCount] = {
    {"homeScr", "HomeScreen", UIGroup::Screen, true, "Screens/HomeScreen", BannerRefresh::None,
     false, false, WhenNotMade::ClearSlotAndGoOn},
    {"gameScr", "GameScreen", UIGroup::Screen, false, "Screens/GameScreen", BannerRefresh::None,
     true, false, WhenNotMade::ClearSlotAndGoOn},
    {"settingsPop", "SettingsPopupController", UIGroup::Popup, true, "Popups/SettingsPopup",
     BannerRefresh::ByMrecFlag, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"bgSelectionScr", "BGSelectionScreen", UIGroup::Screen, false, "Screens/BGSelectionScreen",
     BannerRefresh::None, true, false, WhenNotMade::ClearSlotAndGoOn},
    {"archivesScr", "ArchivesScreen", UIGroup::Screen, true, "Screens/ArchivesScreen",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"pkScr", "PKScreen", UIGroup::Screen, false, "Screens/PKScreen", BannerRefresh::None, false,
     false, WhenNotMade::ClearSlotAndGoOn},
    {"randThemeScr", "RandomThemeScreen", UIGroup::Screen, true, "Screens/RandomThemeScreen",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"hintPop", "HintPopup", UIGroup::Popup, true, "Popups/HintPopup", BannerRefresh::Reload, false,
     false, WhenNotMade::ClearSlotAndGoOn},
    {"dailyPop", "DailyBonusPopupController", UIGroup::Popup, true, "Popups/DailyBonusPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"leaderboardPop", "RankingPopupController", UIGroup::Popup, true, "Popups/RankingPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::KeepSlotAndGoOn},
    {"pkCompletedScr", "PKCompletedScreen", UIGroup::Screen, true, "Screens/PKCompletedScreen",
     BannerRefresh::None, false, true, WhenNotMade::ClearSlotAndGoOn},
    {"scoringScr", "ScoringScreen", UIGroup::Screen, false, "Screens/ScoringScreen",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"avatarsPop", "AvatarsPopup", UIGroup::Popup, true, "Popups/AvatarsPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::Stop},
    {"confirmPop", "ConfirmPopup", UIGroup::Popup, true, "Popups/ConfirmPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"rateView", "RateView", UIGroup::Popup, true, "Popups/RateView", BannerRefresh::Reload, false,
     false, WhenNotMade::ClearSlotAndGoOn},
    {"buyItemPop", "BuyItemPopup", UIGroup::Popup, true, "Popups/BuyItemPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"dropGiftPop", "GiftDropPopup", UIGroup::Popup, true, "Popups/GiftDropPopup",
     BannerRefresh::ByMrecFlag, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"leaderboardScr", "LeaderboardProgress", UIGroup::Screen, true, "Screens/LeaderboardProgress",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"furnitureScr", "FurnitureScreen", UIGroup::Screen, true, "Screens/FurnitureScreen",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"insideRoomScr", "InsideRoomScreen", UIGroup::Screen, true, "Screens/InsideRoomScreen",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"insideRoom", "InsideRoom", UIGroup::FurnitureRoom, true, "Rooms/InsideRoom",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"insideRoomPop", "InsideRoomPopup", UIGroup::Popup, true, "Popups/InsideRoomPopup",
     BannerRefresh::Reload, false, false, WhenNotMade::ClearSlotAndGoOn},
    {"opponent", "CharacterController", UIGroup::Asset, true, "Assets/Opponent",
     BannerRefresh::None, false, false, WhenNotMade::ClearSlotAndGoOn},
};

}  // namespace

// The enum value is the row number: HintPopup is 7 and reads the eighth row, "hintPop". There is
// no range check, so UIKind::Count must not be passed. A kind inserted in the middle of the enum
// needs its row at the same place; a row left out still compiles, but shifts those after it and
// leaves the last one zeroed, with null strings.
const UIKindInfo& KindInfo(UIKind kind) {
    return kKinds[static_cast<int>(kind)];
}

// Runs the finder that Register stored, which searches the instance's root and its children for
// the registered type. Null means either that the kind is not registered or that the instance has
// no such component, so callers must check it.
eng::Component* UIKindRegistry::Find(UIKind kind, eng::SceneObject& root) const {
    const Entry& e = entries_[static_cast<int>(kind)];
    return e.find ? e.find(root) : nullptr;
}

// The arguments must hold exactly the registered type, as std::any_cast does not convert: a kind
// registered with int but given a long logs a warning and its show step does not run. Kinds
// registered with NoArgs ignore what is passed.
void UIKindRegistry::Show(UIKind kind, eng::Component& c, const std::any& args) const {
    const Entry& e = entries_[static_cast<int>(kind)];
    if (e.show) {
        e.show(c, args);
    } else if (eng::SceneObject* o = c.Owner()) {
        // Reached when the kind has no show step; the arguments are unused, and the object
        // activated is the one that carries the component.
        o->SetActive(true);
    }
}

}  // namespace pellavine
