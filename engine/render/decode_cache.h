#pragma once
// A process-wide cache of decoded pictures, for test programs: each distinct picture file (by
// its bytes) is decoded once per process however many times a run of the game loads it, or
// however many games a test program starts. Off unless a program turns it on; the game itself
// keeps what its asset store keeps and nothing more.
//
//   eng::image::SetDecodeCache(true);   // at the start of a test program
#include <cstddef>

#include "engine/render/renderer.h"

namespace eng::image {

void SetDecodeCache(bool on);
bool DecodeCacheOn();

// Used by Decode: a copy of the picture decoded earlier from the same bytes, or false.
bool FindDecoded(const void* data, size_t size, Pixels& out);
void KeepDecoded(const void* data, size_t size, const Pixels& pixels);

}  // namespace eng::image
