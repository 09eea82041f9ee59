/*
 * Switches an avatar badge between empty, a question mark and a picture. The picture and the mark
 * are separate objects, and the methods that show one hide the other. LoadAvatar ends in
 * SetAvatar, so a loaded picture and one handed in directly take the same path.
 */
#include "game/battle/pk_avatar_item.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_art.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

namespace {

// Accepts null because some parts are optional, such as the question mark on a badge built without
// one.
void SetShown(eng::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void PKAvatarItem::Init() {
    if (eng::Image* img = myImg.Get()) {
        // Cleared as well as hidden, so an earlier avatar cannot reappear if the image is
        // activated before it gets a new sprite.
        img->SetSprite(nullptr);
        SetShown(img->Owner(), false);
    }
    if (eng::Text* t = nameTxt.Get()) t->SetText("");
    SetShown(questionGO.Get(), false);
    SetShown(Owner(), true);
}

void PKAvatarItem::ShowName(const std::string& _name) {
    if (eng::Text* t = nameTxt.Get()) {
        t->SetText(_name);
        t->color = eng::Color::White();
    }
}

void PKAvatarItem::SetAvatar(const eng::Sprite* _sp) {
    SetShown(questionGO.Get(), false);
    if (eng::Image* img = myImg.Get()) {
        img->SetSprite(_sp);
        img->color = eng::Color::White();
        SetShown(img->Owner(), true);
    }
}

void PKAvatarItem::LoadAvatar(int id) {
    UIManager* ui = UIManager::Instance();
    eng::Image* img = myImg.Get();
    if (!ui || !img) return;
    eng::Ref<PKAvatarItem> self = this;
    eng::Ref<eng::Image> ref = img;
    // The sprite is read back from the image once the load reports completion, and SetAvatar then
    // hides the mark and reveals the picture. Badge and image are both checked again, as either
    // may be gone by then.
    ui->LoadCharacterAvatarVer2(img, id, [self, ref] {
        PKAvatarItem* s = self.Get();
        eng::Image* i = ref.Get();
        if (s && i) s->SetAvatar(i->GetSprite());
    });
}

// Only hides the picture, whose sprite stays set; SetAvatar reverses this, but the "?" remains
// until ShowName or Init writes the name text.
void PKAvatarItem::ShowQuestionUI() {
    if (eng::Image* img = myImg.Get()) SetShown(img->Owner(), false);
    SetShown(questionGO.Get(), true);
    if (eng::Text* t = nameTxt.Get()) t->SetText("?");
}

PKAvatarItem* BuildAvatarBadge(eng::SceneObject* parent, const char* name, eng::Vec2 pos,
                               bool withQuestion) {
    using battle_art::Picture;
    eng::SceneObject* o = ui::Child(parent, name, pos, {300, 360});
    Picture(o, "Back", "BadgeBack", {0, 40}, {260, 260}, eng::Color::FromBytes(253, 227, 240));
    eng::Image* img = Picture(o, "Picture", "", {0, 40}, {226, 226});
    img->preserveAspect = true;
    img->color = eng::Color::White();
    // Stays null without a question mark, and ShowQuestionUI then just hides the picture and
    // writes "?".
    eng::SceneObject* question = nullptr;
    if (withQuestion)
        question =
            Picture(o, "Question", "Question", {0, 40}, {150, 190}, battle_art::kLilac)->Owner();
    Picture(o, "Frame", "BadgeFrame", {0, 40}, {280, 280}, eng::Color::Clear());
    eng::Image* plate = Picture(o, "Plate", "NamePlate", {0, -140}, {290, 76}, battle_art::kPlum);
    plate->type = eng::Image::Type::Sliced;
    eng::Text* label =
        ui::Label(plate->Owner(), "Name", "", {0, 2}, {262, 60}, 36, eng::Color::White());
    // Keeps a long name on one line by letting the text shrink from 36 down to 18.
    label->bestFit = true;
    label->minFontSize = 18;
    label->wrap = false;
    auto* badge = o->AddComponent<PKAvatarItem>();
    badge->myImg = img;
    badge->nameTxt = label;
    badge->questionGO = question;
    return badge;
}

}  // namespace pellavine
