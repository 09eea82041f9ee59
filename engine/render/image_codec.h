#pragma once
// Picture files: decoding by content (a JPEG saved under a ".png" name still loads) and encoding
// to PNG or JPEG, through SDL2_image. Every failure is logged and returns false / empty.
//
// Only PNG and JPEG are read at run time (SVG art is baked to PNG at build time): other formats
// SDL2_image knows trust sizes in tiny headers. The size is read from the header first and a
// picture over kMaxSide on a side or kMaxPixels in all is refused before anything is decoded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::image {

constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t{64} << 20;
constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;  // LoadFile reads no larger file

enum class Format { Unknown, PNG, JPEG };

// What the header says, without decoding: format and size. False (with the reason in `why`)
// when the bytes are not PNG or JPEG or the header is cut short.
struct Header {
    Format format = Format::Unknown;
    int width = 0, height = 0;
};
bool ReadHeader(const void* data, size_t size, Header& out, std::string* why = nullptr);

// Decodes PNG or JPEG from bytes, detected by content, within the limits above (the asset
// store's way: every picture becomes a texture, and phones make none over 8192 a side).
bool Decode(const void* data, size_t size, Pixels& out);
// The same with another bound on a side; kMaxPixels still holds.
bool Decode(const void* data, size_t size, Pixels& out, int maxSide);
// Reads a picture file for tools and tests (snapshots, contact sheets): our own outputs, which
// may be taller than a texture can be, so only kMaxPixels bounds the size.
constexpr int kMaxPixelsSide = static_cast<int>(kMaxPixels);
bool LoadFile(const std::string& path, Pixels& out);

std::vector<uint8_t> EncodePNG(const Pixels& pixels);
std::vector<uint8_t> EncodeJPG(const Pixels& pixels, int quality);  // quality 1..100
bool SavePNG(const Pixels& pixels, const std::string& path);
bool SaveJPG(const Pixels& pixels, const std::string& path, int quality);

}  // namespace eng::image
