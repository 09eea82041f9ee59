#pragma once
// Picture files: decoding by content (a JPEG saved under a ".png" name still loads) and encoding
// to PNG or JPEG, through SDL2_image. Every failure is logged and returns false / empty.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::image {

// Decodes PNG, JPEG (or anything SDL2_image reads) from bytes, detected by content.
bool Decode(const void* data, size_t size, Pixels& out);
bool LoadFile(const std::string& path, Pixels& out);

std::vector<uint8_t> EncodePNG(const Pixels& pixels);
std::vector<uint8_t> EncodeJPG(const Pixels& pixels, int quality);  // quality 1..100
bool SavePNG(const Pixels& pixels, const std::string& path);
bool SaveJPG(const Pixels& pixels, const std::string& path, int quality);

}  // namespace eng::image
