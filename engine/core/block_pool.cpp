/*
 * Serves small blocks from per-thread free lists and falls back to the global heap. Allocate pops
 * the list of the size's class and Free pushes onto it, so a block freed on another thread joins
 * that thread's lists. Both find the class through ClassOf, which is why Free needs the original
 * size.
 */
#include "engine/core/block_pool.h"

#include <new>

namespace eng::block_pool {

namespace {

constexpr std::size_t kClasses = kLargest / kStep;

struct FreeBlock {
    // The link is stored in the freed block itself, so a waiting block costs no extra memory.
    FreeBlock* next;
};

struct Lists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* b = head[c]) {
                head[c] = b->next;
                ::operator delete(b);
            }
        }
    }
};

thread_local Lists t_lists;

// 1..64 -> 0, 65..128 -> 1, ...
std::size_t ClassOf(std::size_t size) {
    return (size == 0 ? 0 : size - 1) / kStep;
}

}  // namespace

// Under AddressSanitizer every block goes back to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* Allocate(std::size_t size) {
    if (!kRecycle || size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& l = t_lists;
    if (FreeBlock* b = l.head[c]) {
        l.head[c] = b->next;
        --l.count[c];
        return b;
    }
    // Allocates the full class size, because any request of that class may get the block later: 70
    // bytes is class 1 and takes 128.
    return ::operator new((c + 1) * kStep);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kRecycle || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Lists& l = t_lists;
    if (l.count[c] >= kKeep) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count[c];
}

std::size_t Kept() {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kClasses; ++c) n += t_lists.count[c];
    return n;
}

}  // namespace eng::block_pool
