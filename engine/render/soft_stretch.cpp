#include "engine/render/soft_stretch.h"

namespace eng {

namespace {

// Positions in 16.16 fixed point, fractions kept to 7 bits, as SDL's linear stretch.
constexpr int kFracBits = 7;
constexpr int kFracOne = 1 << kFracBits;

struct Axis {
    int start = 0, step = 0;  // source position of destination pixel 0, and per pixel
    int lowPad = 0;           // leading destination pixels held at the first source pixel
    int highPad = 0;          // trailing ones held at the last
};

Axis MakeAxis(int src, int dst) {
    Axis a;
    a.step = static_cast<int>((static_cast<uint32_t>(src) << 16) / static_cast<uint32_t>(dst));
    // The centre of the first destination pixel in source pixels, back to its origin.
    const int64_t hi = static_cast<int64_t>(a.step) * ((1 << 16) / 2 >> 16);
    const int64_t lo = static_cast<int64_t>(a.step) * ((1 << 16) / 2 & 0xFFFF);
    a.start = static_cast<int>(hi + ((lo + 0x8000) >> 16)) - (1 << 16) / 2;
    int pos = a.start;
    for (int i = 0; i < dst; ++i, pos += a.step) {
        if (pos < 0)
            ++a.lowPad;
        else if (static_cast<int>(static_cast<uint32_t>(pos) >> 16) > src - 2)
            ++a.highPad;
    }
    return a;
}

int Index(int pos) {
    return static_cast<int>(static_cast<uint32_t>(pos) >> 16);
}

int Frac(int pos) {
    return static_cast<int>(static_cast<uint32_t>(pos >> (16 - kFracBits)) & (kFracOne - 1));
}

}  // namespace

void StretchWindow(const uint8_t* src, int sw, int sh, int pitch, int dw, int dh,
                   const SDL_Rect& window, uint32_t* out, std::vector<int>* scratch) {
    const Axis ax = MakeAxis(sw, dw), ay = MakeAxis(sh, dh);
    // Per destination column: the left source pixel and the weight of the right one.
    std::vector<int> own;
    std::vector<int>& cols = scratch ? *scratch : own;
    cols.resize(static_cast<size_t>(window.w) * 2);
    int* colIndex = cols.data();
    int* colFrac = cols.data() + window.w;
    for (int i = 0; i < window.w; ++i) {
        const int x = window.x + i;
        if (x < ax.lowPad) {
            colIndex[i] = 0;
            colFrac[i] = 0;
        } else if (x > dw - 1 - ax.highPad) {
            colIndex[i] = sw - 2;
            colFrac[i] = kFracOne;
        } else {
            const int pos = ax.start + x * ax.step;
            colIndex[i] = Index(pos);
            colFrac[i] = Frac(pos);
        }
    }
    for (int j = 0; j < window.h; ++j) {
        const int y = window.y + j;
        int row = 0, fracH = 0;
        bool padded = y < ay.lowPad || y > dh - 1 - ay.highPad;
        if (padded) {
            row = y < ay.lowPad ? 0 : sh - 1;
        } else {
            const int pos = ay.start + y * ay.step;
            row = Index(pos);
            fracH = Frac(pos);
        }
        const uint8_t* r0 = src + static_cast<size_t>(row) * pitch;
        const uint8_t* r1 = padded ? r0 : r0 + pitch;
        const int h1 = fracH, h0 = kFracOne - fracH;
        uint32_t* o = out + static_cast<size_t>(j) * window.w;
        for (int i = 0; i < window.w; ++i) {
            const uint8_t* a = r0 + colIndex[i] * 4;
            const uint8_t* b = r1 + colIndex[i] * 4;
            const int w1 = colFrac[i], w0 = kFracOne - w1;
            uint32_t px = 0;
            for (int c = 0; c < 4; ++c) {
                // Down first, kept at full precision, then across.
                const int left = a[c] * h0 + b[c] * h1;
                const int right = a[c + 4] * h0 + b[c + 4] * h1;
                const int v = (left * w0 + right * w1) >> (2 * kFracBits);
                px |= static_cast<uint32_t>(v > 255 ? 255 : v) << (8 * c);
            }
            o[i] = px;
        }
    }
}

}  // namespace eng
