#pragma once
// What the dress-up screen's popups share: a full-screen dimmer, a baked panel that zooms and
// an optional round close button ("DressUp/Popups/<name>" pictures), and a baked button with a
// caption. Without its picture a piece shows a plain colour, so a missing bake still shows.
//
//   ArtPopupFrame f = BuildArtPopupFrame(*root, "BuyPanel", {900, 820}, popup, true);
//   eng::Button* b = ArtButton(f.content, "CoinBtn", "CoinButton", {0, -200}, {520, 160}, "300",
//   kGold, true);
#include <string>

#include "engine/core/math.h"

namespace eng {
class Button;
class Image;
class SceneObject;
struct Sprite;
class Text;
}  // namespace eng

namespace pellavine {

class BasePopupController;

struct ArtPopupFrame {
    eng::SceneObject* content = nullptr;  // the panel (zooms)
    eng::Button* closeButton = nullptr;   // null when asked for none
};

inline constexpr eng::Color kPopupInk = eng::Color::FromBytes(110, 48, 92);  // plum text

// The popup picture `name` ("DressUp/Popups/<name>"), or null with a warning.
const eng::Sprite* PopupArt(const std::string& name);

// Makes `root` full screen and hidden, with the dimmer, the panel and the close button, and
// wires them into `popup` (content, shadowImg, closeBtn).
ArtPopupFrame BuildArtPopupFrame(eng::SceneObject& root, const char* panelArt, eng::Vec2 size,
                                 BasePopupController& popup, bool withClose);
// The same with a panel picture from elsewhere (null: a plain cream panel), placed at `pos`.
ArtPopupFrame BuildArtPopupFrame(eng::SceneObject& root, const eng::Sprite* panelArt, eng::Vec2 pos,
                                 eng::Vec2 size, BasePopupController& popup, bool withClose);

// A sliced button picture with a white caption (the caption's text object is "Label"); with
// `iconAtLeft` the caption sits right of the mark the picture draws at its left end.
eng::Button* ArtButton(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& caption, eng::Color fallback,
                       bool iconAtLeft);

}  // namespace pellavine
