#include "game/app/main_scene.h"

#include "engine/core/engine.h"
#include "engine/render/draw_system.h"
#include "game/stage/default_items.h"
#include "game/core/logical_size.h"
#include "game/app/loading_screen.h"
#include "game/app/shell_scene.h"
#include "game/screens/ui_manager.h"
#include "game/doll/category_controller.h"
#include "game/home/home_screen.h"

MainScene BuildMainScene(eng::Engine& engine) {
    auto& draw = engine.GetService<eng::DrawSystem>();
    draw.clearColor = eng::Color::FromBytes(246, 222, 236);
    const eng::Vec2 ui = BootLogicalUISize({1080, 1920}, draw.ScreenWidth(), draw.ScreenHeight());

    if (!engine.FindObjectOfType<CategoryController>(true))
        engine.CreateObject("CategoryController")->AddComponent<CategoryController>();
    ShellScene shell = BuildShellScene(engine, ui);
    RegisterHomeScreen(engine);

    MainScene s;
    s.ui = shell.ui;
    BuildBootStage(engine, *shell.ui);
    s.loading = BuildLoadingScreen(engine, ui);
    shell.ui->loadingScr = s.loading;
    return s;
}
