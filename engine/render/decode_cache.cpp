/*
 * Keeps decoded pictures in one table keyed by a hash of their encoded bytes. A decoder asks
 * FindDecoded first and, on a miss, hands its result to KeepDecoded; both do nothing while the
 * cache is off. One mutex guards the table, while the on flag is atomic and read without it.
 */
#include "engine/render/decode_cache.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace eng::image {

namespace {

std::atomic<bool> g_on{false};

struct Cache {
    std::mutex mutex;
    // By the bytes' hash; the size and the first and last bytes guard against a collision.
    struct Entry {
        size_t size;
        unsigned char first, last;
        Pixels pixels;
    };
    std::unordered_multimap<size_t, Entry> entries;
};

Cache& TheCache() {
    static Cache* cache = new Cache();  // never freed: lives to the end of the process
    return *cache;
}

size_t HashOf(const void* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

}  // namespace

void SetDecodeCache(bool on) {
    g_on = on;
    if (!on) {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        c.entries.clear();
    }
}

bool DecodeCacheOn() {
    return g_on;
}

// out is written only on a hit. Empty input is refused first, since the checks below read
// bytes[size - 1].
bool FindDecoded(const void* data, size_t size, Pixels& out) {
    if (!g_on || !data || size == 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t h = HashOf(data, size);
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    auto [from, to] = c.entries.equal_range(h);
    for (auto it = from; it != to; ++it) {
        const Cache::Entry& e = it->second;
        if (e.size == size && e.first == bytes[0] && e.last == bytes[size - 1]) {
            out = e.pixels;
            return true;
        }
    }
    return false;
}

// Empty pictures are not kept, so a later FindDecoded for those bytes misses.
void KeepDecoded(const void* data, size_t size, const Pixels& pixels) {
    if (!g_on || !data || size == 0 || pixels.Empty()) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.entries.emplace(HashOf(data, size), Cache::Entry{size, bytes[0], bytes[size - 1], pixels});
}

}  // namespace eng::image
