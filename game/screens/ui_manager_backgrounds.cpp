// The screen manager's backgrounds: the remote configuration and the preload of the numbered
// backgrounds into the stage's cache.
#include <string>

#include "engine/core/log.h"
#include "game/core/guarded.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

namespace {
constexpr size_t kShortestConfig = 20;  // anything shorter is not a configuration
constexpr int kFirstBackground = 1, kLastBackground = 10;
}  // namespace

// The text is parsed into a copy, so a failed read leaves nothing half-filled in bgConfigData,
// which then goes back to its defaults. Text under 20 characters skips the parse and keeps the
// current data. The completed flag is set on these paths too, because WaitBackgroundRemoteConfig
// waits on it and would otherwise never start the preload.
void UIManager::BackgroundRemoteConfigHandle(const std::string& json) {
    if (json.size() >= kShortestConfig) {
        std::string why;
        AllBackgroundConfigData read = bgConfigData;
        if (AppendBackgroundConfig(json, ApplicationVersion(), read, &why)) {
            bgConfigData = std::move(read);
        } else {
            eng::log::Error("UIManager: bg_remote_config could not be read (" + why +
                            "); the built-in backgrounds stay");
            bgConfigData = AllBackgroundConfigData{};
        }
    }
    isLoadBgConfigCompleted = true;
}

eng::Routine UIManager::WaitBackgroundRemoteConfig() {
    co_await eng::WaitUntil{[this] { return isLoadBgConfigCompleted; }};
    for (int id = kFirstBackground; id <= kLastBackground; ++id)
        LoadBackgroundStreamingAssetsCorou(id, nullptr);
}

void UIManager::PreloadBackground() {
    if (IsActiveAndEnabled()) StartRoutine(WaitBackgroundRemoteConfig());
}

void UIManager::LoadBackgroundStreamingAssetsCorou(int id, Action act) {
    // Looked up at call time, so the preload must come after the configuration is read, or a
    // configured replacement would be missed.
    const bool replace = bgConfigData.Replacement(id) != nullptr;
    WithStage(&Stage::LoadBackgroundStreamingAssetsCorou, id, replace, std::move(act));
}

}  // namespace pellavine
