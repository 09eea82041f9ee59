#include "engine/skeleton/skeleton_library.h"

namespace eng {

const SkeletonData* SkeletonLibrary::Get(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second.get();
    auto data = SkeletonData::LoadFile(path, pictures);  // logs its own failure
    return cache_.emplace(path, std::move(data)).first->second.get();
}

const SkeletonData* SkeletonLibrary::Put(const std::string& key,
                                         std::unique_ptr<SkeletonData> data) {
    // Dolls may point at the data kept under this key: never replace it.
    auto [it, added] = cache_.try_emplace(key, std::move(data));
    return it->second.get();
}

}  // namespace eng
