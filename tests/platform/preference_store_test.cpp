#include "platform/preference_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef __linux__
#include <linux/fs.h>  // the immutable flag; elsewhere (a web build) only the folder's mode
#endif
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/fault_vfs.h"
#include "platform/log_capture.h"
#include "platform/temp_dir.h"
#include "support/native_only.h"

namespace fs = std::filesystem;
using plat::PreferenceStore;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    return out;
}

// A clock the test moves by hand, for the store's retry pacing and backups.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    void Advance(std::chrono::milliseconds d) { now += d; }
    plat::PreferenceStoreOptions Options(const char* vfs = nullptr) {
        plat::PreferenceStoreOptions o;
        o.vfs = vfs;
        o.clock = [this] { return now; };
        return o;
    }
};

using namespace std::chrono_literals;

}  // namespace

TEST(PreferenceStore, AbsentKeysGiveTheCallersDefaultAndWritesReplace) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(store->GetInt("MISSING", 42), 42);
    EXPECT_EQ(store->GetString("MISSING", "You"), "You");
    EXPECT_FALSE(store->HasKey("MISSING"));

    EXPECT_TRUE(store->SetInt("K", 5));
    EXPECT_TRUE(store->SetInt("K", -7));
    EXPECT_EQ(store->GetInt("K", 0), -7);
    // A key holds one kind at a time; reading it as the other kind gives the default.
    EXPECT_TRUE(store->SetString("K", "text now"));
    EXPECT_EQ(store->GetInt("K", 99), 99);
    EXPECT_EQ(store->GetString("K", ""), "text now");
    EXPECT_EQ(store->PendingWrites(), 0u);
}

TEST(PreferenceStore, ValuesOfAnyLengthAndUtf8RoundTripThroughTheFile) {
    TempDir dir;
    std::string megabyte(1 << 20, 'x');
    for (size_t i = 0; i < megabyte.size(); i += 97) megabyte[i] = static_cast<char>('a' + i % 26);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"EMPTY", ""},
        {"EMOJI_NAME", "Mira \xF0\x9F\x92\x96\xE2\x9C\xA8 \xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89"},
        {"WITH_NUL", std::string("a\0b", 3)},
        {"QUOTES", "it's \"quoted\"; DROP TABLE prefs; --"},
        {"x'); DROP TABLE prefs; --", "key is hostile too"},
        {"\xF0\x9F\x8E\x80_KEY", "emoji key"},
        {"LONG", megabyte},
    };
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"ZERO", 0}, {"MIN", INT32_MIN}, {"MAX", INT32_MAX}, {"MINUS_ONE", -1}};
    {
        auto store = PreferenceStore::Open(dir / "p.db");
        for (const auto& [k, v] : texts) ASSERT_TRUE(store->SetString(k, v)) << k;
        for (const auto& [k, v] : ints) ASSERT_TRUE(store->SetInt(k, v)) << k;
    }
    auto store = PreferenceStore::Open(dir / "p.db");
    EXPECT_TRUE(store->MovedAsidePath().empty());
    for (const auto& [k, v] : texts) EXPECT_EQ(store->GetString(k, "?"), v) << k;
    for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 12345), v) << k;
    EXPECT_EQ(store->List().size(), texts.size() + ints.size());
    EXPECT_EQ(IntegrityCheck(dir / "p.db"), "ok");
}

// A child process writes as fast as it can and reports every setter that returned; it is
// killed at a random moment. Everything reported must be in the file afterwards.
TEST(PreferenceStore, EveryReturnedWriteSurvivesSigkill) {
    PV_NATIVE_ONLY("forks a child process and kills it");
    std::mt19937 rng(std::random_device{}());
    for (int round = 0; round < 3; ++round) {
        TempDir dir;
        const std::string path = dir / "p.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PreferenceStore::Open(path);
            for (int32_t i = 1;; ++i) {
                // A new key, one key overwritten again and again, and a growing text.
                std::string key = "K";
                key += std::to_string(i);
                bool ok = store->SetInt(key, i) && store->SetInt("COUNTER", i) &&
                          store->SetString("TEXT", std::string(static_cast<size_t>(i % 500), 'q') +
                                                       std::to_string(i));
                if (!ok) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        // Some writes first, however busy the machine is, then a kill at a random moment.
        int32_t last = 0, v = 0;
        while (last < 20 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 400));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
        while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        close(fds[0]);
        ASSERT_GT(last, 10) << "the child reported too few writes to test anything";

        EXPECT_EQ(IntegrityCheck(path), "ok");
        auto store = PreferenceStore::Open(path);
        EXPECT_TRUE(store->MovedAsidePath().empty());
        for (int32_t i = 1; i <= last; ++i) {
            std::string key = "K";
            key += std::to_string(i);
            ASSERT_EQ(store->GetInt(key, -1), i) << "lost write " << i;
        }
        // The write after the last report may have landed too, nothing later.
        int32_t counter = store->GetInt("COUNTER", -1);
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " vs " << last;
        std::string text = store->GetString("TEXT", "");
        EXPECT_TRUE(text.ends_with(std::to_string(last)) ||
                    text.ends_with(std::to_string(last + 1)))
            << text.substr(text.size() > 20 ? text.size() - 20 : 0);
    }
}

struct BrokenFileCase {
    const char* name;
    std::string (*make)(const std::string& dir);  // returns the bytes the file should have
};

std::string MakeGarbage(const std::string& dir) {
    std::string bytes = "this is not a database, just a text the player's phone left here\n";
    for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 37);
    WriteBytes(dir + "/p.db", bytes);
    return bytes;
}

std::string MakeTruncated(const std::string& dir) {
    {
        auto store = PreferenceStore::Open(dir + "/p.db");
        for (int i = 0; i < 3000; ++i)
            store->SetString("KEY_" + std::to_string(i), std::string(80, 'v'));
    }
    fs::remove(dir + "/p.db-wal");
    std::string bytes = ReadBytes(dir + "/p.db");
    bytes.resize(bytes.size() / 2);
    WriteBytes(dir + "/p.db", bytes);
    return bytes;
}

std::string MakeEmpty(const std::string& dir) {
    WriteBytes(dir + "/p.db", "");
    return "";
}

std::string MakeOtherSchema(const std::string& dir) {
    sqlite3* db = nullptr;
    sqlite3_open(dir.c_str() == nullptr ? "" : (dir + "/p.db").c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE scores (name TEXT, points INTEGER); "
                 "INSERT INTO scores VALUES ('a', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(dir + "/p.db");
}

class BrokenStoreFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenStoreFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string original = GetParam().make(dir.Path());
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "p.db");

    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "moved to"), 1);
    ASSERT_FALSE(store->MovedAsidePath().empty());
    EXPECT_NE(store->MovedAsidePath().find("p.db.broken-"), std::string::npos);
    EXPECT_TRUE(ReadBytes(store->MovedAsidePath()) == original) << "the copy must keep the bytes";
    EXPECT_TRUE(store->List().empty());
    EXPECT_EQ(store->GetInt("KEY_1", -1), -1);

    EXPECT_TRUE(store->SetInt("AFTER", 1));
    store.reset();
    EXPECT_EQ(IntegrityCheck(dir / "p.db"), "ok");
    auto again = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(again->GetInt("AFTER", 0), 1);
    EXPECT_TRUE(again->MovedAsidePath().empty());
    EXPECT_EQ(FilesStartingWith(dir.Path(), "p.db.broken-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenStoreFile,
                         ::testing::Values(BrokenFileCase{"Garbage", MakeGarbage},
                                           BrokenFileCase{"Truncated", MakeTruncated},
                                           BrokenFileCase{"ZeroLength", MakeEmpty},
                                           BrokenFileCase{"OtherSchema", MakeOtherSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

// Built in place: GCC 12 warns wrongly about "literal" + std::to_string(n) here.
std::string NumberedKey(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

std::vector<std::string> Backups(const std::string& dir) {
    std::vector<std::string> out;
    if (!fs::is_directory(dir + "/backups")) return out;
    for (const auto& e : fs::directory_iterator(dir + "/backups")) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

void CutShort(const std::string& path, size_t bytes) {
    ASSERT_FALSE(fs::exists(path + "-wal")) << "the store must be closed";
    fs::resize_file(path, fs::file_size(path) - bytes);
}

// An interrupted copy or restore cut a few bytes off the store. SQLite still opens it and its
// integrity check says ok, but the tail of the last page (here the first value written, the
// hearts) reads as zeros: 777 hearts would read as 768, or vanish under a mangled key. The file
// is taken for damaged, the backup made at the last start is restored, and every value that
// still reads the same however the lost bytes are filled is carried over from the damaged file.
TEST(PreferenceStore, AStoreCutShortByAFewBytesIsRestoredFromTheBackupAndItsGoodValues) {
    for (size_t cut = 1; cut <= 7; ++cut) {
        SCOPED_TRACE("cut by " + std::to_string(cut));
        TempDir dir;
        const std::string path = dir / "p.db";
        {
            auto store = PreferenceStore::Open(path);
            ASSERT_TRUE(store->SetInt("USER_HEART_PELLAVINEHC1", 777));
            ASSERT_TRUE(store->SetInt("PLAYER_MONEY_PELLAVINEHC1", 1500));
            ASSERT_TRUE(store->SetString("DISPLAY_NAME_PELLAVINEHC1", "Mira"));
        }
        {
            auto store = PreferenceStore::Open(path);  // backs up the three values
            ASSERT_EQ(Backups(dir.Path()).size(), 1u);
            ASSERT_TRUE(store->SetInt("PLAYER_MONEY_PELLAVINEHC1", 2000));  // newer than it
            ASSERT_TRUE(store->SetInt("FURNITURE_KEYS_PELLAVINEHC1", 4));
        }
        CutShort(path, cut);
        ASSERT_EQ(IntegrityCheck(path), "ok") << "SQLite alone does not see it";

        LogCapture log;
        auto store = PreferenceStore::Open(path);
        EXPECT_NE(store->MovedAsidePath(), "");
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "cut short"), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "restored 3 values from the backup"), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "(made 20"), 1) << "says from when";
        EXPECT_NE(store->RestoredFrom(), "");
        EXPECT_EQ(store->GetInt("USER_HEART_PELLAVINEHC1", 0), 777);
        EXPECT_EQ(store->GetInt("PLAYER_MONEY_PELLAVINEHC1", 0), 2000);
        EXPECT_EQ(store->GetString("DISPLAY_NAME_PELLAVINEHC1", ""), "Mira");
        EXPECT_EQ(store->GetInt("FURNITURE_KEYS_PELLAVINEHC1", 0), 4);
        EXPECT_EQ(store->List().size(), 4u) << "no mangled keys carried over";
        EXPECT_EQ(store->PendingWrites(), 0u);
        store.reset();

        auto again = PreferenceStore::Open(path);
        EXPECT_EQ(again->MovedAsidePath(), "");
        EXPECT_EQ(again->GetInt("USER_HEART_PELLAVINEHC1", 0), 777);
        EXPECT_EQ(again->GetInt("PLAYER_MONEY_PELLAVINEHC1", 0), 2000);
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

TEST(PreferenceStore, InspectionRefusesAStoreCutShort) {
    TempDir dir;
    PreferenceStore::Open(dir / "p.db")->SetInt("USER_HEART_PELLAVINEHC1", 777);
    CutShort(dir / "p.db", 3);
    std::string why;
    EXPECT_EQ(PreferenceStore::OpenReadOnly(dir / "p.db", &why), nullptr);
    EXPECT_NE(why.find("cut short"), std::string::npos) << why;
}

// With no backup yet (the first session broke), the values that still read well are all there is.
TEST(PreferenceStore, WithoutABackupTheValuesThatStillReadWellAreKept) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir / "p.db");
        store->SetInt("USER_HEART_PELLAVINEHC1", 777);
        for (int i = 0; i < 20; ++i) store->SetInt(NumberedKey("K", i), i);
    }
    fs::remove_all(dir / "backups");
    CutShort(dir / "p.db", 5);
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no usable backup"), 1);
    EXPECT_FALSE(store->HasKey("USER_HEART_PELLAVINEHC1")) << "its bytes are lost, not guessed";
    EXPECT_EQ(store->List().size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt(NumberedKey("K", i), -1), i);
}

// A backup is made at each start and at most once an hour of play; five are kept; one that
// is damaged since it was made is passed over for the one before.
TEST(PreferenceStore, BackupsRollAndADamagedOneIsPassedOver) {
    TempDir dir;
    FakeClock clock;
    const std::string path = dir / "p.db";
    PreferenceStore::Open(path, clock.Options())->SetInt("MONEY", 1);
    EXPECT_EQ(Backups(dir.Path()).size(), 0u) << "nothing to keep in a fresh store";
    for (int start = 2; start <= 7; ++start) {
        auto store = PreferenceStore::Open(path, clock.Options());
        store->SetInt("MONEY", start);
    }
    auto names = Backups(dir.Path());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_NE(names.front().find("/p-000002-"), std::string::npos) << names.front();
    EXPECT_NE(names.back().find("/p-000006-"), std::string::npos) << names.back();

    {
        auto store = PreferenceStore::Open(path, clock.Options());  // backup 7, MONEY 7
        clock.Advance(59min);
        store->SetInt("MONEY", 8);
        EXPECT_EQ(Backups(dir.Path()).back().find("/p-000008-"), std::string::npos);
        clock.Advance(2min);
        store->SetInt("MONEY", 9);  // an hour after the start: backup 8 holds MONEY 9
        EXPECT_NE(Backups(dir.Path()).back().find("/p-000008-"), std::string::npos);
        clock.Advance(10min);
        store->SetInt("MONEY", 10);
    }
    names = Backups(dir.Path());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(PreferenceStore::OpenReadOnly(names.back())->GetInt("MONEY", 0), 9);

    // The newest backup is damaged too; the store comes back from the one before.
    WriteBytes(names.back(), "not a database any more");
    WriteBytes(path, "the store is garbage now");
    LogCapture log;
    auto store = PreferenceStore::Open(path, clock.Options());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "is not usable"), 1);
    EXPECT_EQ(store->RestoredFrom(), names[names.size() - 2]);
    EXPECT_EQ(store->GetInt("MONEY", 0), 7);
}

// A backup that cannot be written (full disk) leaves nothing half-made behind and costs no
// value of the store.
TEST(PreferenceStore, ABackupThatFailsLeavesNoFile) {
    FaultVfs::Install();
    TempDir dir;
    FakeClock clock;
    PreferenceStore::Open(dir / "p.db", clock.Options(FaultVfs::kName))->SetInt("MONEY", 5);
    FaultVfs::SetDiskFull(true);
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "p.db", clock.Options(FaultVfs::kName));
    FaultVfs::SetDiskFull(false);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "cannot make a backup"), 1);
    EXPECT_TRUE(Backups(dir.Path()).empty());
    EXPECT_EQ(store->GetInt("MONEY", 0), 5);
}

TEST(PreferenceStore, TwoBrokenFilesInOneSecondKeepBothCopies) {
    TempDir dir;
    MakeGarbage(dir.Path());
    auto first = PreferenceStore::Open(dir / "p.db");
    first.reset();
    MakeGarbage(dir.Path());
    auto second = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(FilesStartingWith(dir.Path(), "p.db.broken-").size(), 2u);
}

TEST(PreferenceStore, ALogLeftWithoutItsStoreIsNotReplayedIntoAFreshOne) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir / "p.db");
        for (int i = 0; i < 50; ++i) store->SetInt("OLD_" + std::to_string(i), i);
        // While the store is open its recent writes sit in the log.
        ASSERT_TRUE(fs::exists(dir / "p.db-wal"));
        fs::copy_file(dir / "p.db-wal", dir / "saved-wal");
    }
    fs::remove(dir / "p.db");  // a reset by hand that forgot the log
    fs::rename(dir / "saved-wal", dir / "p.db-wal");
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "without its store"), 1);
    EXPECT_TRUE(store->List().empty());
    EXPECT_TRUE(store->SetInt("NEW", 1));
    store.reset();
    EXPECT_EQ(IntegrityCheck(dir / "p.db"), "ok");
    auto again = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(again->List().size(), 1u);
}

// The folder cannot hold files (a plain file sits where it should be). The game keeps its
// values in memory; once the folder can be made, the next write stores everything.
TEST(PreferenceStore, UnwritableLocationKeepsValuesInMemoryUntilAWriteLands) {
    TempDir dir;
    WriteBytes(dir / "blocked", "a file, not a folder");
    const std::string path = dir / "blocked/p.db";
    FakeClock clock;
    LogCapture log;
    auto store = PreferenceStore::Open(path, clock.Options());
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);

    log.Clear();
    EXPECT_FALSE(store->SetInt("MONEY", 500));
    clock.Advance(2s);
    EXPECT_FALSE(store->SetString("NAME", "Mira"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "said once, when the store was opened";
    EXPECT_EQ(store->GetInt("MONEY", 0), 500);
    EXPECT_EQ(store->GetString("NAME", ""), "Mira");
    EXPECT_EQ(store->PendingWrites(), 2u);

    fs::remove(dir / "blocked");
    fs::create_directory(dir / "blocked");
    clock.Advance(1s);
    EXPECT_TRUE(store->SetInt("HEART", 100));
    EXPECT_EQ(store->PendingWrites(), 0u);
    store.reset();
    auto reopened = PreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetInt("MONEY", 0), 500);
    EXPECT_EQ(reopened->GetString("NAME", ""), "Mira");
    EXPECT_EQ(reopened->GetInt("HEART", 0), 100);
}

TEST(PreferenceStore, FullDiskFailsWritesLoudlyAndTheNextGoodWriteCatchesUp) {
    FaultVfs::Install();
    TempDir dir;
    FakeClock clock;
    auto store = PreferenceStore::Open(dir / "p.db", clock.Options(FaultVfs::kName));
    ASSERT_TRUE(store->SetInt("MONEY", 10));

    LogCapture log;
    FaultVfs::SetDiskFull(true);
    EXPECT_FALSE(store->SetInt("MONEY", 510));
    clock.Advance(1s);
    EXPECT_FALSE(store->SetString("OUTFIT", "01_Pose/00,default"));  // a retry, failing too
    FaultVfs::SetDiskFull(false);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot write"), 1);
    EXPECT_EQ(store->GetInt("MONEY", 0), 510);
    EXPECT_EQ(store->PendingWrites(), 2u);
    {
        // Nothing of the failed writes is in the file yet.
        auto peek = PreferenceStore::OpenReadOnly(dir / "p.db");
        ASSERT_NE(peek, nullptr);
        EXPECT_EQ(peek->GetInt("MONEY", 0), 10);
        EXPECT_FALSE(peek->HasKey("OUTFIT"));
    }
    clock.Advance(1s);
    EXPECT_TRUE(store->SetInt("HEART", 20));
    EXPECT_EQ(store->PendingWrites(), 0u);
    store.reset();
    auto reopened = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(reopened->GetInt("MONEY", 0), 510);
    EXPECT_EQ(reopened->GetString("OUTFIT", ""), "01_Pose/00,default");
    EXPECT_EQ(reopened->GetInt("HEART", 0), 20);
    EXPECT_EQ(IntegrityCheck(dir / "p.db"), "ok");
}

// A long session on a full disk: the kept values are tried together at most once a second, the
// log says once that the disk is full and once that it has room again, and a retry whose COMMIT
// fails is not taken for a recovery.
TEST(PreferenceStore, AFullDiskIsTriedOnceASecondAndLoggedOnce) {
    FaultVfs::Install();
    TempDir dir;
    FakeClock clock;
    auto store = PreferenceStore::Open(dir / "p.db", clock.Options(FaultVfs::kName));
    ASSERT_TRUE(store->SetInt("MONEY", 10));

    LogCapture log;
    FaultVfs::SetDiskFull(true);
    FaultVfs::ResetRefusedWrites();
    for (int i = 0; i < 4000; ++i) {
        clock.Advance(1ms);  // 4 s of play
        EXPECT_FALSE(store->SetInt("KEY_" + std::to_string(i % 500), i));
    }
    const int refused = FaultVfs::RefusedWrites();
    FaultVfs::SetDiskFull(false);
    EXPECT_GE(refused, 4);
    EXPECT_LE(refused, 3 * 5) << "the first write and at most one retry a second reach the disk";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "full"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info), 0) << "no recovery while the disk is full";
    EXPECT_EQ(store->PendingWrites(), 500u);
    EXPECT_FALSE(PreferenceStore::OpenReadOnly(dir / "p.db")->HasKey("KEY_0"));

    clock.Advance(1s);
    EXPECT_TRUE(store->SetInt("HEART", 1));
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "again"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    auto peek = PreferenceStore::OpenReadOnly(dir / "p.db");
    for (int k = 0; k < 500; ++k) {
        ASSERT_EQ(peek->GetInt("KEY_" + std::to_string(k), -1), 3500 + k) << k;
    }
}

// Values kept while the disk was full and not yet retried when the game closes get one last try.
TEST(PreferenceStore, KeptValuesAreTriedOnceMoreWhenTheStoreCloses) {
    FaultVfs::Install();
    TempDir dir;
    FakeClock clock;
    auto store = PreferenceStore::Open(dir / "p.db", clock.Options(FaultVfs::kName));
    FaultVfs::SetDiskFull(true);
    EXPECT_FALSE(store->SetInt("MONEY", 510));
    FaultVfs::SetDiskFull(false);
    EXPECT_FALSE(store->SetInt("HEART", 20)) << "too soon for a retry";
    store.reset();
    auto reopened = PreferenceStore::Open(dir / "p.db");
    EXPECT_EQ(reopened->GetInt("MONEY", 0), 510);
    EXPECT_EQ(reopened->GetInt("HEART", 0), 20);
}

namespace {
// Makes `dir` refuse new files, even for root (immutable flag), or as a plain user (mode 0555).
bool MakeReadOnly(const std::string& dir, bool on) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    bool done = false;
    if (fd >= 0) {
#ifdef FS_IOC_GETFLAGS
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
#endif
        close(fd);
    }
    if (!done) fs::permissions(dir, on ? fs::perms(0555) : fs::perms(0755));
    if (!on) return true;
    std::string probe = dir + "/probe";
    int p = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (p >= 0) {
        close(p);
        unlink(probe.c_str());
        return false;
    }
    return true;
}
}  // namespace

TEST(PreferenceStore, ReadOnlyFolderStillShowsTheStoredValues) {
    TempDir dir;
    const std::string folder = dir / "ro";
    fs::create_directory(folder);
    const std::string path = folder + "/p.db";
    PreferenceStore::Open(path)->SetInt("MONEY", 700);
    if (!MakeReadOnly(folder, true)) {
        MakeReadOnly(folder, false);
        GTEST_SKIP() << "cannot make a folder read-only here";
    }
    LogCapture log;
    FakeClock clock;
    auto store = PreferenceStore::Open(path, clock.Options());
    EXPECT_EQ(store->GetInt("MONEY", 0), 700);
    EXPECT_FALSE(store->SetInt("MONEY", 900));
    EXPECT_EQ(store->GetInt("MONEY", 0), 900);
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "moved to"), 0) << "a readable store is kept";
    MakeReadOnly(folder, false);
    clock.Advance(1s);
    EXPECT_TRUE(store->SetInt("HEART", 5));
    store.reset();
    auto reopened = PreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetInt("MONEY", 0), 900);
    EXPECT_EQ(reopened->GetInt("HEART", 0), 5);
}

TEST(PreferenceStore, ReadOnlyOpenNeverCreatesOrChangesAStore) {
    TempDir dir;
    std::string why;
    EXPECT_EQ(PreferenceStore::OpenReadOnly(dir / "p.db", &why), nullptr);
    EXPECT_NE(why.find("no store"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(dir / "p.db"));

    PreferenceStore::Open(dir / "p.db")->SetString("NAME", "Mira");
    const std::string before = ReadBytes(dir / "p.db");
    auto ro = PreferenceStore::OpenReadOnly(dir / "p.db", &why);
    ASSERT_NE(ro, nullptr) << why;
    ro->List();
    EXPECT_EQ(FilesStartingWith(dir.Path(), "p.db").size(), 1u) << "no log or index files made";
    EXPECT_TRUE(ReadBytes(dir / "p.db") == before);
    EXPECT_TRUE(ro->IsReadOnly());
    ASSERT_EQ(ro->List().size(), 1u);
    EXPECT_EQ(ro->List()[0].key, "NAME");
    EXPECT_FALSE(ro->SetString("NAME", "Other"));
    EXPECT_EQ(PreferenceStore::Open(dir / "p.db")->GetString("NAME", ""), "Mira");

    {
        // While the game runs its newest writes are only in the log; a reader sees them.
        auto writer = PreferenceStore::Open(dir / "p.db");
        writer->SetInt("MONEY", 42);
        auto reader = PreferenceStore::OpenReadOnly(dir / "p.db", &why);
        ASSERT_NE(reader, nullptr) << why;
        EXPECT_EQ(reader->GetInt("MONEY", 0), 42);
    }

    MakeGarbage(dir.Path());
    EXPECT_EQ(PreferenceStore::OpenReadOnly(dir / "p.db", &why), nullptr);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "p.db.broken-").empty())
        << "inspection moves nothing";
}
