/*
 * Small helpers that build the battle screens' pictures and labels on top of the shared ui
 * functions, adding the "Battle/" path and a text shadow.
 */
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
    return ui::LoadArt("Battle/" + name, "Battle");
}

// An empty `art` skips the lookup and passes null, so a plain coloured box can be made without a
// log line.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    return ui::Picture(parent, name, art.empty() ? nullptr : Art(art), pos, size, fallback);
}

// The shadow is a separate Text, created before the label so that it lies beneath, 4 pixels lower
// and at 140 / 255, about 55% opacity. Only the front label is returned.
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
