/*
 * Builds the shared pieces of the dress-up popups out of engine UI objects. A frame is a clear
 * dimmer with a sliced panel over it and, if asked for, a close button in the panel's corner; the
 * parts are stored in the popup controller as they are made, so the controller can animate and
 * close them. Captioned buttons are made separately and usually go on the frame's content object.
 * Pictures are looked up by short name, and a plain colour goes along as the fallback.
 */
#include "game/dress_up/popup_art.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/screens/base_popup_controller.h"
#include "game/screens/ui_shapes.h"

namespace pellavine {

const eng::Sprite* PopupArt(const std::string& name) {
    return ui::LoadArt("DressUp/Popups/" + name, "Dress-up popups");
}

ArtPopupFrame BuildArtPopupFrame(eng::SceneObject& root, const char* panelArt, eng::Vec2 size,
                                 BasePopupController& popup, bool withClose) {
    // The picture name is resolved here, and {0, 0} puts the panel at its default place.
    return BuildArtPopupFrame(root, PopupArt(panelArt), {0, 0}, size, popup, withClose);
}

ArtPopupFrame BuildArtPopupFrame(eng::SceneObject& root, const eng::Sprite* panelArt, eng::Vec2 pos,
                                 eng::Vec2 size, BasePopupController& popup, bool withClose) {
    ui::Stretch(&root);
    ArtPopupFrame f;
    eng::SceneObject* dim = ui::Fill(&root, "Dimmer");
    auto* dimmer = dim->AddComponent<eng::Image>();
    dimmer->color = shell_art::kDim;
    dimmer->color.a = 0;  // blocks taps below even while clear
    popup.shadowImg = dimmer;

    eng::Image* panel = ui::Picture(&root, "Content", panelArt, pos, size, shell_art::kCream);
    panel->type = eng::Image::Type::Sliced;
    panel->raycastTarget = true;  // taps on the panel stay on the panel
    f.content = panel->Owner();
    popup.content = f.content;

    // Without a close button popup.closeBtn is left as it was and f.closeButton stays null, so
    // callers must check it.
    if (withClose) {
        eng::Image* x = ui::Picture(f.content, "CloseButton", PopupArt("CloseButton"), {-24, -24},
                                    {120, 120}, shell_art::kRose, {1, 1});
        x->raycastTarget = true;
        f.closeButton = x->Owner()->AddComponent<eng::Button>();
        popup.closeBtn = f.closeButton;
    }
    // Hidden last, once all parts exist; the popup has to activate the root to appear.
    root.SetActive(false);
    return f;
}

eng::Button* ArtButton(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& caption, eng::Color fallback,
                       bool iconAtLeft) {
    eng::Image* face = ui::Picture(parent, name, PopupArt(art), pos, size, fallback);
    face->type = eng::Image::Type::Sliced;
    face->raycastTarget = true;
    auto* b = face->Owner()->AddComponent<eng::Button>();
    // A picture with its mark on the left keeps the caption in the space right of it.
    const float mark = iconAtLeft ? size.y * 0.8f : 0.0f;
    // For a 520 x 160 picture with a mark, mark is 128: the label moves right by 64 and is 332
    // wide and 112 high. Without a mark it is 460 wide.
    eng::Text* t = ui::Label(face->Owner(), "Label", caption, {mark * 0.5f, 4},
                             {size.x - mark - 60, size.y * 0.7f}, 64, eng::Color::White());
    t->bestFit = true;
    t->minFontSize = 30;
    t->wrap = false;
    return b;
}

}  // namespace pellavine
