// The outfit string (stored outfits, ready-made outfits, leaderboard costumes) put on the shipped
// doll with the shipped catalog.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz_support.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "platform/preference_store.h"

namespace {

using pellavine::CategoryController;
using pellavine::CharacterController;
using pellavine::DataBaseManager;

// Reads the whole file in binary mode, so no byte is translated; a file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct World {
    // Sets the default preference store, in a new temporary directory, before any component
    // exists, so a run does not start from values another run stored.
    World() {
        std::string dir = (std::filesystem::temp_directory_path() / "pv_fuzz_XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so dir is the finished path from
        // here on.
        if (!mkdtemp(dir.data())) abort();
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir + "/p.db"));
        engine = std::make_unique<eng::Engine>(&clock);
        engine->CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
        engine->CreateObject("CategoryController")
            ->AddComponent<CategoryController>(
                ReadFile(std::string(PV_SOURCE_DIR) + "/assets/data/data_default.json"));
        rig = eng::SkeletonData::LoadFile(std::string(PV_SOURCE_DIR) + "/assets/doll/doll.json");
        if (!rig) abort();
        eng::SceneObject* o = engine->CreateObject("Doll");
        o->AddComponent<eng::SkeletonAnimation>()->SetData(rig.get());
        doll = o->AddComponent<CharacterController>();
        Frame();
        Frame();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine->Tick();
    }
    eng::ManualClock clock;
    // Declared before the engine so that it is destroyed after it: the doll's SkeletonAnimation is
    // given a bare pointer to this data.
    std::unique_ptr<eng::SkeletonData> rig;
    std::unique_ptr<eng::Engine> engine;
    CharacterController* doll = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    static World* world = new World();  // one doll for the run, dressed by every input
    world->doll->QuickSetItem(std::string(pvfuzz::Text(data, size)));
    // One tick runs the components with the new outfit before it is read back. The answer is
    // ignored; only a crash counts.
    world->Frame();
    (void)world->doll->GetDataAllItem();
    return 0;
}
