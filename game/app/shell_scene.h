#pragma once
// The app shell's part of the main scene: the group layers, the top layer with the transition
// curtain, the no-ads notice, the ad-loading cover and the no-connection dialog, the hooks the
// services call into the screens through, and the managers (UIManager, AddressablesManager,
// SoundManager with its voice pool, DataBaseManager when none is there yet). The boot and stage
// work add their pieces (loading screen, stage) to the same scene.
//
//   ShellScene s = BuildShellScene(engine, {1080, 1920});
//   s.ui->SpawnHomeScreen();
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace pellavine {

class UIManager;
class AddressablesManager;
class SoundManager;
class TransitionUI;

struct ShellScene {
    UIManager* ui = nullptr;
    AddressablesManager* addressables = nullptr;
    SoundManager* sound = nullptr;
    TransitionUI* transition = nullptr;
};

inline constexpr int kSoundVoices = 10;  // the most sounds that play at once

// `uiSize`: the logical UI size (logical pixels).
ShellScene BuildShellScene(eng::Engine& engine, eng::Vec2 uiSize, int voices = kSoundVoices);

}  // namespace pellavine
