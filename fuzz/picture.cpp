// The picture decoder the asset store uses for every picture in the data folder.
#include "engine/render/image_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    eng::Pixels p;
    if (eng::image::Decode(data, size, p)) {
        if (p.width <= 0 || p.height <= 0 || p.width > eng::image::kMaxSide ||
            p.height > eng::image::kMaxSide ||
            p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
            __builtin_trap();
    }
    return 0;
}
