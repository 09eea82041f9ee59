#pragma once
// A window of a picture stretched with linear filtering, pixel for pixel as SDL's software
// renderer stretches the whole picture (SDL_SoftStretchLinear, x86 build). SDL's software copy of
// a stretched picture that reaches past the target's edge first stretches all of it into a
// scratch surface of its drawn size (a curtain three screens wide: 37 MB) and then copies the
// part that shows; SdlRenderer makes only that part, a band of rows at a time.
//
//   uint32_t band[kW * kRows];
//   StretchWindow(pixels, 1272, 1152, 1272 * 4, 3180, 2880, {x, y, w, rows}, band);
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

// `src`: sw x sh pixels of 4 bytes, `pitch` bytes a row (sw, sh >= 2). The whole picture drawn
// dw x dh; `window` (inside 0..dw, 0..dh) is written to `out`, w pixels a row. `scratch`, when
// given, holds the columns' positions (no allocation once it is large enough).
void StretchWindow(const uint8_t* src, int sw, int sh, int pitch, int dw, int dh,
                   const SDL_Rect& window, uint32_t* out, std::vector<int>* scratch = nullptr);

}  // namespace eng
