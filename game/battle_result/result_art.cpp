/*
 * Adapts the shared ui and particle builders to the battle screens, adding the art folder, the
 * optional shadow and the trail's settings.
 */
#include "game/battle_result/result_art.h"

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/effects/particle_looks.h"

namespace pellavine::result_art {

const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt("BattleResult/" + name, "Battle");
}

// An empty art name skips the lookup and passes a null sprite.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    return ui::Picture(parent, name, art.empty() ? nullptr : Art(art), pos, size, fallback);
}

eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color, bool shadow) {
    // The shadow is a second label, created first and placed 4 lower. It is not returned, so
    // changing the returned label's text later leaves the shadow's text as it was.
    if (shadow) {
        eng::Text* s = ui::Label(parent, "Shadow", text, pos + eng::Vec2{0, -4}, size, fontSize,
                                 eng::Color::FromBytes(120, 40, 80, 150));
        (void)s;
    }
    return ui::Label(parent, name, text, pos, size, fontSize, color);
}

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, true);
}

// Starts from the sparkle preset and then overrides it, so the order matters. At 28 a second
// living at most 0.45 seconds, about 13 sparkles exist at once, below the cap of 24.
void Trail(eng::ParticleSystem& ps, const eng::Sprite* sprite) {
    particles::SparkleBurst(ps, sprite);
    ps.bursts.clear();
    ps.rateOverTime = 28;
    ps.looping = true;
    ps.duration = 1;
    ps.startSpeed = {10, 40};
    ps.startSize = {16, 30};
    ps.startLifetime = {0.3f, 0.45f};
    ps.worldSpace = true;
    ps.maxParticles = 24;
}

}  // namespace pellavine::result_art
