#pragma once
// Writes 16-bit PCM mono WAV files.

#include <string>

#include "tools/sounds/synth.h"

namespace snd {

// Samples are clamped to [-1, 1]. Returns false (with errno set by the stream) on a write error.
bool WriteWav(const std::string& path, const Buffer& samples, int rate);

}  // namespace snd
