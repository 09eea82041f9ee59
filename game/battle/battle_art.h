#pragma once
// What the battle builders share: the pictures under "Battle/", a picture child with a colour
// to show when the picture is missing, and the palette.
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine::battle_art {

inline const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);
inline const eng::Color kRose = eng::Color::FromBytes(244, 120, 160);
inline const eng::Color kLilac = eng::Color::FromBytes(160, 130, 230);

// "Battle/<name>", or null with one log line.
const eng::Sprite* Art(const std::string& name);
// A centred image child that lets taps through; `fallback` colours it when the picture is
// missing.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback = eng::Color::Clear());
// A label with a soft shadow under it, for texts over pictures.
eng::Text* ShadowLabel(eng::SceneObject* parent, const char* name, const std::string& text,
                       eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color);

}  // namespace pellavine::battle_art
