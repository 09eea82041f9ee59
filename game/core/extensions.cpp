#include "game/core/extensions.h"

#include <algorithm>
#include <cmath>

namespace pellavine {

eng::Routine Extensions::DelayCallBackByTime(Action callback, float time) {
    co_await eng::WaitSeconds{time};
    if (callback) callback();
}

eng::Routine Extensions::DelayCallBackByFrame(Action callback) {
    co_await eng::WaitForEndOfFrame{};
    if (callback) callback();
}

std::mt19937& Extensions::Rng() {
    static std::mt19937 rng{std::random_device{}()};  // seeded once, not fixed
    return rng;
}

size_t Extensions::Draw(size_t n) {
    ++draws_;
    std::uniform_int_distribution<size_t> dist(0, n - 1);
    return dist(Rng());
}

std::string Extensions::ConvertFloatToTimeString(float _floatValue) {
    // NaN shows nothing left; huge values are capped (the cast of an out-of-range float is
    // undefined) at about 31 years, far beyond any countdown.
    if (std::isnan(_floatValue)) return "00:00";
    const float v = std::clamp(_floatValue, -1.0e9f, 1.0e9f);
    // Truncate toward zero, then count the running second as a whole one (9.9 shows 00:10).
    long long s = static_cast<long long>(v) + 1;
    if (s <= 0) return "00:00";
    long long minutes = s / 60;
    long long seconds = s % 60;
    std::string m = std::to_string(minutes);
    if (s < 600) m.insert(m.begin(), '0');
    std::string sec = std::to_string(seconds);
    if (seconds <= 9) sec.insert(sec.begin(), '0');
    return m + ":" + sec;
}

eng::RenderTextureFormat Extensions::GetRenderTextureFormat(const eng::RenderDevice* device) {
    using G = eng::GraphicsFormat;
    using R = eng::RenderTextureFormat;
    static const std::pair<G, R> kOrder[] = {
        {G::R16G16B16A16_UNorm, R::ARGB64},         {G::R8G8B8A8_UNorm, R::ARGB32},
        {G::R16G16B16A16_SFloat, R::ARGBHalf},      {G::R5G6B5_UNormPack16, R::RGB565},
        {G::B10G11R11_UFloatPack32, R::DefaultHDR}, {G::R32G32B32A32_SFloat, R::ARGBFloat},
    };
    if (device) {
        for (auto& [g, r] : kOrder) {
            if (device->SupportsRenderTarget(g)) return r;
        }
    }
    return R::Default;
}

}  // namespace pellavine
