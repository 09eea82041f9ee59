#pragma once
// Checks on captured pictures shared by the test programs.
#include <cstdint>
#include <cstdlib>

#include "engine/render/renderer.h"

namespace testpics {

// Fraction of the pixels in [x0, x1) x [y0, y1) that differ from the background colour `bg` by
// more than a little (sum of the channel differences above 30).
inline double Covered(const eng::Pixels& p, eng::Color bg, int x0, int y0, int x1, int y1) {
    const int r = static_cast<int>(bg.r * 255 + 0.5f), g = static_cast<int>(bg.g * 255 + 0.5f),
              b = static_cast<int>(bg.b * 255 + 0.5f);
    int n = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, ++total) {
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            if (std::abs(px[0] - r) + std::abs(px[1] - g) + std::abs(px[2] - b) > 30) ++n;
        }
    }
    return total ? static_cast<double>(n) / total : 0;
}

}  // namespace testpics
