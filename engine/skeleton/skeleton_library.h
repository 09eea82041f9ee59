#pragma once
// Loads each skeleton file once and keeps it for the engine's life, so every doll shares it.
//
// Usage:
//   auto& lib = engine.GetService<eng::SkeletonLibrary>();
//   lib.pictures = [&](const std::string& path) { return store.GetSprite(path); };
//   const eng::SkeletonData* data = lib.Get(dataDir + "/doll/doll.json");   // nullptr on failure
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

class SkeletonLibrary : public Service {
  public:
    explicit SkeletonLibrary(Engine&) {}
    SkeletonLibrary() = default;

    // The data of a file, loaded on first use. A failed load is remembered (nullptr again) and
    // logged once.
    const SkeletonData* Get(const std::string& path);
    // Keeps data made elsewhere (tests, generated rigs) under a key. A key already in use keeps
    // its data (dolls may point at it) and that data is returned.
    const SkeletonData* Put(const std::string& key, std::unique_ptr<SkeletonData> data);
    void Clear() { cache_.clear(); }

    PictureLookup pictures;  // used for files loaded after it is set

  private:
    std::unordered_map<std::string, std::unique_ptr<SkeletonData>> cache_;
};

}  // namespace eng
