#pragma once

namespace pellavine {

// The doll's effects. Values 0 to 3 are bursts shown in place; 4 to 9 travel along a path
// around the doll (4 to 8 share one carrier, 9 has its own).
enum class EFFECT_CHARACTER : int {
    NONE = 0,
    APPEARANCE = 1,
    ZOOM_IN_OUT = 2,
    VFX_FACE = 3,
    VFX_HEAD = 4,
    VFX_FEET = 5,
    VFX_WHOLE_BODY = 6,
    VFX_UPPER_BODY = 7,
    VFX_LOWER_BODY = 8,
    VFX_BG = 9,
};

constexpr int kEffectCharacterCount = 10;
constexpr bool IsBurstEffect(EFFECT_CHARACTER e) {
    return static_cast<int>(e) >= 0 && static_cast<int>(e) <= 3;
}
constexpr bool IsPathEffect(EFFECT_CHARACTER e) {
    return static_cast<int>(e) >= 4 && static_cast<int>(e) <= 9;
}

}  // namespace pellavine
