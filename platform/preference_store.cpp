#include "platform/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "platform/paths.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kApplicationId = 0x50564C50;  // "PVLP": tells our file from any other SQLite file
constexpr int32_t kSchemaVersion = 1;
// `value` has no declared type, so SQLite keeps integers as integers and text as text.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr int kBusyTimeoutMs = 250;  // another connection (the inspection tool) is only reading

void Log(eng::LogLevel level, const std::string& text) {
    eng::log::Write(level, "PreferenceStore: " + text);
}

std::string Describe(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s + " (code " + std::to_string(db ? sqlite3_extended_errcode(db) : rc) + ")";
}

// The result code says the file itself is not a usable database (as opposed to "cannot get at it").
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

bool Exec(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK;
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// Runs a query that returns one value; false (and the code) on any error.
bool QueryText(sqlite3* db, const char* sql, std::string* out, int* rcOut) {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.s, 0);
        *out = t ? reinterpret_cast<const char*>(t) : "";
        return true;
    }
    *rcOut = rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &tm);
    return buf;
}

enum class Verdict { Good, Broken, Unreachable };

struct Loaded {
    Verdict verdict = Verdict::Unreachable;
    std::string reason;
    std::vector<PreferenceStore::Entry> rows;
};

// Checks that `db` is one of our stores and reads every row.
Loaded Inspect(sqlite3* db) {
    Loaded out;
    int rc = SQLITE_OK;
    std::string text;
    if (!QueryText(db, "PRAGMA quick_check", &text, &rc)) {
        out.verdict = IsDamage(rc) ? Verdict::Broken : Verdict::Unreachable;
        out.reason = Describe(db, rc);
        return out;
    }
    if (text != "ok") {
        out.verdict = Verdict::Broken;
        out.reason = "damaged (" + text + ")";
        return out;
    }
    std::string appId, version;
    if (!QueryText(db, "PRAGMA application_id", &appId, &rc) ||
        !QueryText(db, "PRAGMA user_version", &version, &rc)) {
        out.verdict = IsDamage(rc) ? Verdict::Broken : Verdict::Unreachable;
        out.reason = Describe(db, rc);
        return out;
    }
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        out.verdict = Verdict::Broken;
        out.reason =
            "not a preference store (application id " + appId + ", version " + version + ")";
        return out;
    }
    Stmt st;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) {
        bool schema = (rc & 0xff) == SQLITE_ERROR;  // no such table or column
        out.verdict = schema || IsDamage(rc) ? Verdict::Broken : Verdict::Unreachable;
        out.reason = (schema ? "wrong schema: " : "") + Describe(db, rc);
        return out;
    }
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
        switch (sqlite3_column_type(st.s, 1)) {
            case SQLITE_INTEGER: {
                // A hand-edited number past 32 bits reads as the nearest one that fits, so a
                // huge count stays huge instead of reading as the caller's default.
                const sqlite3_int64 v = sqlite3_column_int64(st.s, 1);
                const int32_t fit = static_cast<int32_t>(std::clamp<sqlite3_int64>(
                    v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
                if (fit != v) {
                    Log(eng::LogLevel::Warning, "key " + key + ": " + std::to_string(v) +
                                                    " is not a 32-bit integer; reading " +
                                                    std::to_string(fit));
                }
                out.rows.push_back({std::move(key), fit});
                break;
            }
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
                std::string value(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 1)));
                out.rows.push_back({std::move(key), std::move(value)});
                break;
            }
            default:
                Log(eng::LogLevel::Warning, "ignoring key " + key + ": neither integer nor text");
        }
    }
    if (rc != SQLITE_DONE) {
        out.verdict = IsDamage(rc) ? Verdict::Broken : Verdict::Unreachable;
        out.reason = Describe(db, rc);
        out.rows.clear();
        return out;
    }
    out.verdict = Verdict::Good;
    return out;
}

struct Connection {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

void OpenDb(Connection& c, const std::string& path, int flags, const char* vfs) {
    c.rc = sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, vfs);
    if (c.db) {
        sqlite3_extended_result_codes(c.db, 1);
        sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    }
}

// Reads a store without writing anything. With no log holding writes (the store was closed
// cleanly) the main file alone is the whole store, and it is read as an unchanging file: SQLite
// then makes no log or index files, and it works in a folder that refuses new files. Otherwise
// (the game is running, or was killed) the log is read through SQLite's index as usual.
Loaded ReadOnly(const std::string& path, const char* vfs) {
    std::error_code ec;
    const bool logHasWrites =
        fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0 && !ec;
    Connection c;
    if (!logHasWrites) {
        std::string uri = "file:";
        for (char ch : path) {
            if (ch == '?' || ch == '#' || ch == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
                uri += hex;
            } else {
                uri += ch;
            }
        }
        uri += "?immutable=1";
        OpenDb(c, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    } else {
        OpenDb(c, path, SQLITE_OPEN_READONLY, vfs);
    }
    if (c.rc == SQLITE_OK) return Inspect(c.db);
    Loaded loaded;
    loaded.verdict = IsDamage(c.rc) ? Verdict::Broken : Verdict::Unreachable;
    loaded.reason = Describe(c.db, c.rc);
    return loaded;
}

// Moves `path` (and its write-ahead log) to a timestamped name. Returns the new name or empty.
std::string MoveAside(const std::string& path, const std::string& reason) {
    std::string base = path + ".broken-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        Log(eng::LogLevel::Error, "cannot move the unusable store " + path + " aside (" +
                                      ec.message() + "); it stays in place: " + reason);
        return {};
    }
    std::error_code ignore;
    if (fs::exists(path + "-wal", ignore)) fs::rename(path + "-wal", target + "-wal", ignore);
    fs::remove(path + "-shm", ignore);  // shared-memory index, rebuilt from the log
    Log(eng::LogLevel::Warning, "store " + path + " was unusable (" + reason + "); moved to " +
                                    target + " and starting a fresh store");
    return target;
}

// Builds an empty store under a temporary name and renames it into place, so the path never
// holds a half-made file.
bool CreateFresh(const std::string& path, const char* vfs, std::string* why) {
    std::string tmp = path + ".new";
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::remove(tmp + "-journal", ec);
    {
        Connection c;
        OpenDb(c, tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " +
                          kCreateTable + "; PRAGMA journal_mode = WAL;";
        if (c.rc != SQLITE_OK || !Exec(c.db, sql.c_str(), &c.rc)) {
            *why = Describe(c.db, c.rc);
            sqlite3_close_v2(c.Release());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        *why = ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::unique_ptr<PreferenceStore>& DefaultSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, PreferenceStoreOptions options, bool readOnly)
    : path_(std::move(path)), options_(options), readOnly_(readOnly) {}

PreferenceStore::~PreferenceStore() {
    // A last try for values kept while the file was out of reach (retries are spaced out, so
    // the disk may have had room again for a moment already).
    if (!readOnly_ && !dirty_.empty() && !WritePending()) {
        Log(eng::LogLevel::Error, "closing " + path_ + " with " + std::to_string(dirty_.size()) +
                                      " values that never reached it");
    }
    Disconnect();
}

void PreferenceStore::Disconnect() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(std::string path,
                                                       PreferenceStoreOptions options) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(path), options, false));
    store->lastAttempt_ = store->Now();
    store->attempted_ = true;
    if (!store->Connect()) {
        Log(eng::LogLevel::Error, "store " + store->path_ +
                                      " is not writable now; values are kept in memory until a "
                                      "write reaches it");
    }
    return store;
}

bool PreferenceStore::Connect() {
    std::error_code ec;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool exists = fs::exists(path_, ec);
        if (exists && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
            movedAside_ = MoveAside(path_, "empty file");
            if (movedAside_.empty()) return false;
            exists = false;
        }
        if (!exists) {
            // A log left without its store (the player deleted only the main file) would be
            // replayed into the fresh one; keep it aside instead.
            if (fs::exists(path_ + "-wal", ec)) {
                std::string aside = path_ + ".broken-" + UtcStamp() + "-wal";
                fs::rename(path_ + "-wal", aside, ec);
                Log(eng::LogLevel::Warning,
                    "found " + path_ + "-wal without its store; moved to " + aside);
            }
            fs::remove(path_ + "-shm", ec);
            std::string why;
            if (!CreateFresh(path_, options_.vfs, &why)) {
                NoteFailure("create", "cannot create " + path_ + ": " + why);
                return false;
            }
        }
        Connection c;
        OpenDb(c, path_, SQLITE_OPEN_READWRITE, options_.vfs);
        int rc = c.rc;
        Loaded loaded;
        if (rc != SQLITE_OK) {
            loaded.verdict = IsDamage(rc) ? Verdict::Broken : Verdict::Unreachable;
            loaded.reason = Describe(c.db, rc);
        } else {
            loaded = Inspect(c.db);
        }
        if (loaded.verdict == Verdict::Broken) {
            sqlite3_close_v2(c.Release());
            movedAside_ = MoveAside(path_, loaded.reason);
            if (movedAside_.empty()) return false;
            continue;  // once more, on a fresh file
        }
        if (loaded.verdict == Verdict::Unreachable) {
            // Read what we can so the game sees the player's values, but keep no connection:
            // the next write tries again from the start.
            std::string reason = loaded.reason;
            loaded = ReadOnly(path_, options_.vfs);
            if (loaded.verdict == Verdict::Good) {
                for (auto& row : loaded.rows) {
                    if (!dirty_.contains(row.key)) mirror_[row.key] = std::move(row.value);
                }
            }
            NoteFailure("open", "cannot open " + path_ + " for writing: " + reason);
            return false;
        }
        if (sqlite3_db_readonly(c.db, "main") == 1) {
            for (auto& row : loaded.rows) {
                if (!dirty_.contains(row.key)) mirror_[row.key] = std::move(row.value);
            }
            NoteFailure("read-only", path_ + " is read-only");
            return false;
        }
        // Stores made by CreateFresh are WAL already; this only converts a store copied in.
        const char* sync = options_.durability == Durability::PowerCut
                               ? "PRAGMA synchronous = FULL"
                               : "PRAGMA synchronous = NORMAL";
        if (!Exec(c.db, "PRAGMA journal_mode = WAL", &rc) || !Exec(c.db, sync, &rc) ||
            !Exec(c.db, "PRAGMA journal_size_limit = 1048576", &rc) ||
            (rc = sqlite3_prepare_v3(c.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_,
                                     nullptr)) != SQLITE_OK) {
            NoteFailure("setup", "cannot set up " + path_ + ": " + Describe(c.db, rc));
            return false;
        }
        // The file is the truth, except for values written while it was out of reach.
        for (auto& row : loaded.rows) {
            if (!dirty_.contains(row.key)) mirror_[row.key] = std::move(row.value);
        }
        db_ = c.Release();
        return true;
    }
    return false;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenReadOnly(const std::string& path,
                                                               std::string* why) {
    std::error_code ec;
    auto fail = [&](std::string reason) -> std::unique_ptr<PreferenceStore> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (!fs::exists(path, ec)) return fail("no store at " + path);
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0) {
        return fail(path + " is empty (the game moves it aside at its next start)");
    }
    Loaded loaded = ReadOnly(path, nullptr);
    if (loaded.verdict != Verdict::Good) return fail("cannot read " + path + ": " + loaded.reason);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, {}, true));
    for (auto& row : loaded.rows) store->mirror_[row.key] = std::move(row.value);
    return store;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return mirror_.contains(key);
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    return Set(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, std::string(value));
}

bool PreferenceStore::Set(std::string_view key, Value value) {
    if (readOnly_) {
        Log(eng::LogLevel::Error, "store opened read-only; not writing " + std::string(key));
        return false;
    }
    auto it = mirror_.find(key);
    if (it != mirror_.end() && it->second == value && !dirty_.contains(key)) {
        if (!dirty_.empty()) RetryIfDue();
        return true;  // this value is in the file already
    }
    if (it == mirror_.end()) {
        it = mirror_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (dirty_.empty() && db_) {
        const int rc = WriteOne(it->first, it->second);
        if (rc == SQLITE_DONE) {
            AfterWrite();
            return true;
        }
        dirty_.insert(it->first);
        lastAttempt_ = Now();
        attempted_ = true;
        WriteFailed(rc, "cannot write " + it->first + " to " + path_);
        return false;
    }
    dirty_.insert(it->first);
    return RetryIfDue();
}

bool PreferenceStore::Flush() {
    if (dirty_.empty()) return true;
    return WritePending();
}

std::chrono::steady_clock::time_point PreferenceStore::Now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

bool PreferenceStore::RetryIfDue() {
    // A full disk or a read-only folder fails every write the same way: trying again on each
    // new value would only cost time and flood the log.
    if (attempted_ && Now() - lastAttempt_ < kRetryInterval) return false;
    return WritePending();
}

int PreferenceStore::WriteOne(std::string_view key, const Value& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *i);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

void PreferenceStore::WriteFailed(int rc, const std::string& what) {
    const std::string text = what + ": " + Describe(db_, rc);
    if (IsDamage(rc)) {
        // The file broke under us. Every value is still in memory: start a fresh file and
        // write them all there, at the next write.
        Disconnect();
        movedAside_ = MoveAside(path_, Describe(nullptr, rc));
        for (const auto& [k, v] : mirror_) dirty_.insert(k);
        attempted_ = false;
    } else if ((rc & 0xff) != SQLITE_FULL && (rc & 0xff) != SQLITE_BUSY) {
        Disconnect();  // read-only, moved or I/O error: reconnect on the next retry
    }
    NoteFailure(std::to_string(rc & 0xff), text);
}

bool PreferenceStore::WritePending() {
    lastAttempt_ = Now();
    attempted_ = true;
    if (!db_ && !Connect()) return false;
    if (dirty_.empty()) return true;
    int rc = SQLITE_OK;
    if (!Exec(db_, "BEGIN IMMEDIATE", &rc)) {
        WriteFailed(rc, "cannot write to " + path_);
        return false;
    }
    for (const std::string& key : dirty_) {
        rc = WriteOne(key, mirror_.at(key));
        if (rc != SQLITE_DONE) {
            Exec(db_, "ROLLBACK");
            WriteFailed(rc, "cannot write " + key + " to " + path_);
            return false;
        }
    }
    // Only a COMMIT that returns puts the values in the file; until then they stay pending.
    if (!Exec(db_, "COMMIT", &rc)) {
        Exec(db_, "ROLLBACK");  // a failed COMMIT may leave the transaction open
        WriteFailed(rc, "cannot write to " + path_);
        return false;
    }
    if (failing_) {
        Log(eng::LogLevel::Info, "writing to " + path_ + " again; " +
                                     std::to_string(dirty_.size()) + " kept values written");
    }
    failing_ = false;
    failureKind_.clear();
    dirty_.clear();
    AfterWrite();
    return true;
}

void PreferenceStore::AfterWrite() {
    if (failing_) {
        Log(eng::LogLevel::Info, "writing to " + path_ + " again");
        failing_ = false;
        failureKind_.clear();
    }
}

void PreferenceStore::NoteFailure(const std::string& kind, const std::string& what) {
    // One line when writes start failing and one when the reason changes; the same failure
    // again (every write on a full disk) is not news.
    const bool news = !failing_ || kind != failureKind_;
    failing_ = true;
    failureKind_ = kind;
    if (!news) return;
    std::string pending = dirty_.empty()
                              ? ""
                              : "; " + std::to_string(dirty_.size()) +
                                    " values kept in memory and retried at most once a second";
    Log(eng::LogLevel::Error, what + pending);
}

std::vector<PreferenceStore::Entry> PreferenceStore::List() const {
    std::vector<Entry> out;
    out.reserve(mirror_.size());
    for (const auto& [k, v] : mirror_) out.push_back({k, v});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

void PreferenceStore::SetDefault(std::unique_ptr<PreferenceStore> store) {
    DefaultSlot() = std::move(store);
}

bool PreferenceStore::HasDefault() {
    return DefaultSlot() != nullptr;
}

PreferenceStore& PreferenceStore::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = Open(WritableDir() + kFileName);
    return *slot;
}

}  // namespace plat
