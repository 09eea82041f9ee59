#include "game/core/ui_tree.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace pellavine::ui {

eng::SceneObject* Child(eng::SceneObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.anchoredPosition = pos;
    o->transform.sizeDelta = size;
    return o;
}

eng::SceneObject* Anchored(eng::SceneObject* parent, const char* name, eng::Vec2 anchor,
                           eng::Vec2 pos, eng::Vec2 size) {
    eng::SceneObject* o = Child(parent, name, pos, size);
    o->transform.anchorMin = o->transform.anchorMax = anchor;
    return o;
}

eng::SceneObject* Fill(eng::SceneObject* parent, const char* name) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.anchorMin = {0, 0};
    o->transform.anchorMax = {1, 1};
    o->transform.sizeDelta = {0, 0};
    return o;
}

void Stretch(eng::SceneObject* o) {
    o->transform.anchorMin = {0, 0};
    o->transform.anchorMax = {1, 1};
    o->transform.anchoredPosition = {0, 0};
    o->transform.sizeDelta = {0, 0};
}

eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color) {
    eng::SceneObject* o = Child(parent, name, pos, size);
    auto* t = o->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

}  // namespace pellavine::ui
