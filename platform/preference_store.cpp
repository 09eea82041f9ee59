#include "platform/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "platform/paths.h"
#include "platform/web.h"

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
constexpr const char* kBackupFolder = "backups";
[[maybe_unused]] constexpr size_t kBackupsKept = PreferenceStore::kBackupsKept;
constexpr std::chrono::hours kBackupInterval{1};  // of play, while values change
// A damaged store bigger than this is not read back for values (a player's store is well under
// a megabyte; a bigger file is not ours to trust).
constexpr uintmax_t kMaxSalvageBytes = uintmax_t{64} << 20;
constexpr size_t kMaxKeyBytes = 1024;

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

// Page size from a SQLite header, or 0 when `head` (the file's first 100 bytes) is not one.
uint32_t PageSize(const std::string& head) {
    static const char kMagic[] = "SQLite format 3";
    if (head.size() < 100 || head.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) return 0;
    uint32_t size = (static_cast<uint8_t>(head[16]) << 8) | static_cast<uint8_t>(head[17]);
    if (size == 1) size = 65536;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return 0;
    return size;
}

std::string ReadHead(const std::string& path) {
    std::string head(100, '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return head;
}

// SQLite only ever writes whole pages to the main file. A file cut short by a few bytes (an
// interrupted copy or restore) still opens and passes SQLite's own checks, with the lost tail of
// the last page read as zeros: values change silently. Empty text when the size is whole.
std::string CutShort(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return {};
    const uint32_t page = PageSize(ReadHead(path));
    if (page == 0 || size % page == 0) return {};
    return "cut short: " + std::to_string(size) + " bytes is not a whole number of " +
           std::to_string(page) + "-byte pages";
}

bool ValidUtf8(std::string_view s) {
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // shortest form per length
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// What a row read back from a damaged file must look like to be carried over: a key the game
// could have written (printable UTF-8 of a sane length) and a text value that is UTF-8.
bool WellFormed(const std::string& key, const PreferenceStore::Value& value) {
    if (key.empty() || key.size() > kMaxKeyBytes || !ValidUtf8(key)) return false;
    for (char ch : key) {
        if (static_cast<uint8_t>(ch) < 0x20 || ch == 0x7F) return false;
    }
    const std::string* text = std::get_if<std::string>(&value);
    return !text || ValidUtf8(*text);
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
    if (std::string cut = CutShort(path); !cut.empty()) {
        Loaded broken;
        broken.verdict = Verdict::Broken;
        broken.reason = std::move(cut);
        return broken;
    }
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

bool ReadFile(const std::string& path, uintmax_t limit, std::string* out) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    out->assign(static_cast<size_t>(size), '\0');
    in.read(out->data(), static_cast<std::streamsize>(size));
    return static_cast<bool>(in);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

using RowMap = std::map<std::string, PreferenceStore::Value>;

// Every well-formed row a scan reaches before SQLite reports damage. Rows read twice must agree.
void ScanRows(sqlite3* db, const char* sql, RowMap* rows, std::set<std::string>* disputed) {
    Stmt st;
    if (sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
        PreferenceStore::Value value;
        if (sqlite3_column_type(st.s, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st.s, 1);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                continue;
            value = static_cast<int32_t>(v);
        } else if (sqlite3_column_type(st.s, 1) == SQLITE_TEXT) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
            value = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 1)));
        } else {
            continue;
        }
        if (!WellFormed(key, value)) continue;
        auto [it, added] = rows->emplace(key, value);
        if (!added && it->second != value) disputed->insert(key);
    }
}

// Reads what can still be read from one copy of a damaged store: forwards until the first
// damaged page, then backwards from the end to it. Nothing when it is not one of our stores.
RowMap ReadDamagedCopy(const std::string& path, const char* vfs) {
    RowMap rows;
    std::set<std::string> disputed;
    Connection c;
    OpenDb(c, path, SQLITE_OPEN_READWRITE, vfs);
    if (c.rc != SQLITE_OK) return rows;
    // Read past a page count the header gets wrong, and check each cell's size as it is read.
    Exec(c.db, "PRAGMA writable_schema = ON; PRAGMA cell_size_check = ON; PRAGMA query_only = ON");
    std::string appId;
    int rc = SQLITE_OK;
    if (!QueryText(c.db, "PRAGMA application_id", &appId, &rc) ||
        appId != std::to_string(kApplicationId)) {
        return rows;
    }
    ScanRows(c.db, "SELECT key, value FROM prefs ORDER BY key", &rows, &disputed);
    ScanRows(c.db, "SELECT key, value FROM prefs ORDER BY key DESC", &rows, &disputed);
    for (const std::string& key : disputed) rows.erase(key);
    return rows;
}

// The rows of a damaged store that can be trusted. When the file is cut short, the lost tail
// of its last page is unknown: the file is read twice, the tail filled once with 0x00 and once
// with 0xFF bytes, and only rows that read the same both times are kept (a row that touches the
// lost bytes reads differently, or not at all). The copies (with the store's log, if any) are
// made beside the damaged file and removed afterwards.
std::vector<PreferenceStore::Entry> Salvage(const std::string& broken, const char* vfs) {
    std::string bytes;
    if (!ReadFile(broken, kMaxSalvageBytes, &bytes)) return {};
    const uint32_t page = PageSize(bytes.substr(0, 100));
    if (page == 0) return {};
    std::string wal;
    std::error_code ec;
    const bool hasWal =
        fs::exists(broken + "-wal", ec) && ReadFile(broken + "-wal", kMaxSalvageBytes, &wal);
    std::vector<std::string> copies;
    if (const size_t lost = (page - bytes.size() % page) % page; lost > 0) {
        copies.push_back(bytes + std::string(lost, '\x00'));
        copies.push_back(bytes + std::string(lost, '\xFF'));
    } else {
        copies.push_back(std::move(bytes));
    }
    const std::string tmp = broken + ".read";
    std::optional<RowMap> agreed;
    for (const std::string& copy : copies) {
        RowMap rows;
        if (WriteFile(tmp, copy) && (!hasWal || WriteFile(tmp + "-wal", wal))) {
            rows = ReadDamagedCopy(tmp, vfs);
        }
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(tmp + suffix, ec);
        if (!agreed) {
            agreed = std::move(rows);
            continue;
        }
        for (auto it = agreed->begin(); it != agreed->end();) {
            auto other = rows.find(it->first);
            it = other == rows.end() || other->second != it->second ? agreed->erase(it)
                                                                    : std::next(it);
        }
    }
    std::vector<PreferenceStore::Entry> out;
    if (agreed) {
        for (auto& [k, v] : *agreed) out.push_back({k, std::move(v)});
    }
    return out;
}

// --- backups: backups/<store name>-<number>-<UTC time>.db beside the store ---

struct BackupFile {
    uint64_t number = 0;
    std::string path;
    std::string stamp;  // YYYYMMDD-HHMMSSZ, UTC
};

std::string BackupDir(const std::string& storePath) {
    fs::path parent = fs::path(storePath).parent_path();
    return (parent / kBackupFolder).string() + "/";
}

std::string BackupPrefix(const std::string& storePath) {
    return fs::path(storePath).stem().string() + "-";
}

// Newest first.
std::vector<BackupFile> ListBackups(const std::string& storePath) {
    std::vector<BackupFile> out;
    const std::string prefix = BackupPrefix(storePath);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(BackupDir(storePath), ec)) {
        const std::string name = e.path().filename().string();
        // <prefix><number>-<YYYYMMDD-HHMMSSZ>.db
        if (name.rfind(prefix, 0) != 0 || !name.ends_with(".db")) continue;
        const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 3);
        const size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        BackupFile b;
        auto [end, err] = std::from_chars(rest.data(), rest.data() + dash, b.number);
        if (err != std::errc() || end != rest.data() + dash) continue;
        b.path = e.path().string();
        b.stamp = rest.substr(dash + 1);
        out.push_back(std::move(b));
    }
    std::sort(out.begin(), out.end(),
              [](const BackupFile& a, const BackupFile& b) { return a.number > b.number; });
    return out;
}

// "20261224-150405Z" as "2026-12-24 15:04:05 UTC".
std::string ReadableStamp(const std::string& stamp) {
    if (stamp.size() != 16) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + " UTC";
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
        return store;
    }
    if (!store->dirty_.empty()) store->WritePending();  // values recovered from a damaged file
    store->MakeBackup();
    return store;
}

bool PreferenceStore::Connect() {
    std::error_code ec;
    // Moves an unusable file aside and decides what stands in for it. Before anything was read,
    // that is the newest good backup plus what still reads well in the damaged file; later, the
    // mirror is newer than any file and is written whole into a fresh one.
    auto setAside = [&](const std::string& reason) {
        movedAside_ = MoveAside(path_, reason);
        if (movedAside_.empty()) return false;
        if (loaded_) {
            for (const auto& [k, v] : mirror_) dirty_.insert(k);
        } else {
            Recover(movedAside_);
        }
        return true;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool exists = fs::exists(path_, ec);
        if (exists && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
            if (!setAside("empty file")) return false;
            exists = false;
        }
        if (exists) {
            if (std::string cut = CutShort(path_); !cut.empty()) {
                if (!setAside(cut)) return false;
                exists = false;
            }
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
            if (!setAside(loaded.reason)) return false;
            continue;  // once more, on a fresh file
        }
        // The file is the truth, except for values written while it was out of reach.
        auto load = [&](std::vector<Entry>& rows) {
            for (auto& row : rows) {
                auto kept = dirty_.find(row.key);
                if (kept == dirty_.end()) {
                    mirror_[row.key] = std::move(row.value);
                } else if (mirror_.at(row.key) == row.value) {
                    dirty_.erase(kept);  // a recovered value the file already holds
                }
            }
            loaded_ = true;
        };
        if (loaded.verdict == Verdict::Unreachable) {
            // Read what we can so the game sees the player's values, but keep no connection:
            // the next write tries again from the start.
            std::string reason = loaded.reason;
            loaded = ReadOnly(path_, options_.vfs);
            if (loaded.verdict == Verdict::Good) load(loaded.rows);
            NoteFailure("open", "cannot open " + path_ + " for writing: " + reason);
            return false;
        }
        if (sqlite3_db_readonly(c.db, "main") == 1) {
            load(loaded.rows);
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
        load(loaded.rows);
        db_ = c.Release();
        return true;
    }
    return false;
}

void PreferenceStore::Recover(const std::string& damaged) {
    std::vector<Entry> salvaged = Salvage(damaged, options_.vfs);
    std::string from;
    size_t restored = 0;
    for (const BackupFile& b : ListBackups(path_)) {
        // Checked again here: a backup can be damaged since it was made.
        Loaded backup = ReadOnly(b.path, options_.vfs);
        if (backup.verdict != Verdict::Good) {
            Log(eng::LogLevel::Warning,
                "backup " + b.path + " is not usable (" + backup.reason + "); trying an older one");
            continue;
        }
        for (auto& row : backup.rows) {
            dirty_.insert(row.key);
            mirror_[row.key] = std::move(row.value);
        }
        restored = backup.rows.size();
        from = b.path + " (made " + ReadableStamp(b.stamp) + ")";
        restoredFrom_ = b.path;
        break;
    }
    // The damaged file is newer than any backup: what still reads well in it wins.
    size_t carried = 0;
    for (auto& row : salvaged) {
        auto it = mirror_.find(row.key);
        if (it != mirror_.end() && it->second == row.value) continue;
        dirty_.insert(row.key);
        mirror_[row.key] = std::move(row.value);
        ++carried;
    }
    const std::string tail = "; carried over " + std::to_string(carried) +
                             " values from the damaged file (" + std::to_string(salvaged.size()) +
                             " still read well)";
    if (from.empty()) {
        Log(eng::LogLevel::Warning, "no usable backup of " + path_ + tail);
    } else {
        Log(eng::LogLevel::Warning,
            "restored " + std::to_string(restored) + " values from the backup " + from + tail);
    }
}

bool PreferenceStore::MakeBackup() {
    lastBackup_ = Now();
    if (!db_ || mirror_.empty()) return false;  // nothing worth keeping yet
    auto fail = [&](const std::string& why) {
        Log(eng::LogLevel::Warning, "cannot make a backup of " + path_ + ": " + why);
        return false;
    };
    const std::string dir = BackupDir(path_);
    std::string why;
    if (!MakeDirs(dir, &why)) return fail(why);
    std::vector<BackupFile> old = ListBackups(path_);
    char number[24];
    std::snprintf(number, sizeof number, "%06llu",
                  static_cast<unsigned long long>(old.empty() ? 1 : old.front().number + 1));
    const std::string target = dir + BackupPrefix(path_) + number + "-" + UtcStamp() + ".db";
    const std::string tmp = target + ".tmp";
    std::error_code ec;
    {
        Connection c;
        OpenDb(c, tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
        // A half-made copy is deleted, never used, so it needs no journal of its own. It waits
        // for the disk only when the store itself does: otherwise a power cut may spoil the
        // newest copy, which the check at restore time then passes over for an older one.
        const char* sync = options_.durability == Durability::PowerCut
                               ? "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL"
                               : "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF";
        if (c.rc == SQLITE_OK) Exec(c.db, sync, &c.rc);
        if (c.rc == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(c.db, "main", db_, "main");
            c.rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(c.db);
            const int finish = sqlite3_backup_finish(b);
            if (c.rc == SQLITE_DONE) c.rc = finish;
        }
        if (c.rc != SQLITE_OK) {
            why = Describe(c.db, c.rc);
            sqlite3_close_v2(c.Release());
            fs::remove(tmp, ec);
            return fail(why);
        }
    }
    // A backup counts only once it reads back as a whole, good store.
    Loaded check = ReadOnly(tmp, options_.vfs);
    if (check.verdict != Verdict::Good) {
        fs::remove(tmp, ec);
        return fail("the copy does not read back: " + check.reason);
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail(ec.message());
    }
    old.insert(old.begin(), BackupFile{0, target, {}});
    for (size_t i = kBackupsKept; i < old.size(); ++i) fs::remove(old[i].path, ec);
    // Copies a crash interrupted.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(BackupPrefix(path_), 0) == 0 && name.ends_with(".db.tmp") &&
            e.path().string() != tmp) {
            std::error_code ignore;
            fs::remove(e.path(), ignore);
        }
    }
    return true;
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
    web::StoreChanged();  // a page keeps the file only once it is copied to IndexedDB
    if (failing_) {
        Log(eng::LogLevel::Info, "writing to " + path_ + " again");
        failing_ = false;
        failureKind_.clear();
    }
    if (Now() - lastBackup_ >= kBackupInterval) MakeBackup();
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
