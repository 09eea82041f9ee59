/*
 * Puts the main scene together in dependency order and returns its three main parts. The shell has
 * to come before the stage and the loading screen, because the stage is attached next to its
 * UIManager and the loading screen is handed to that manager at the end. One logical UI size,
 * worked out from the draw system's screen size, goes to the shell, the stage and the loading
 * screen alike.
 */
#include "game/app/main_scene.h"

#include "engine/core/engine.h"
#include "engine/render/draw_system.h"
#include "game/ads/house_ads.h"
#include "game/app/loading_screen.h"
#include "game/app/screen_list.h"
#include "game/app/shell_scene.h"
#include "game/core/logical_size.h"
#include "game/doll/category_controller.h"
#include "game/screens/ui_manager.h"
#include "game/services/services_setup.h"
#include "game/stage/default_items.h"
#include "game/stage/stage.h"
#include "game/stage/stage_zoom_screen.h"

namespace pellavine {

// The stage sits on the managers' object beside the screen manager, which holds it and tells it
// where the dress-up screen is when the doll zooms on the head.
Stage* BuildMainStage(eng::Engine& engine, UIManager& ui, eng::Vec2 uiSize) {
    // Without a parent above the UIManager's object, the engine creates the stage object directly.
    eng::SceneObject* managers = ui.Owner() ? ui.Owner()->Parent() : nullptr;
    eng::SceneObject* o = managers ? managers->CreateChild("Stage") : engine.CreateObject("Stage");
    auto* stage = o->AddComponent<Stage>();
    stage->uiSize = uiSize;
    // The callback outlives this function, so it holds a Ref and asks it again on each call,
    // giving null when there is no manager.
    eng::Ref<UIManager> manager = &ui;
    stage->zoomScreen = [manager]() -> StageZoomScreen* {
        UIManager* m = manager.Get();
        return m ? m->SlotAs<StageZoomScreen>(UIKind::GameScreen) : nullptr;
    };
    stage->defaultItems = LoadDefaultItems(engine);
    stage->BuildStage(engine.Root());
    ui.stage = stage;
    return stage;
}

MainScene BuildMainScene(eng::Engine& engine) {
    auto& draw = engine.GetService<eng::DrawSystem>();
    draw.clearColor = eng::Color::FromBytes(246, 222, 236);
    const eng::Vec2 ui = LogicalUISize({1080, 1920}, draw.ScreenWidth(), draw.ScreenHeight());

    // A controller that is already there is kept, so no second one is added.
    if (!engine.FindObjectOfType<CategoryController>(true))
        engine.CreateObject("CategoryController")->AddComponent<CategoryController>();
    ShellScene shell = BuildShellScene(engine, ui);
    RegisterScreens(engine);
    BuildHouseAds(engine);
    QuenfoldSDK::BuildServices(engine);

    MainScene s;
    s.ui = shell.ui;
    s.stage = BuildMainStage(engine, *shell.ui, ui);
    s.loading = BuildLoadingScreen(engine, ui);
    shell.ui->loadingScr = s.loading;
    return s;
}

}  // namespace pellavine
