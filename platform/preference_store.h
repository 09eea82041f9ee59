#pragma once
// The player's key-value preference store: text keys to 32-bit integers or to text.
//
//   auto store = plat::PreferenceStore::Open(plat::WritableDir() +
//                                            plat::PreferenceStore::kFileName);
//   store->SetInt("PLAYER_MONEY", 500);              // in the file when it returns
//   int money = store->GetInt("PLAYER_MONEY", 0);    // absent keys give the caller's default
//
// The file (SQLite, WAL) is the truth; reads come from an in-memory mirror of it that every
// write keeps in step. A write that cannot reach the file (read-only or full disk) is kept in
// memory so the game goes on; the kept values are retried together, in one transaction, at most
// once a second (with a later write, at Flush, and at close). The log says once that writes
// fail and once that they work again. A file that
// is not a store (garbage, truncated, cut short by a few bytes, empty, another schema) is moved
// aside under a timestamped name; the newest good backup is restored, and every value that still
// reads well in the damaged file is carried over. Keys are never deleted.
//
// Backups: at each open and at most once an hour of play (while values change), SQLite's online
// backup copies the store to backups/<name>-<number>-<UTC time>.db beside it. A copy counts only
// once it reads back whole; the newest kBackupsKept stay.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

enum class Durability {
    // A returned write survives the process being killed or crashing (the commit is in the
    // kernel's file cache); a power cut may lose the last few writes but never corrupts the file.
    Process,
    // Also survives a power cut: every write waits for the disk (an fsync per write).
    PowerCut,
};

struct PreferenceStoreOptions {
    Durability durability = Durability::Process;
    const char* vfs = nullptr;  // SQLite VFS name; tests use one that injects disk faults
    // Paces retries of kept writes; tests drive it by hand. Empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

class PreferenceStore {
  public:
    using Value = std::variant<int32_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    static constexpr const char* kFileName = "preferences.db";
    static constexpr std::chrono::seconds kRetryInterval{1};
    static constexpr size_t kBackupsKept = 5;

    // Never fails: a broken file is moved aside and replaced; a location that cannot be written
    // gives a store that keeps its values in memory until a write reaches the file.
    static std::unique_ptr<PreferenceStore> Open(std::string path,
                                                 PreferenceStoreOptions options = {});
    // Reads an existing store without changing anything on disk (for inspection). Null, with the
    // reason in `why`, when there is no store or it cannot be read.
    static std::unique_ptr<PreferenceStore> OpenReadOnly(const std::string& path,
                                                         std::string* why = nullptr);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holding text reads as the default through GetInt, and an integer through GetString.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    // True when the value (and every earlier pending one) is in the file. False: the value is
    // kept in memory and retried with the others (at most once a second).
    bool SetInt(std::string_view key, int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    // Retries the pending writes now, however recent the last try; true when none is left.
    bool Flush();

    std::vector<Entry> List() const;  // every key, sorted
    size_t PendingWrites() const { return dirty_.size(); }
    bool IsReadOnly() const { return readOnly_; }
    // Where a broken file was moved at open, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // The backup restored in place of a broken file, or empty.
    const std::string& RestoredFrom() const { return restoredFrom_; }
    const std::string& Path() const { return path_; }

    // The process-wide store of the game. The launcher sets it; the first Default() without one
    // opens WritableDir() + kFileName.
    static void SetDefault(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Default();
    static bool HasDefault();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Eq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    PreferenceStore(std::string path, PreferenceStoreOptions options, bool readOnly);
    bool Set(std::string_view key, Value value);
    bool Connect();  // opens or creates the file and loads it into the mirror
    int WriteOne(std::string_view key, const Value& value);  // SQLite's result code
    bool WritePending();                                     // all kept values, one transaction
    bool RetryIfDue();
    void WriteFailed(int rc, const std::string& what);
    void AfterWrite();  // a write reached the file
    void Disconnect();
    void NoteFailure(const std::string& kind, const std::string& what);
    void Recover(const std::string& damaged);  // fills the mirror in place of a broken file
    bool MakeBackup();
    std::chrono::steady_clock::time_point Now() const;

    std::string path_;
    PreferenceStoreOptions options_;
    bool readOnly_ = false;
    bool failing_ = false;     // the last write did not reach the file
    std::string failureKind_;  // why, as last logged
    bool attempted_ = false;   // lastAttempt_ holds the last time the file was tried
    std::chrono::steady_clock::time_point lastAttempt_{};
    std::string movedAside_;
    std::string restoredFrom_;
    bool loaded_ = false;  // the mirror holds what a file held
    std::chrono::steady_clock::time_point lastBackup_{};
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unordered_map<std::string, Value, Hash, Eq> mirror_;
    std::unordered_set<std::string, Hash, Eq> dirty_;  // in memory, not yet in the file
};

}  // namespace plat
