#pragma once
// The standard easing curves. Each maps t in 0..1 to a progress value with f(0) = 0 and f(1) = 1;
// Back and Elastic overshoot in between.
//
//   float v = eng::EaseValue(eng::Ease::OutBack, 0.5f);
//   auto e = eng::EaseFromName("out-back");   // also "OutBack", "easeOutBack", "EASE_OUT_BACK"
//
// Tweens use kDefaultEase (out-quad) unless told otherwise; sequences run their timeline linearly.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at t; t is clamped to 0..1.
float EaseValue(Ease ease, float t);
// "OutQuad" style names; case, '-', '_', spaces and a leading "ease" are ignored.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace eng
