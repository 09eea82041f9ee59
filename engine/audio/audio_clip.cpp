#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace eng {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

namespace {
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

bool ReadWavHeader(const void* data, size_t size, WavHeader& out, std::string* why) {
    out = WavHeader{};
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const auto* b = static_cast<const uint8_t*>(data);
    if (!b || size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    const uint64_t riffEnd = uint64_t{Le32(b + 4)} + 8;
    if (riffEnd > size)
        return fail("header claims " + std::to_string(riffEnd) + " bytes, the file has " +
                    std::to_string(size));
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= riffEnd) {
        const uint8_t* c = b + at;
        const uint64_t len = Le32(c + 4);
        const uint64_t end = at + 8 + len;
        if (end > riffEnd) {
            return fail("chunk '" + std::string(reinterpret_cast<const char*>(c), 4) + "' claims " +
                        std::to_string(len) + " bytes past the end of the file");
        }
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (len < 16) return fail("format chunk too short");
            out.format = Le16(c + 8);
            out.channels = Le16(c + 10);
            out.rate = static_cast<int>(std::min<uint32_t>(Le32(c + 12), INT32_MAX));
            const int blockAlign = Le16(c + 20);
            out.bitsPerSample = Le16(c + 22);
            if (out.format == 0xFFFE && len >= 40) out.format = Le16(c + 32);  // sub-format GUID
            const bool pcm =
                out.format == 1 && (out.bitsPerSample == 8 || out.bitsPerSample == 16 ||
                                    out.bitsPerSample == 24 || out.bitsPerSample == 32);
            const bool flt =
                out.format == 3 && (out.bitsPerSample == 32 || out.bitsPerSample == 64);
            if (!pcm && !flt)
                return fail("samples of format " + std::to_string(out.format) + " with " +
                            std::to_string(out.bitsPerSample) + " bits are not read");
            if (out.channels < 1 || out.channels > kMaxWavChannels)
                return fail(std::to_string(out.channels) + " channels");
            if (out.rate < kMinWavRate || out.rate > kMaxWavRate)
                return fail("a rate of " + std::to_string(out.rate) + " a second");
            if (blockAlign != out.channels * out.bitsPerSample / 8)
                return fail("frames of " + std::to_string(blockAlign) + " bytes do not match");
            haveFormat = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFormat) return fail("samples before the format chunk");
            out.dataOffset = at + 8;
            out.dataBytes = static_cast<uint32_t>(len);
            if (out.Seconds() > kMaxClipSeconds)
                return fail("longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
                            " seconds");
            return true;
        }
        at = static_cast<size_t>(end + (len & 1));  // chunks are padded to even lengths
    }
    return fail(haveFormat ? "no sample data" : "no format chunk");
}

}  // namespace eng
