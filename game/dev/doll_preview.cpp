#include "game/dev/doll_preview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "game/stage/stage.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

namespace pellavine {

int RenderDollPreview(const std::string& outfit, const std::string& outPath, int screenWidth,
                      int screenHeight) {
    if (outPath.empty()) {
        std::fprintf(stderr, "--doll needs --out PATH for the picture\n");
        return 2;
    }
    // A throwaway store: previews must never change what the player has. In memory-backed
    // /dev/shm where it can be: a store made on disk waits for the disk (7 to 17 ms, a tenth of
    // the whole preview).
    std::string tmpl;
    for (const std::filesystem::path& dir :
         {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
        tmpl = (dir / "pellavine_doll_XXXXXX").string();
        if (mkdtemp(tmpl.data())) break;
        tmpl.clear();
    }
    if (tmpl.empty()) {
        std::fprintf(stderr, "no temporary folder for the preview\n");
        return 1;
    }
    plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(tmpl + "/preview.db"));

    int rc = 1;
    {
        eng::AppConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = screenWidth;
        cfg.screenHeight = screenHeight;
        eng::Application app(cfg);
        if (app.Init()) {
            eng::Engine& engine = app.GetEngine();
            auto& assets = engine.GetService<eng::AssetStore>();
            assets.SetDataRoot(plat::DataDir());
            app.Draw().clearColor = eng::Color::FromBytes(252, 228, 238);
            // Only the last frame is kept: the idle animation runs without drawing, and the
            // picture below is the one frame drawn.
            app.Draw().drawEachFrame = false;

            engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
            engine.CreateObject("CategoryController")->AddComponent<CategoryController>();

            auto& lib = engine.GetService<eng::SkeletonLibrary>();
            assets.AddAtlas(Stage::kDollAtlas);
            lib.pictures = [&](const std::string& p) { return assets.LoadSprite(p); };
            const std::string rig = plat::FindDataFile("doll/doll.json");
            const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
            if (!data) {
                eng::log::Error("doll preview: no doll rig in the data folder (doll/doll.json)");
            } else {
                auto* cam = engine.CreateObject("StageCamera");
                cam->AddComponent<eng::Camera>();
                cam->SetWorldPosition({0, 5.8f});  // frames the whole doll at scale 1
                auto* stage = engine.CreateObject("Stage");
                stage->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
                auto* dollObj = stage->CreateChild("Doll");
                dollObj->layer = "Character";
                dollObj->transform.sizeDelta = {0, 0};
                auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
                skeleton->SetData(data);
                auto* doll = dollObj->AddComponent<CharacterController>();

                app.RunFrame();  // Start: the default outfit goes on
                if (!outfit.empty()) doll->QuickSetItem(outfit);
                app.Run(30);  // half a second of idle
                rc = app.SaveScreenshot(outPath) ? 0 : 1;
            }
        }
    }
    plat::PreferenceStore::SetDefault(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return rc;
}

}  // namespace pellavine
