#pragma once
// The stage as the first loading uses it: the screen manager's own stage (StageOperations), built
// once for the main scene with the ready-made outfit list.
//
//   UIManager* stage = BootStageOf();
//   stage->HidePlayer();  stage->QuickSetItem(outfit);  stage->SetPlayerPosInFirstLoading();
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "game/screens/ui_manager.h"

namespace eng {
class Engine;
class Image;
class SceneObject;
}  // namespace eng

// The stage of the main scene (null before it is built).
UIManager* BootStageOf();
// Builds the stage for the main scene; `ui` is the screen manager, which gets the doll.
UIManager* BuildBootStage(eng::Engine& engine, UIManager& ui);

// Splits a text asset at line feeds, dropping "\r" and blank lines.
std::vector<std::string> SplitOutfitLines(const std::string& text);
// The ready-made outfit list: "DefaultItems" from the data folder; when it is missing, the
// outfits of the leaderboard steps. Empty (with a log line) when neither is there.
std::string LoadDefaultItems(eng::Engine& engine);
