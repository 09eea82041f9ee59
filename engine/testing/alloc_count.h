#pragma once
// Counts every heap allocation of a test or benchmark program: each form of operator new is
// replaced (the nothrow ones too: std::stable_sort takes its buffer through them). Include it in
// one source file of the program and read alloccount::Count() around the frames in question.
//
//   const long before = alloccount::Count();
//   app.Run(60);
//   EXPECT_EQ(alloccount::Count() - before, 0);
//   alloccount::TimedFrames(state, [&] { app.RunFrame(); });   // a benchmark's timed loop
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace alloccount {

inline std::atomic<long> g_count{0};

inline long Count() {
    return g_count.load(std::memory_order_relaxed);
}

inline void* Allocate(std::size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

// A benchmark's timed loop, one `frame` an iteration; the heap allocations a frame go into
// the counter "allocs_per_frame".
template <class State, class Frame>
void TimedFrames(State& state, Frame frame) {
    const long before = Count();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Count() - before) / static_cast<double>(std::max(1L, frames));
}

}  // namespace alloccount

// (GCC takes the free() in these replacements for a mismatch once they are inlined.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    return alloccount::Allocate(n);
}
void* operator new[](std::size_t n) {
    return alloccount::Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return alloccount::AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return alloccount::AllocateAligned(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    alloccount::g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    alloccount::g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return alloccount::AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return alloccount::AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
