#pragma once
// The doll's effect player. Bursts (values 0-3) show their object, restart its particles and
// hide it 4 s (scaled game time) after the last play. Path effects (4-9) send a carrier of
// particles along the points (children) of their object as a Catmull-Rom curve.
//
// Usage (scene setup):
//   auto* fx = doll->AddComponent<CharacterEffect>();
//   fx->_effects = {none, appearance, zoom, face, head, feet, whole, upper, lower, bg};
//   fx->_fire = fire; fx->_bg = bgCarrier; fx->_timeEffect = {0.6f, 0.6f, 1.0f, 0.8f, 0.8f, 1.2f};
//   fx->PlayEffect(EFFECT_CHARACTER::VFX_FACE);
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/doll/effect_character.h"

namespace pellavine {

class CharacterEffect : public eng::Component {
  public:
    static constexpr float kBurstHideSeconds = 4;      // scaled game time
    static constexpr int kPathSubdivisions = 10;       // curve samples per path segment
    static constexpr float kDefaultTravelSeconds = 1;  // when _timeEffect has no entry

    // Set by the builder.
    std::vector<eng::Ref<eng::SceneObject>> _effects;  // indexed by EFFECT_CHARACTER value
    eng::Ref<eng::SceneObject> _fire;                  // carrier of values 4 to 8
    eng::Ref<eng::SceneObject> _bg;                    // carrier of VFX_BG
    std::vector<float> _timeEffect;                    // travel seconds, entry = value - 4

    void Start() override;
    void OnDisable() override;
    void PlayEffect(EFFECT_CHARACTER effectType);

    // The points of a path effect: world positions (z = depth) of its object's children.
    std::vector<eng::Vec3> PathPoints(int value) const;
    float TravelSeconds(int value) const;

  private:
    void PlayBurst(int value);
    void PlayPath(int value);
    eng::Routine HideLater(int value);
    eng::Routine StartCarrier(int value, eng::Ref<eng::SceneObject> carrier);

    std::vector<eng::RoutineHandle> _listCorountineEffect;  // pending hide per effect value
    eng::RoutineHandle fireStart_, bgStart_;                // the one-frame wait of each carrier
};

}  // namespace pellavine
