/*
 * Checks WAV and Ogg Vorbis files byte by byte before a decoder sees them, and frees what a clip
 * holds. Both readers walk the file front to back, WAV by chunks and Ogg by pages, and compare
 * each size they are about to use with the bytes left. They fill `out` as they go and stop at the
 * first problem with a reason, so `out` may be half filled after a false result and is meant to be
 * used only after true. Numbers are assembled from single bytes as little-endian, whatever the
 * host's byte order or alignment.
 */
#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace eng {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
    if (music) Mix_FreeMusic(music);  // before `encoded`, which it reads, goes
}

size_t AudioClip::HeldBytes() const {
    return (chunk ? chunk->alen : 0) + (music ? encoded.size() : 0);
}

namespace {
uint32_t Le32(const uint8_t* p) {
    // Each byte is widened before its shift: a byte of 0x80 or more moved up 24 places would not
    // fit a signed int.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t Le64(const uint8_t* p) {
    return uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32;
}

// The Ogg page checksum: CRC-32 of polynomial 0x04C11DB7, unreflected, no initial or final xor.
uint32_t OggCrc(const uint8_t* p, size_t n, size_t crcAt) {
    // Built on the first call and shared by later ones. Entry i is the remainder of byte i after
    // eight shifts: for i = 1, seven shifts move the bit to the top and the eighth drops it and
    // leaves 0x04C11DB7.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t byte = (i >= crcAt && i < crcAt + 4) ? 0 : p[i];  // the field reads as 0
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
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
    // The size field leaves out its own 8-byte prefix. The sum is done in 64 bits, as a field near
    // 0xFFFFFFFF would wrap to a tiny number in 32 and pass the test. Bytes after riffEnd are
    // allowed and not looked at.
    const uint64_t riffEnd = uint64_t{Le32(b + 4)} + 8;
    if (riffEnd > size)
        return fail("header claims " + std::to_string(riffEnd) + " bytes, the file has " +
                    std::to_string(size));
    bool haveFormat = false;
    size_t at = 12;
    // A chunk needs its whole 8-byte header inside the RIFF size, so a remainder of fewer than 8
    // bytes ends the walk.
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
            // The cap keeps a huge rate from turning negative in the cast: 4000000000 becomes
            // 2147483647, which the range test below refuses.
            out.rate = static_cast<int>(std::min<uint32_t>(Le32(c + 12), INT32_MAX));
            const int blockAlign = Le16(c + 20);
            out.bitsPerSample = Le16(c + 22);
            // An extensible format chunk has its sub-format 24 bytes into the body, at c + 32, and
            // the first two bytes give the plain code. A shorter chunk keeps 0xFFFE and fails both
            // tests below.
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
            // One frame is one sample for every channel: 2 channels of 16 bits must give 4 bytes.
            if (blockAlign != out.channels * out.bitsPerSample / 8)
                return fail("frames of " + std::to_string(blockAlign) + " bytes do not match");
            haveFormat = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Seconds() below divides by the rate, channels and sample size, which are zero until
            // a format chunk has passed its checks.
            if (!haveFormat) return fail("samples before the format chunk");
            out.dataOffset = at + 8;
            out.dataBytes = static_cast<uint32_t>(len);
            if (out.Seconds() > kMaxClipSeconds)
                return fail("longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) +
                            " seconds");
            return true;
        }
        // A chunk at 12 with 5 bytes ends at 25, so the next begins at 26. A pad that would pass
        // riffEnd just ends the loop.
        at = static_cast<size_t>(end + (len & 1));  // chunks are padded to even lengths
    }
    return fail(haveFormat ? "no sample data" : "no format chunk");
}

bool ReadOggHeader(const void* data, size_t size, OggHeader& out, std::string* why) {
    out = OggHeader{};
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const auto* b = static_cast<const uint8_t*>(data);
    if (!b || size < 27 || std::memcmp(b, "OggS", 4) != 0) return fail("not an Ogg file");
    constexpr int kContinued = 1, kFirst = 2, kLast = 4;
    const char* const kHeaderNames[] = {"identification", "comment", "setup"};
    uint32_t serial = 0;
    uint64_t packets = 0;   // packets begun so far
    bool inPacket = false;  // the last segment read was 255 bytes: its packet goes on
    bool sawLast = false;
    size_t at = 0;
    // `page` counts from 0 and is also the sequence number the next page must carry.
    for (uint32_t page = 0; at < size; ++page) {
        const std::string which = "page " + std::to_string(page);
        if (sawLast) return fail("bytes after the end of the stream");
        const uint8_t* h = b + at;
        // The fixed 27 bytes must be there before h[26] is read, and the segment table must be
        // there before it is summed. Subtracting from `size` cannot wrap, since the loop holds
        // `at` below it.
        if (size - at < 27) return fail(which + " header runs past the end of the file");
        if (std::memcmp(h, "OggS", 4) != 0) return fail(which + " has no capture pattern");
        if (h[4] != 0) return fail(which + " is of Ogg version " + std::to_string(h[4]));
        const int flags = h[5];
        const uint64_t granule = Le64(h + 6);
        const int segments = h[26];
        if (size - at < 27u + segments)
            return fail(which + " header runs past the end of the file");
        size_t body = 0;
        // At most 255 segments of 255 bytes, so a body is 65025 bytes at most.
        for (int i = 0; i < segments; ++i) body += h[27 + i];
        const size_t pageBytes = 27 + segments + body;
        if (size - at < pageBytes)
            return fail(which + " claims " + std::to_string(body) +
                        " bytes past the end of the file");
        // This reads the whole page, so it has to follow the length check. The stored checksum
        // sits at byte 22 and was computed with its own four bytes as zero.
        if (OggCrc(h, pageBytes, 22) != Le32(h + 22)) return fail(which + " checksum is wrong");
        if (page == 0) {
            serial = Le32(h + 14);
            if (!(flags & kFirst)) return fail("the first page does not begin a stream");
        } else if (flags & kFirst || Le32(h + 14) != serial) {
            return fail(which + " belongs to another stream (one stream is read)");
        }
        if (Le32(h + 18) != page) return fail(which + " is out of sequence");
        // A packet may run over a page boundary, and the page's flag must agree with how the
        // previous page ended. Otherwise the packet count would be off.
        if (static_cast<bool>(flags & kContinued) != inPacket)
            return fail(which + (inPacket ? " drops a packet that goes on"
                                          : " continues a packet that had ended"));
        const uint8_t* p = h + 27 + segments;  // this segment's bytes
        for (int i = 0; i < segments; ++i) {
            const int lace = h[27 + i];
            if (!inPacket) {  // a packet begins
                // Only the first three packets are looked into. The test for 7 bytes comes first
                // so that the type and "vorbis" are read from this segment alone.
                if (packets < 3) {
                    const int type = 1 + 2 * static_cast<int>(packets);  // 1, 3, 5
                    if (lace < 7 || p[0] != type || std::memcmp(p + 1, "vorbis", 6) != 0)
                        return fail(std::string("no Vorbis ") + kHeaderNames[packets] + " header");
                }
                ++packets;
            }
            // A length of 255 says more follows, and a smaller one ends the packet: 300 bytes are
            // stored as 255, 45, and 510 as 255, 255, 0.
            inPacket = lace == 255;
            p += lace;
        }
        if (page == 0) {
            // The identification header, alone on its page: 30 bytes.
            if (segments != 1 || h[27] != 30)
                return fail("the first page holds more than the identification header");
            // The body starts after 27 fixed bytes and one table entry. The length of 30 just
            // checked covers the reads up to id[29].
            const uint8_t* id = h + 28;
            out.channels = id[11];
            out.rate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), INT32_MAX));
            // One byte holds both exponents: 0xB8 gives a short block of 2^8 = 256 and a long one
            // of 2^11 = 2048 samples.
            const int shortExp = id[28] & 15, longExp = id[28] >> 4;
            if (Le32(id + 7) != 0) return fail("Vorbis version " + std::to_string(Le32(id + 7)));
            if (out.channels < 1 || out.channels > kMaxWavChannels)
                return fail(std::to_string(out.channels) + " channels");
            if (out.rate < kMinWavRate || out.rate > kMaxWavRate)
                return fail("a rate of " + std::to_string(out.rate) + " a second");
            if (shortExp < 6 || longExp > 13 || shortExp > longExp || !(id[29] & 1))
                return fail("block sizes of 2^" + std::to_string(shortExp) + " and 2^" +
                            std::to_string(longExp) + " samples");
            out.blockLong = 1 << longExp;
        }
        // All ones marks a page on which no packet ends, so it has no position. The others may not
        // decrease, which leaves `frames` at the last one given.
        if (granule != ~uint64_t{0}) {
            if (granule < out.frames) return fail(which + " goes back in time");
            out.frames = granule;
        }
        sawLast = flags & kLast;
        at += pageBytes;
    }
    if (!sawLast) return fail("the stream has no last page (a cut file?)");
    if (inPacket) return fail("the last packet is cut off");
    if (packets < 3) return fail(std::string("no Vorbis ") + kHeaderNames[packets] + " header");
    out.audioPackets = packets - 3;
    if (out.audioPackets == 0 || out.frames == 0) return fail("no sound");
    const std::string limit = std::to_string(static_cast<int>(kMaxClipSeconds)) + " seconds";
    if (out.Seconds() > kMaxClipSeconds) return fail("longer than " + limit);
    // The stated position and the packet count are independent, so a file could state a short
    // length and still decode to a long one. With long blocks of 2048 at 22050 a second, a packet
    // gives up to 1024 frames, and 12919 packets are the most that fit in 600 seconds.
    if (static_cast<double>(out.MaxFrames()) / out.rate > kMaxClipSeconds)
        return fail("packets that can decode to more than " + limit);
    return true;
}

}  // namespace eng
