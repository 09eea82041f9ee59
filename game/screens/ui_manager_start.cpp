// The screen manager's start-up: launch counter, frame rate, logical UI size, and the first
// loading on its first frame.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_system.h"
#include "game/core/guarded.h"
#include "game/core/launch_options.h"
#include "game/core/logical_size.h"
#include "game/screens/first_loading.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_manager.h"
#include "platform/preference_store.h"

namespace pellavine {

void UIManager::BootAwake() {
    // Launches, counted up to 5 (the services layer reads the raised value).
    Guarded("UIManager: counting the launch", [] {
        plat::PreferenceStore& store = plat::PreferenceStore::Default();
        const int32_t n = store.GetInt(kOpenAppTimesKey, 0);
        if (n <= 4) store.SetInt(kOpenAppTimesKey, n + 1);
    });
    SetupPlatform();
    MultiScreenUI();
    HideNoAds();
    leaderboardTargetBg = -1;
}

void UIManager::SetupPlatform() {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return;
    // One pointer only: the input layer reports the primary pointer and nothing else.
    e->vsync = pellavine::LaunchOptions::Current().vsync;  // off unless the tester asks for it
    e->targetFrameRate = 60;
}

void UIManager::MultiScreenUI() {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return;
    auto& draw = e->GetService<eng::DrawSystem>();
    const eng::Vec2 size =
        LogicalUISize({true_wid, true_hei}, draw.ScreenWidth(), draw.ScreenHeight());
    UI_Width = size.x;
    UI_Height = size.y;
    if (TransitionUI* t = transitionUI.Get()) t->MultiScreen(UI_Width, UI_Height);
    if (Stage* s = stage.Get()) s->uiSize = {UI_Width, UI_Height};
}

void UIManager::Start() {
    auto* loading = dynamic_cast<FirstLoading*>(loadingScr.Get());
    if (!loading) return;  // a scene without the first loading (tools, tests of the shell)
    HideSpamAds();
    loading->Show();
    StartDelayAction(2, [this] {
        if (Stage* s = stage.Get()) {
            s->PreloadAvatar();
            s->PlayCharacterLight();
        }
    });
    // The numbered backgrounds load once the remote configuration has been read.
    StartDelayAction(3, [this] { PreloadBackground(); });
}

void UIManager::EndFirstLoading(bool waitMinTime) {
    Guarded("UIManager: ending the first loading", [&] {
        if (auto* loading = dynamic_cast<FirstLoading*>(loadingScr.Get()))
            loading->EndFirstLoading(waitMinTime);
    });
}

}  // namespace pellavine
