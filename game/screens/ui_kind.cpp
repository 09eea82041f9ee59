#include "game/screens/ui_kind.h"

namespace {

// Order follows UIKind.
constexpr UIKindInfo kKinds[kUIKindCount] = {
    {"homeScr", "HomeScreen", UIGroup::Screen, true, "Screens/HomeScreen"},
    {"gameScr", "GameScreen", UIGroup::Screen, false, "Screens/GameScreen"},
    {"settingsPop", "SettingsPopupController", UIGroup::Popup, true, "Popups/SettingsPopup"},
    {"bgSelectionScr", "BGSelectionScreen", UIGroup::Screen, false, "Screens/BGSelectionScreen"},
    {"archivesScr", "ArchivesScreen", UIGroup::Screen, true, "Screens/ArchivesScreen"},
    {"pkScr", "PKScreen", UIGroup::Screen, false, "Screens/PKScreen"},
    {"randThemeScr", "RandomThemeScreen", UIGroup::Screen, true, "Screens/RandomThemeScreen"},
    {"hintPop", "HintPopup", UIGroup::Popup, true, "Popups/HintPopup"},
    {"dailyPop", "DailyBonusPopupController", UIGroup::Popup, true, "Popups/DailyBonusPopup"},
    {"leaderboardPop", "RankingPopupController", UIGroup::Popup, true, "Popups/RankingPopup"},
    {"pkCompletedScr", "PKCompletedScreen", UIGroup::Screen, true, "Screens/PKCompletedScreen"},
    {"scoringScr", "ScoringScreen", UIGroup::Screen, false, "Screens/ScoringScreen"},
    {"avatarsPop", "AvatarsPopup", UIGroup::Popup, true, "Popups/AvatarsPopup"},
    {"confirmPop", "ConfirmPopup", UIGroup::Popup, true, "Popups/ConfirmPopup"},
    {"rateView", "RateView", UIGroup::Popup, true, "Popups/RateView"},
    {"buyItemPop", "BuyItemPopup", UIGroup::Popup, true, "Popups/BuyItemPopup"},
    {"dropGiftPop", "GiftDropPopup", UIGroup::Popup, true, "Popups/GiftDropPopup"},
    {"leaderboardScr", "LeaderboardProgress", UIGroup::Screen, true, "Screens/LeaderboardProgress"},
    {"furnitureScr", "FurnitureScreen", UIGroup::Screen, true, "Screens/FurnitureScreen"},
    {"insideRoomScr", "InsideRoomScreen", UIGroup::Screen, true, "Screens/InsideRoomScreen"},
    {"insideRoom", "InsideRoom", UIGroup::FurnitureRoom, true, "Rooms/InsideRoom"},
    {"insideRoomPop", "InsideRoomPopup", UIGroup::Popup, true, "Popups/InsideRoomPopup"},
    {"opponent", "CharacterController", UIGroup::Asset, true, "Assets/Opponent"},
};

}  // namespace

const UIKindInfo& KindInfo(UIKind kind) {
    return kKinds[static_cast<int>(kind)];
}

eng::Component* UIKindRegistry::Find(UIKind kind, eng::SceneObject& root) const {
    const Entry& e = entries_[static_cast<int>(kind)];
    return e.find ? e.find(root) : nullptr;
}

void UIKindRegistry::Show(UIKind kind, eng::Component& c, const UISpawnArgs& args) const {
    const Entry& e = entries_[static_cast<int>(kind)];
    if (e.show) {
        e.show(c, args);
    } else if (eng::SceneObject* o = c.Owner()) {
        o->SetActive(true);
    }
}
