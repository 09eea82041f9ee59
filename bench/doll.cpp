// The doll: one outfit rebuild and a 2,000-item catalog merge.
// Targets: OnChangeSkin of a full outfit < 0.2 ms; the merge < 10 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/category_json.h"
#include "game/doll/character_controller.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

using namespace pellavine;

namespace {

// An engine with a throw-away preference store.
struct World {
    std::string dir;
    eng::ManualClock clock;
    std::unique_ptr<eng::Engine> engine;

    World() {
        // mkdtemp replaces the X's inside tmpl itself, so dir takes the finished name only on
        // success. After a failure dir stays empty, which the destructor checks before it removes
        // anything.
        std::string tmpl = (std::filesystem::temp_directory_path() / "doll_bench_XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir + "/p.db"));
        eng::log::SetStderrLevel(eng::LogLevel::Error);
        engine = std::make_unique<eng::Engine>(&clock);
        engine->CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
    }
    // Tear-down order matters: the engine and its components go while the default store is still
    // set, and the folder goes last, once nothing uses it. The error_code overload reports a
    // failed removal instead of throwing out of a destructor.
    ~World() {
        engine.reset();
        plat::PreferenceStore::SetDefault(nullptr);
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine->Tick();
    }
};

// Every slot worn: the second item of each garment and accessory category, colours set.
std::string FullOutfit() {
    // Slot index is the category number minus one, so category 5 fills slots[4]. A slot that
    // nothing below fills keeps "default".
    std::vector<std::string> slots(CharacterController::kOutfitSlots, "default");
    for (const CategoryData& c : CategoryController::CategoryData()) {
        int n = CategoryNumberOf(c.categoryName).value_or(0);
        // Names without a number become 0 and drop out here. Numbers 1 and 18 upwards are left to
        // the fixed entries below, 3 and 7 stay at "default", and a category needs two items
        // because listItem[1] is read next.
        if (n < 2 || n > 17 || n == 3 || n == 7 || c.listItem.size() < 2) continue;
        slots[n - 1] = c.listItem[1].GetSkinName();
    }
    slots[0] = "01_Pose/00";
    slots[17] = "18_SkinColor/Skin03";
    slots[18] = "19_HairUpColor/04_L";
    slots[19] = "20_HairDownColor/04_R";
    std::string t;
    for (size_t i = 0; i < slots.size(); ++i) t += (i ? "," : "") + slots[i];
    return t;
}

void BM_OnChangeSkin(benchmark::State& state) {
    World w;
    w.engine->CreateObject("CategoryController")->AddComponent<CategoryController>();
    std::unique_ptr<eng::SkeletonData> rig =
        eng::SkeletonData::LoadFile(plat::FindDataFile("doll/doll.json"));
    if (!rig) {
        state.SkipWithError("no doll rig (doll/doll.json)");
        return;
    }
    eng::SceneObject* o = w.engine->CreateObject("Doll");
    o->AddComponent<eng::SkeletonAnimation>()->SetData(rig.get());
    CharacterController* doll = o->AddComponent<CharacterController>();
    w.Frame();
    // Dressed once outside the loop, so each iteration rebuilds the same full outfit. FullOutfit
    // reads the catalog, hence the CategoryController created first.
    doll->QuickSetItem(FullOutfit());
    for (auto _ : state) benchmark::DoNotOptimize(doll->OnChangeSkin());
    state.counters["skins"] = static_cast<double>(rig->Skins().size());
    // The skeleton component was given a raw pointer to rig, and rig, declared after w, would be
    // destroyed before it. Ending the engine here keeps that pointer valid for as long as the
    // component lives.
    w.engine.reset();
}
BENCHMARK(BM_OnChangeSkin)->Unit(benchmark::kMicrosecond);

// 2,000 items in range(0) categories (18 as shipped, or 1 for one long tab); the remote text lists
// them in reverse order with new prices, and 50 of them are on the unlocked list. Timed: parse,
// filter and swap in.
void BM_MergeRemoteCatalog2000(benchmark::State& state) {
    const int categories = static_cast<int>(state.range(0));
    std::vector<CategoryData> known;
    for (int c = 1; c <= categories; ++c) {
        CategoryData cat((c < 10 ? "0" : "") + std::to_string(c) + "_Cat");
        known.push_back(std::move(cat));
    }
    for (int i = 0; i < 2000; ++i) {
        // Items are dealt round-robin: with 18 categories the first two get 112 items and the
        // others 111; with one category it gets all 2,000.
        CategoryData& cat = known[i % categories];
        ItemData it("Item" + std::to_string(i), cat.categoryName);
        it.cost = 100 + i;
        // With 18 categories this picks the third one, where i is 2, 20, 38 and so on, always
        // even, so each item is RIGHT. With one category 2 % 1 is 0, so every item matches and the
        // sides alternate.
        if (i % categories == 2 % categories) {
            it.colorData = {"12,34,56,255"};
            it.posCell = i % 2 ? POSITION_CELL::LEFT : POSITION_CELL::RIGHT;
        }
        cat.listItem.push_back(std::move(it));
    }
    std::vector<CategoryData> remote = known;
    std::reverse(remote.begin(), remote.end());
    for (CategoryData& c : remote) {
        std::reverse(c.listItem.begin(), c.listItem.end());
        for (ItemData& it : c.listItem) it.cost += 7;
    }
    const std::string text = WriteCatalogJson(remote);

    World w;
    std::string unlocked;
    // Steps of 40 give 50 entries, each led by a comma: ",01_Cat/Item0,05_Cat/Item40" and so on
    // with 18 categories.
    for (int i = 0; i < 2000; i += 40)
        unlocked += "," + known[i % categories].categoryName + "/Item" + std::to_string(i);
    DataBaseManager::Instance()->SetItemUnlock(unlocked);
    CategoryController* cc = w.engine->CreateObject("CategoryController")
                                 ->AddComponent<CategoryController>(WriteCatalogJson(known));
    for (auto _ : state) {
        state.PauseTiming();
        // Put back untimed before each merge; otherwise, from the second iteration on, Init would
        // start from the list the previous one had left.
        cc->SetCategoryData(known);  // the build's list again
        state.ResumeTiming();
        CategoryController::Init(text);
        benchmark::DoNotOptimize(CategoryController::CategoryData().data());
    }
    size_t n = 0;
    for (const CategoryData& c : CategoryController::CategoryData()) n += c.listItem.size();
    state.counters["items"] = static_cast<double>(n);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_MergeRemoteCatalog2000)->Arg(18)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
