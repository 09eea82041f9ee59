#include "game/app/boot_scene.h"

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_system.h"
#include "game/app/main_scene.h"

namespace pellavine {

void LoadingScene::Start() {
    StartRoutine(LoadMain());
}

eng::Routine LoadingScene::LoadMain() {
    co_await eng::WaitForEndOfFrame{};
    co_await eng::WaitForEndOfFrame{};
    eng::Engine* e = eng::Engine::Current();
    if (!e || !e->LoadSceneAsync(kMainSceneIndex)) co_return;
    // The load replaces this scene, which ends this routine with it.
    while (e->ActiveSceneIndex() != kMainSceneIndex) co_await eng::NextFrame();
}

void BuildFirstScene(eng::Engine& engine) {
    // The backdrop colour of the loading screen, so the hand-over does not flash.
    engine.GetService<eng::DrawSystem>().clearColor = eng::Color::FromBytes(246, 222, 236);
    engine.CreateObject("LoadingScene")->AddComponent<LoadingScene>();
}

void RegisterGameScenes(eng::Engine& engine) {
    // The game loads every screen's pictures when it builds the screen, long before most are
    // shown: each is decoded when first drawn instead.
    engine.GetService<eng::AssetStore>().SetDecodeOnDraw(true);
    engine.RegisterScene(kFirstSceneIndex, "Loading", BuildFirstScene);
    engine.RegisterScene(kMainSceneIndex, "Main", [](eng::Engine& e) { BuildMainScene(e); });
}

}  // namespace pellavine
