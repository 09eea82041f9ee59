/*
 * Turns a tween's progress into an eased value and converts between eases and their names.
 * EaseValue clamps the progress and evaluates one formula per ease; many in-out curves are built
 * by InOut from the matching "in" formula. Both name functions use kNames, whose index is the enum
 * value, and lookups compare normalized spellings. Nothing here keeps changing state, so results
 * depend on the arguments alone.
 */
#include "engine/tween/ease.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;  // about 10% overshoot
// InOut halves its curve and the overshoot with it. This larger factor dips about 20% on its own,
// so about 10% remains after halving, the same as kBack.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;  // period 0.3 of the whole tween
// The in-out formula multiplies t by 20, so one wave lasts 4.5 / 20 = 0.225 of the tween.
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375. As n is d squared, neighbouring
// arcs meet at exactly 1, first at t = 1/d. For t = 0.5 the second arc applies: t becomes about
// -0.045, and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirror of an "in" curve for the second half of an in-out curve.
template <class In>
float InOut(float t, In in) {
    // Each half runs the whole "in" curve at half height, so the halves meet at 0.5 as long as
    // in(1) is 1. With x * x, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The order must match the Ease enum, because EaseName indexes by enum value and EaseFromName
// casts the index back.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

std::string Normalize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Separators go before the prefix test, so "ease-in_quad" and "EaseInQuad" both become
        // "inquad".
        if (c == '-' || c == '_' || c == ' ') continue;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
    return out;
}

}  // namespace

// Progress outside 0 to 1 gives the end values, but the result itself may leave that range: the
// back and elastic curves overshoot.
float EaseValue(Ease ease, float t) {
    if (!(t > 0)) t = 0;  // NaN reads as the start
    if (t > 1) t = 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return x * x; });
        case Ease::InCubic:
            return Pow(t, 3);
        case Ease::OutCubic:
            return 1 - Pow(1 - t, 3);
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return Pow(x, 3); });
        case Ease::InQuart:
            return Pow(t, 4);
        case Ease::OutQuart:
            return 1 - Pow(1 - t, 4);
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return Pow(x, 4); });
        case Ease::InQuint:
            return Pow(t, 5);
        case Ease::OutQuint:
            return 1 - Pow(1 - t, 5);
        case Ease::InOutQuint:
            return InOut(t, [](float x) { return Pow(x, 5); });
        case Ease::InExpo:
            // At t = 0 the power is still 2^-10, about 0.001, so the exact 0 is returned
            // separately; OutExpo does the same at its end.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            // The clamp above keeps 1 - t * t from going negative, which would make the root NaN.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // With u = t - 1 this equals 1 - InBack(1 - t), the same curve turned around.
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return InOut(t,
                         [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // The 10.75 sets the phase so that the curve arrives at 1: at t = 1 the angle is -0.75
            // * 2 * pi / 3 = -pi / 2, whose sine is -1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // At t = 0.5 both powers are 1 and the angle is -pi / 2, so each branch gives 0.5 and
            // the halves join without a jump.
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) *
                                std::sin((20 * t - 11.125f) * kElasticInOut)) /
                                  2
                            : (std::pow(2.0f, -20 * t + 10) *
                               std::sin((20 * t - 11.125f) * kElasticInOut)) /
                                      2 +
                                  1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
    }
    // A value that matches no case moves linearly, in line with EaseName, which calls values out
    // of range "Linear".
    return t;
}

// Scans and normalizes the names on each call, so the result is better kept than looked up every
// frame. An empty or unknown name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    const std::string key = Normalize(name);
    for (int i = 0; i < kEaseCount; ++i) {
        if (Normalize(kNames[i]) == key) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return (i >= 0 && i < kEaseCount) ? kNames[i] : std::string_view("Linear");
}

}  // namespace eng
