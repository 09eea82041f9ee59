#pragma once
// The main scene: the app shell (layers, managers, curtain), the stage with the player's doll,
// the item catalog and the loading screen. The screen manager starts the first loading on its
// first frame.
#include "engine/core/math.h"

namespace eng {
class Engine;
}

namespace pellavine {

class LoadingScreen;
class Stage;
class UIManager;

struct MainScene {
    UIManager* ui = nullptr;
    Stage* stage = nullptr;
    LoadingScreen* loading = nullptr;
};

MainScene BuildMainScene(eng::Engine& engine);
// The stage of the main scene, held by `ui`; `uiSize` is the logical UI size (logical px).
Stage* BuildMainStage(eng::Engine& engine, UIManager& ui, eng::Vec2 uiSize);

}  // namespace pellavine
