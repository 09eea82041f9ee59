#pragma once
// Small builders the two battle screens share: pictures of the BattleResult art folder with a
// colour fallback when one is missing, labels with a soft shadow, particle emitters.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace pellavine::result_art {

inline const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);

// "BattleResult/<name>"; a missing one is logged once per load and drawn as `fallback`.
const eng::Sprite* Art(const std::string& name);
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback);
eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color, bool shadow = false);
eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed);
// A looping trail behind a moving mark: sparkles left in place as it flies.
void Trail(eng::ParticleSystem& ps, const eng::Sprite* sprite);

}  // namespace pellavine::result_art
