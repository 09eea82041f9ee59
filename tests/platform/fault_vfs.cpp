/*
 * Registers a copy of SQLite's default VFS under a second name, with its own open call. Each file
 * opened through it is a File whose methods pass the call on to the real file; Write and Sync
 * first look at the shared flag and return SQLITE_FULL while it is set. Install has to run before
 * a database is opened by that name. The flag and the counter are global, so they act on all files
 * of this VFS together.
 */
#include "platform/fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace FaultVfs {
namespace {

// Atomic, so a test can switch the flag while another thread is writing.
std::atomic<bool> gFull{false};
std::atomic<int> gRefused{0};
sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;

struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and the casts to File rely
    // on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (gFull) {
        ++gRefused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
// Still works on a full disk, as cutting a file needs no new space.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (gFull) {
        ++gRefused;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReserved(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceChars(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
    return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, pp);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del) {
    return Real(f)->pMethods->xShmUnmap(Real(f), del);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** pp) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, pp);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// Filled by position. The leading 3 is the interface version, which tells SQLite that the shared
// memory and fetch entries exist, so the real file must have them too.
const sqlite3_io_methods kMethods = {3,           Close,      Read,        Write,  Truncate,
                                     Sync,        FileSize,   Lock,        Unlock, CheckReserved,
                                     FileControl, SectorSize, DeviceChars, ShmMap, ShmLock,
                                     ShmBarrier,  ShmUnmap,   Fetch,       Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. Following
    // the real file's pointer closes it exactly when it needs closing.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

void Install() {
    if (gReal) return;
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = *gReal;
    gVfs.zName = kName;
    // SQLite allocates this many bytes for each file, so it must hold the wrapper and the real
    // file behind it.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.xOpen = Open;
    // The 0 keeps the old default VFS, so connections that do not ask for this name are
    // unaffected.
    sqlite3_vfs_register(&gVfs, 0);
}

void SetDiskFull(bool full) {
    gFull = full;
}

int RefusedWrites() {
    return gRefused;
}

void ResetRefusedWrites() {
    gRefused = 0;
}

}  // namespace FaultVfs
