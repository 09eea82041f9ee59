// The wardrobe catalog reader (data_default.json).
#include "fuzz_support.h"
#include "game/doll/category_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    std::string why;
    if (auto cats = pellavine::ParseCatalogJson(pvfuzz::Text(data, size), &why)) {
        // What was read must write back and read again.
        if (!pellavine::ParseCatalogJson(pellavine::WriteCatalogJson(*cats))) __builtin_trap();
    }
    return 0;
}
