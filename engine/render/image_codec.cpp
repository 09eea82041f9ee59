/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, with SDL2_image doing the actual compression
 * work. Reading runs from LoadFile or a caller's bytes into Decode, which has ReadHeader parse the
 * size by hand, applies the limits, asks the decode cache, and only then lets SDL decode and
 * copies the rows out. Writing runs from SavePNG or SaveJPG through EncodeWith, which lets SDL
 * write into a growing vector, to WriteFile. An empty vector is the failure signal between the
 * encoding steps.
 */
#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/decode_cache.h"

namespace eng {

// Drops the alpha byte without blending, so a transparent pixel keeps its stored colour. Relies on
// rgba holding four bytes for each pixel of width x height.
std::vector<uint8_t> ToRGB24(const Pixels& p) {
    std::vector<uint8_t> out;
    if (p.Empty()) return out;
    out.resize(static_cast<size_t>(p.width) * p.height * 3);
    const size_t n = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < n; ++i) {
        out[i * 3 + 0] = p.rgba[i * 4 + 0];
        out[i * 3 + 1] = p.rgba[i * 4 + 1];
        out[i * 3 + 2] = p.rgba[i * 4 + 2];
    }
    return out;
}

namespace image {
namespace {

// SDL2_image is set up on first use. The flag is set before the attempt, so a failed init is
// logged once and not tried again.
void EnsureInit() {
    static bool done = false;
    if (done) return;
    done = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & want) != want)
        log::Warn(std::string("SDL_image init: ") + IMG_GetError());
}

// SDL surface over the picture's own bytes (no copy); valid while `pixels` lives.
SDL_Surface* WrapSurface(const Pixels& p) {
    // SDL will read width x height x 4 bytes straight from this buffer, so a shorter one must be
    // turned away here. The product is taken in size_t to keep it from overflowing int.
    if (p.Empty() || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width,
                                              p.height, 32, p.width * 4, SDL_PIXELFORMAT_ABGR8888);
}

// A write-only SDL_RWops that appends to a vector.
struct VecStream {
    std::vector<uint8_t>* out;
    Sint64 pos = 0;
};
Sint64 VSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<VecStream*>(rw->hidden.unknown.data1)->out->size());
}
// A seek before the start stops at 0; one beyond the end is allowed, and the next VWrite fills the
// gap with zeros. With 100 bytes written, RW_SEEK_END and -4 give position 96.
Sint64 VSeek(SDL_RWops* rw, Sint64 off, int whence) {
    auto* s = static_cast<VecStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? s->pos
                                          : static_cast<Sint64>(s->out->size());
    s->pos = std::max<Sint64>(0, base + off);
    return s->pos;
}
size_t VRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t VWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VecStream*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    // Grows only when the write passes the end, so an encoder that seeks back overwrites in place:
    // 4 bytes at position 8 of a 100-byte vector leave it at 100.
    if (static_cast<size_t>(s->pos) + n > s->out->size())
        s->out->resize(static_cast<size_t>(s->pos) + n);
    std::memcpy(s->out->data() + s->pos, ptr, n);
    s->pos += static_cast<Sint64>(n);
    // SDL expects the number of objects written, not of bytes.
    return num;
}
// Frees only the SDL handle; the stream and its vector belong to EncodeWith and outlive it.
int VClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// `save` gets the surface and the stream, must close the stream itself, and returns 0 on success,
// as the IMG_Save functions do.
template <class Fn>
std::vector<uint8_t> EncodeWith(const Pixels& p, const char* what, Fn&& save) {
    EnsureInit();
    std::vector<uint8_t> bytes;
    SDL_Surface* s = WrapSurface(p);
    if (!s) {
        log::Error(std::string("encode ") + what + ": empty or malformed picture");
        return bytes;
    }
    VecStream stream{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = VSize;
    rw->seek = VSeek;
    rw->read = VRead;
    rw->write = VWrite;
    rw->close = VClose;
    rw->hidden.unknown.data1 = &stream;
    int rc = save(s, rw);  // closes rw
    // Frees the surface header only: the pixels still belong to `p`.
    SDL_FreeSurface(s);
    if (rc != 0) {
        log::Error(std::string("encode ") + what + ": " + IMG_GetError());
        // A failed save may have written part of a picture; clearing it keeps callers from taking
        // that for a result.
        bytes.clear();
    }
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Checked before the file is opened, because opening truncates: a failed encode leaves an
    // existing file as it was.
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        log::Error("cannot write picture: " + path);
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        log::Error("writing picture failed (disk full?): " + path);
        return false;
    }
    return true;
}

}  // namespace

namespace {

uint32_t Be32(const uint8_t* p) {
    // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Expects the signature to be checked already. The 24 bytes are 8 of signature, 4 of length, 4 of
// type and 4 each for width and height. A zero size passes here and is refused by Decode.
bool PngHeader(const uint8_t* b, size_t n, Header& out, std::string& why) {
    // signature, then the IHDR chunk: length, "IHDR", width, height (big-endian)
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        why = "PNG header cut short";
        return false;
    }
    const uint32_t w = Be32(b + 16), h = Be32(b + 20);
    // Larger values would turn negative in the int fields and slip under the upper limits.
    if (w > static_cast<uint32_t>(INT32_MAX) || h > static_cast<uint32_t>(INT32_MAX)) {
        why = "PNG size out of range";
        return false;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

bool JpegHeader(const uint8_t* b, size_t n, Header& out, std::string& why) {
    // Walk the marker segments after SOI to the first start-of-frame, which holds the size.
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) {
            why = "JPEG markers broken";
            return false;
        }
        const uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            // Steps one byte, not two, because the second 0xFF may itself begin the marker.
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) break;  // end of image or scan data before any frame
        const size_t len = Be16(b + i + 2);
        // The length counts its own two bytes, so anything below 2 is malformed.
        if (len < 2) break;
        // 0xC4, 0xC8 and 0xCC lie in the start-of-frame range but are not frames: Huffman tables,
        // a reserved code and arithmetic coding conditions.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // From the marker: 2 bytes of marker, 2 of length, 1 of precision, then height at 5
            // and width at 7, ending at 9.
            if (i + 9 > n) break;
            out.height = Be16(b + i + 5);
            out.width = Be16(b + i + 7);
            return true;
        }
        // A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        i += 2 + len;
    }
    why = "JPEG without a frame header";
    return false;
}

}  // namespace

// The format is set before the size is parsed, so it stays known when the header turns out broken.
// `why` is written only on failure.
bool ReadHeader(const void* data, size_t size, Header& out, std::string* why) {
    out = Header{};
    std::string reason;
    const auto* b = static_cast<const uint8_t*>(data);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = false;
    if (b && size >= 8 && std::memcmp(b, kPng, 8) == 0) {
        out.format = Format::PNG;
        ok = PngHeader(b, size, out, reason);
    } else if (b && size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        out.format = Format::JPEG;
        ok = JpegHeader(b, size, out, reason);
    } else {
        reason = "not a PNG or JPEG picture";
    }
    if (!ok && why) *why = reason;
    return ok;
}

bool Decode(const void* data, size_t size, Pixels& out) {
    return Decode(data, size, out, kMaxSide);
}

bool Decode(const void* data, size_t size, Pixels& out, int maxSide) {
    EnsureInit();
    out = Pixels{};
    if (!data || size == 0) {
        log::Warn("decode picture: no bytes");
        return false;
    }
    Header h;
    std::string why;
    if (!ReadHeader(data, size, h, &why)) {
        log::Warn("decode picture: " + why);
        return false;
    }
    const std::string dims = std::to_string(h.width) + " x " + std::to_string(h.height);
    if (h.width <= 0 || h.height <= 0) {
        log::Warn("decode picture: empty size " + dims);
        return false;
    }
    // Multiplied in 64 bits, as two int sides can overflow. Both bounds are inclusive: 8192 x 8192
    // is exactly kMaxPixels and passes.
    if (h.width > maxSide || h.height > maxSide || int64_t{h.width} * h.height > kMaxPixels) {
        log::Warn("decode picture: " + dims + " is over the limit (" + std::to_string(maxSide) +
                  " a side, " + std::to_string(kMaxPixels >> 20) + " M pixels); not decoded");
        return false;
    }
    // SDL_RWFromConstMem takes the length as an int.
    if (size > static_cast<size_t>(INT32_MAX)) {
        log::Warn("decode picture: " + std::to_string(size) + " bytes is too many");
        return false;
    }
    // After the checks: the same bytes are refused under a tighter bound however they were read.
    if (FindDecoded(data, size, out)) return true;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        log::Warn(std::string("decode picture: ") + SDL_GetError());
        return false;
    }
    // The decoder of the format the header named, not SDL2_image's guess among all it knows.
    SDL_Surface* s = h.format == Format::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format loaders leave the source open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    if (!s) {
        log::Warn(std::string("decode picture: ") + IMG_GetError());
        return false;
    }
    // The limits were checked against the header's size, so a surface of another size has not
    // passed them.
    if (s->w != h.width || s->h != h.height) {
        log::Warn("decode picture: decoded " + std::to_string(s->w) + " x " + std::to_string(s->h) +
                  " but the header says " + dims);
        SDL_FreeSurface(s);
        return false;
    }
    // A picture decoded straight to RGBA (the common case for pictures with alpha) is copied
    // out as it is: no converted copy of a whole screen of pixels beside it.
    SDL_Surface* c = s;
    // A colour key marks transparency outside the alpha channel; converting turns it into alpha,
    // which a plain byte copy would lose.
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(s)) {
        c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        // From here `c` is the only surface left to free, converted or not.
        SDL_FreeSurface(s);
    }
    if (!c) {
        log::Warn(std::string("decode picture: ") + SDL_GetError());
        return false;
    }
    out.width = c->w;
    out.height = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    SDL_LockSurface(c);
    // Copied row by row because SDL may pad rows: pitch can exceed width x 4, while the output is
    // tightly packed.
    for (int y = 0; y < c->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * c->w * 4,
                    static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    KeepDecoded(data, size, out);
    return true;
}

bool LoadFile(const std::string& path, Pixels& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        log::Warn("picture not found: " + path);
        out = Pixels{};
        return false;
    }
    std::error_code ec;
    // On error file_size returns the largest value and sets `ec`, so `!ec` keeps an unknown size
    // from being reported as too large; reading then goes ahead.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec) {
        log::Warn("picture refused, larger than " + std::to_string(kMaxFileBytes >> 20) +
                  " MB: " + path);
        out = Pixels{};
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!Decode(bytes.data(), bytes.size(), out, kMaxPixelsSide)) {
        log::Warn("picture unreadable: " + path);
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePNG(const Pixels& p) {
    return EncodeWith(p, "PNG",
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::vector<uint8_t> EncodeJPG(const Pixels& p, int quality) {
    // Out-of-range qualities are pulled in, not refused: 0 becomes 1 and 150 becomes 100.
    quality = std::clamp(quality, 1, 100);
    return EncodeWith(p, "JPEG", [quality](SDL_Surface* s, SDL_RWops* rw) {
        return IMG_SaveJPG_RW(s, rw, 1, quality);
    });
}

bool SavePNG(const Pixels& p, const std::string& path) {
    // An encoding failure arrives as an empty vector, which WriteFile turns into false.
    return WriteFile(path, EncodePNG(p));
}
bool SaveJPG(const Pixels& p, const std::string& path, int quality) {
    return WriteFile(path, EncodeJPG(p, quality));
}

}  // namespace image
}  // namespace eng
