/*
 * Writes a fixed 44-byte RIFF header followed by the samples as 16-bit integers, with each number
 * put out byte by byte, lowest first, whatever the host's byte order.
 */
#include "tools/sounds/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace snd {

namespace {

void Put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
    char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                 static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

}  // namespace

bool WriteWav(const std::string& path, const Buffer& samples, int rate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the data, so 1000 samples give
    // 2036.
    Put32(out, 36 + data_bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);  // PCM format chunk size
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
    Put16(out, 2);                                // block align
    Put16(out, 16);                               // bits per sample
    out.write("data", 4);
    Put32(out, data_bytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, stored as 0x8001.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    // Pushes buffered bytes out first, so a late write failure still shows in the result.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace snd
