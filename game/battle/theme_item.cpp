/*
 * Takes one theme card through a draw: a reset to the built-in look, an optional replacement name
 * and picture, and a dark overlay that marks it. The overlay's own active flag is the only record
 * of the mark, and the blink routine reads it back to decide each toggle.
 */
#include "game/battle/theme_item.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pellavine {

void ThemeItem::Init() {
    HideDark();
    StopAllRoutines();
    blink_ = {};
    if (eng::Text* t = nameTxt.Get()) t->SetText(builtInName);
    if (eng::Image* i = img.Get(); i && builtInSprite) i->SetSprite(builtInSprite);
    if (Owner()) Owner()->SetActive(true);
}

void ThemeItem::UpdateContent(const ThemeConfigEntry& data) {
    std::string name = data.replaceName;
    // The unsigned char parameter matters: toupper is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (eng::Text* t = nameTxt.Get()) t->SetText(name);
    eng::Engine* e = eng::Engine::Current();
    // Built from the card's own id, not the entry's: card 3 loads "ReplaceBg/RandomScreen/3".
    const std::string path = kReplacePicture + std::to_string(id);
    const eng::Sprite* s = e ? e->GetService<eng::AssetStore>().LoadSprite(path) : nullptr;
    if (!s) {
        eng::log::Warn("Theme draw: no replacement picture " + path + "; the card keeps its own");
        return;
    }
    if (eng::Image* i = img.Get()) i->SetSprite(s);
}

void ThemeItem::ShowDark() {
    if (eng::SceneObject* d = darkGO.Get()) d->SetActive(true);
}

void ThemeItem::HideDark() {
    if (eng::SceneObject* d = darkGO.Get()) d->SetActive(false);
}

bool ThemeItem::IsMarked() const {
    const eng::SceneObject* d = darkGO.Get();
    return d && d->ActiveSelf();
}

bool ThemeItem::IsBlinking() const {
    eng::Engine* e = eng::Engine::Current();
    return e && blink_ && e->Routines().IsRunning(blink_);
}

void ThemeItem::HighlightDark() {
    StopRoutine(blink_);
    blink_ = {};
    // A card that is inactive, itself or through a parent, starts no blink and its overlay stays
    // as it was.
    if (Owner() && Owner()->ActiveInHierarchy()) blink_ = StartRoutine(HighlightDarkCorou());
}

eng::Routine ThemeItem::HighlightDarkCorou() {
    ShowDark();
    for (;;) {
        co_await eng::WaitSeconds{kBlinkSeconds};
        if (IsMarked())
            HideDark();
        else
            ShowDark();
    }
}

}  // namespace pellavine
