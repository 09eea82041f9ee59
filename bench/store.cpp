// Preference store speed: getters come from memory, setters are one SQLite commit each.
//   bench_store --benchmark_counters_tabular=true
// Targets: a getter under 2 us; a durable setter under 100 us median; opening a player's store
// (with its start-up backup) well under the 16 ms of one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/data_base_manager.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

struct BenchDir {
    std::string path;
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pv-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
};

// A store the size of a player's after some weeks: a few hundred keys.
std::unique_ptr<plat::PreferenceStore> FilledStore(const std::string& dir,
                                                   plat::Durability durability) {
    plat::PreferenceStoreOptions options;
    options.durability = durability;
    auto store = plat::PreferenceStore::Open(dir + "/p.db", options);
    for (int i = 0; i < 300; ++i)
        store->SetInt("UNLOCKED_ITEM_UI08_Shirt_item" + std::to_string(i), 1);
    store->SetString("ITEM_CHARACTER", std::string(400, 'x'));
    store->SetInt("PLAYER_MONEY_PELLAVINEHC1", 1500);
    return store;
}

void GetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = FilledStore(dir.path, plat::Durability::Process);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt("PLAYER_MONEY_PELLAVINEHC1", 0));
    }
}
BENCHMARK(GetInt)->Iterations(100000);

void GetString(benchmark::State& state) {
    BenchDir dir;
    auto store = FilledStore(dir.path, plat::Durability::Process);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("ITEM_CHARACTER", ""));
}
BENCHMARK(GetString)->Iterations(100000);

// Through the manager, with the per-item key built on each call.
void ManagerGetUnlockedItemUI(benchmark::State& state) {
    BenchDir dir;
    plat::PreferenceStore::SetDefault(FilledStore(dir.path, plat::Durability::Process));
    DataBaseManager db;
    for (auto _ : state) benchmark::DoNotOptimize(db.GetUnlockedItemUI("08_Shirt_item42"));
    plat::PreferenceStore::SetDefault(nullptr);
}
BENCHMARK(ManagerGetUnlockedItemUI)->Iterations(100000);

// Each call is timed on its own so the median and the tail can be reported.
void Setter(benchmark::State& state, plat::Durability durability) {
    BenchDir dir;
    auto store = FilledStore(dir.path, durability);
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    int32_t v = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = store->SetInt("PLAYER_MONEY_PELLAVINEHC1", ++v);  // a new value every call
        auto t1 = std::chrono::steady_clock::now();
        if (!ok) state.SkipWithError("write failed");
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}
BENCHMARK_CAPTURE(Setter, Durable_ProcessKill, plat::Durability::Process)->Iterations(10000);

// A start: open, read every value, and back the store up (a copy read back before it counts).
void OpenPlayerStore(benchmark::State& state) {
    BenchDir dir;
    FilledStore(dir.path, plat::Durability::Process).reset();
    for (auto _ : state) {
        auto store = plat::PreferenceStore::Open(dir.path + "/p.db");
        benchmark::DoNotOptimize(store->GetInt("PLAYER_MONEY_PELLAVINEHC1", 0));
    }
}
BENCHMARK(OpenPlayerStore)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Setter, Durable_PowerCut, plat::Durability::PowerCut)->Iterations(2000);

}  // namespace
