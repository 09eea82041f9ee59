#include "game/battle/battle_art.h"

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"

namespace pellavine::battle_art {

const eng::Sprite* Art(const std::string& name) {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return nullptr;
    const eng::Sprite* s = e->GetService<eng::AssetStore>().LoadSprite("Battle/" + name);
    if (!s) eng::log::Warn("Battle: no picture Battle/" + name);
    return s;
}

eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    eng::SceneObject* o = ui::Child(parent, name, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    const eng::Sprite* s = art.empty() ? nullptr : Art(art);
    img->SetSprite(s);
    if (!s) img->color = fallback;
    img->raycastTarget = false;
    return img;
}

eng::Text* ShadowLabel(eng::SceneObject* parent, const char* name, const std::string& text,
                       eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color) {
    eng::SceneObject* s = ui::Child(parent, "Shadow", pos + eng::Vec2{0, -4}, size);
    auto* st = s->AddComponent<eng::Text>();
    st->SetText(text);
    st->fontSize = fontSize;
    st->color = eng::Color::FromBytes(90, 30, 70, 140);
    st->raycastTarget = false;
    eng::Text* t = ui::Label(parent, name, text, pos, size, fontSize, color);
    return t;
}

}  // namespace pellavine::battle_art
