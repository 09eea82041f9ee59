#pragma once
// The hint popup of a battle's dressing: the theme's backdrop, a one-line description and the
// thumbnails of the items the theme favours. While it is open the opponent's doll is made ready
// for the battle; its start button closes it and the player's doll makes its entrance.
//
//   UIManager::Instance()->SpawnHintPopup(themeId);   // 0.35 s after the dress-up screen shows
//
// A theme that the remote background configuration replaces shows "ReplaceBg/HintBG/<id>",
// the entry's description and the entry's items (unused slots hidden); a built-in theme shows
// "HintBG/<id>", Descriptions[id - 1] and its first favoured items.
#include <array>
#include <string>
#include <vector>

#include "game/screens/base_popup_controller.h"  // also the component, image and text types

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace pellavine {

// One thumbnail slot.
class RecommendItem : public eng::Component {
  public:
    eng::Ref<eng::Image> icon;

    // Shows the packaged thumbnail "Thumbnails/<itemName>" (an item key) and the slot; a missing
    // thumbnail leaves the icon empty.
    void Init(const std::string& itemName);
};

class HintPopup : public BasePopupController {
  public:
    static constexpr int kThemes = 10;
    static constexpr float kOpponentDelay = 0.3f;  // real seconds after the popup shows
    static constexpr int kSlots = 6;               // each built-in list holds 7 items

    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Button> startBtn;
    eng::Ref<eng::Text> description;
    std::vector<eng::Ref<RecommendItem>> items;
    // One line per built-in theme, entry t - 1 for theme t; the builder puts the game's own.
    std::array<std::string, kThemes> Descriptions = {
        "Friends gather for the best time of our lives!",
        "Summer is here, lets dress to impress.",
        "A cool spring wind breezes through you.",
        "The music is all that matters! Lets dance!",
        "Time to take the spotlight! You are a star!",
        "Dress up to suit the mature atmosphere.",
        "Romantic is the best word to describe this scenery.",
        "A healthy body makes a healthy mind. Time to exercise!",
        "A place of dreams, magic, and adventures!",
        "There is no place like home, where our true self is.",
    };

    // The backdrop's resource name of the last Show, for tools and tests.
    const std::string& BackdropName() const { return backdropName_; }

    using BasePopupController::Show;  // the plain show stays reachable
    void Show(int themeId);
    void OnClickStartButton();

  private:
    void Fill(int themeId);
    std::string backdropName_;
};

// The lines the game shows for its ten themes (Garden Party ... Starry Night).
const std::array<std::string, HintPopup::kThemes>& ThemeDescriptions();

eng::SceneObject* BuildHintPopup(eng::SceneObject& parent);
void RegisterHintPopup(eng::Engine& engine);

}  // namespace pellavine
