#pragma once
// One theme card of the draw: its picture, its name and the highlight that marks it while the
// draw hops over the cards (and blinks on the winner). The built-in name and picture are kept,
// so every new draw starts from them even after a replacement was shown.
//
//   card->Init();
//   card->UpdateContent(entry);   // a replacement: upper-cased name, "ReplaceBg/RandomScreen/<id>"
//   card->ShowDark();  card->HighlightDark();
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine {

// What the draw reads of one entry of the remote background configuration.
struct ThemeConfigEntry {
    int id = 0;              // theme id, 1 to 10
    float rate = 0;          // absolute chance of the theme in the draw; <= 0: unweighted
    bool isReplace = false;  // the card shows a replacement name and picture
    std::string replaceName;
};

class ThemeItem : public eng::Component {
  public:
    static constexpr float kBlinkSeconds = 0.15f;
    static constexpr const char* kReplacePicture = "ReplaceBg/RandomScreen/";

    int id = 0;  // theme id, 1 to 10
    eng::Ref<eng::Image> img;
    eng::Ref<eng::SceneObject> darkGO;  // active: this card is the marked one
    eng::Ref<eng::Text> nameTxt;
    std::string builtInName;                     // set by the builder
    const eng::Sprite* builtInSprite = nullptr;  // asset-store owned

    // Overlay off, blinking stopped, built-in name and picture, the card shown.
    void Init();
    void UpdateContent(const ThemeConfigEntry& data);
    void ShowDark();
    void HideDark();
    void HighlightDark();  // the overlay on, then toggling every kBlinkSeconds
    eng::Routine HighlightDarkCorou();
    bool IsMarked() const;
    bool IsBlinking() const;

  private:
    eng::RoutineHandle blink_;
};

}  // namespace pellavine
