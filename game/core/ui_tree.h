#pragma once
// Small helpers every screen builder uses to make its object tree. Positions and sizes are
// logical UI px; a child is centred on its parent unless it is anchored elsewhere.
//
//   eng::SceneObject* panel = ui::Child(root, "Panel", {0, 120}, {900, 600});
//   eng::SceneObject* bar = ui::Anchored(root, "TopBar", {0.5f, 1}, {0, -90}, {1080, 180});
//   ui::Fill(panel, "Dim");                                  // stretched over the panel
//   ui::Label(panel, "Title", "Ranking", {0, 240}, {800, 90}, 64, kPlum);
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {
class SceneObject;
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
// A centred text child that lets taps through.
eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color);

}  // namespace pellavine::ui
