#pragma once
// Recycled memory for the small objects the engine makes and drops all the time (routine
// frames, tweens): a freed block goes onto a list of its size and the next object of that size
// takes it, so a screen that keeps starting routines and tweens stops asking the heap once it has
// run for a while. Blocks are grouped by 64 bytes up to kLargest; larger ones go to the heap.
// Each list keeps at most kKeep blocks (a burst of thousands is handed back to the heap), and
// each thread has its own lists.
//
//   static void* operator new(std::size_t n) { return eng::block_pool::Allocate(n); }
//   static void operator delete(void* p, std::size_t n) noexcept { eng::block_pool::Free(p, n); }
#include <cstddef>

namespace eng::block_pool {

inline constexpr std::size_t kStep = 64;
inline constexpr std::size_t kLargest = 2048;
inline constexpr std::size_t kKeep = 512;

void* Allocate(std::size_t size);
// `size` must be the size given to Allocate.
void Free(void* block, std::size_t size) noexcept;
// Blocks waiting on this thread's lists (for tests).
std::size_t Kept();

}  // namespace eng::block_pool
