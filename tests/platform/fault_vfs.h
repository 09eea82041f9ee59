#pragma once
// A SQLite VFS over the default one that can pretend the disk is full, for tests of the store.
//
//   FaultVfs::Install();                       // registers "pv_fault" (once per process)
//   FaultVfs::SetDiskFull(true);               // every write and sync now fails with SQLITE_FULL
//   plat::PreferenceStoreOptions o; o.vfs = FaultVfs::kName;
//   FaultVfs::RefusedWrites();                 // how many writes it refused since the reset
namespace FaultVfs {
inline constexpr const char* kName = "pv_fault";
void Install();
void SetDiskFull(bool full);
// Writes and syncs refused since the last reset: how hard the store pressed a full disk.
int RefusedWrites();
void ResetRefusedWrites();
}  // namespace FaultVfs
