/*
 * Builds UI objects by creating a child and then writing its anchors, position and size. Picture
 * goes through Anchored, which like Label goes through Child, so the layout is in place before a
 * component is added. The parent must not be null.
 */
#include "game/core/ui_tree.h"

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"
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
    // With the anchors on opposite corners the size is relative to the parent's, so zero means
    // exactly as large.
    o->transform.sizeDelta = {0, 0};
    return o;
}

void Stretch(eng::SceneObject* o) {
    o->transform.anchorMin = {0, 0};
    o->transform.anchorMax = {1, 1};
    // The object may have been placed before, so its position is cleared too; Fill works on a new
    // child and leaves that at its default.
    o->transform.anchoredPosition = {0, 0};
    o->transform.sizeDelta = {0, 0};
}

const eng::Sprite* LoadArt(const std::string& path, const char* who) {
    eng::Engine* e = eng::Engine::Current();
    // Without a running engine there is no store to ask, and null comes back without a warning.
    if (!e) return nullptr;
    const eng::Sprite* s = e->GetService<eng::AssetStore>().LoadSprite(path);
    if (!s) eng::log::Warn(std::string(who) + ": no picture " + path);
    return s;
}

eng::Image* Picture(eng::SceneObject* parent, const char* name, const eng::Sprite* sprite,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback, eng::Vec2 anchor) {
    eng::SceneObject* o = Anchored(parent, name, anchor, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(sprite);
    // A picture that has its sprite keeps the image's own colour; the fallback is not used as a
    // tint.
    if (!sprite) img->color = fallback;
    img->raycastTarget = false;
    return img;
}

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed,
                               bool active) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.sizeDelta = {0, 0};
    // Switched off before the component is added, so that playOnAwake and the seed are set before
    // the system can wake; the last SetActive wakes it if asked.
    o->SetActive(false);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->seed = seed;
    o->SetActive(active);
    return ps;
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
