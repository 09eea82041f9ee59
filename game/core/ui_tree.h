#pragma once
// Small helpers every screen builder uses to make its object tree. Positions and sizes are
// logical UI px; a child is centred on its parent unless it is anchored elsewhere.
//
//   eng::SceneObject* panel = ui::Child(root, "Panel", {0, 120}, {900, 600});
//   eng::SceneObject* bar = ui::Anchored(root, "TopBar", {0.5f, 1}, {0, -90}, {1080, 180});
//   ui::Fill(panel, "Dim");                                  // stretched over the panel
//   ui::Label(panel, "Title", "Ranking", {0, 240}, {800, 90}, 64, kPlum);
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
class ParticleSystem;
class SceneObject;
struct Sprite;
class Text;
}  // namespace eng

namespace pellavine::ui {

// A child centred on its parent at `pos`, `size` big.
eng::SceneObject* Child(eng::SceneObject* parent, const char* name, eng::Vec2 pos = {},
                        eng::Vec2 size = {});
// A child whose anchor (both corners) is `anchor` in the parent (0..1, y up).
eng::SceneObject* Anchored(eng::SceneObject* parent, const char* name, eng::Vec2 anchor,
                           eng::Vec2 pos, eng::Vec2 size);
// A child stretched over the whole parent.
eng::SceneObject* Fill(eng::SceneObject* parent, const char* name);
// Stretches `o` over its parent.
void Stretch(eng::SceneObject* o);
// A baked picture by resource path ("Home/IconRooms"); null, with one warning naming `who`,
// when it is not there.
const eng::Sprite* LoadArt(const std::string& path, const char* who);
// A centred (or `anchor`ed) image child that lets taps through; without a sprite it shows
// `fallback` as a plain colour.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const eng::Sprite* sprite,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback,
                    eng::Vec2 anchor = {0.5f, 0.5f});
// A particle system on a new child, seeded, that does not play until asked: it is added while
// the child is inactive, so nothing plays on waking. The child is left `active` or not.
eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed,
                               bool active);
// A centred text child that lets taps through.
eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color);

}  // namespace pellavine::ui
