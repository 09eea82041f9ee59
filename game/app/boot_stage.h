#pragma once
// The stage as the first loading uses it: the player's doll on a world canvas with the home
// background behind it. The screen manager takes the full stage over (StageOperations); until it
// does, boot builds this small one with the same operation names, and PV_BOOT_SHARED_STAGE
// below switches the first loading over to the screen manager's stage.
//
//   BootStageHost* stage = BootStageOf();
//   stage->HidePlayer();  stage->QuickSetItem(outfit);  stage->SetPlayerPosInFirstLoading();
//
// Stage units: 1 unit = 100 logical px, y up; parked means local position (16, 0, 0).
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "game/app/ui_manager.h"

namespace eng {
class Engine;
class Image;
class SceneObject;
}  // namespace eng

class CharacterController;

class BootStage : public eng::Component {
  public:
    static constexpr float kParkedX = 16;
    static constexpr const char* kDollRig = "doll/doll.json";

    eng::Ref<CharacterController> player;
    eng::Ref<eng::Image> gameBG;
    const eng::Sprite* homeBgSp = nullptr;
    std::string defaultItems;  // ready-made outfits, one outfit string a line

    // Builds the background, the doll's camera and the doll under `mainRoot`.
    void BuildStage(eng::SceneObject& mainRoot);

    void HidePlayer();
    void SetPlayerPosInFirstLoading();
    void SetPlayerPosInHome();
    void SetHomeBG();
    void QuickSetItem(const std::string& combinedSkins);
    // The saved home outfit, or a random ready-made one when none is saved.
    void ShuffleItemAtHome();
    void PreloadAvatar() {}       // the full stage loads the avatar pictures
    void PlayCharacterLight() {}  // ... and plays the stage light

    std::vector<std::string> DefaultItemLines() const;
    std::mt19937& StageRandom() { return _random; }

  private:
    eng::SceneObject* PlayerObject() const;
    void Place(eng::Vec2 position, float scale);
    std::mt19937 _random{std::random_device{}()};
};

// --- the switch: 1 once the screen manager derives from StageOperations (its own full stage) ---
#ifndef PV_BOOT_SHARED_STAGE
#define PV_BOOT_SHARED_STAGE 0
#endif
#if PV_BOOT_SHARED_STAGE
using BootStageHost = UIManager;
#else
using BootStageHost = BootStage;
#endif
// The stage of the main scene (null before it is built).
BootStageHost* BootStageOf();
// Builds the stage for the main scene; `ui` is the screen manager, which gets the doll.
BootStageHost* BuildBootStage(eng::Engine& engine, UIManager& ui);

// Splits a text asset at line feeds, dropping "\r" and blank lines.
std::vector<std::string> SplitOutfitLines(const std::string& text);
// The ready-made outfit list: "DefaultItems" from the data folder; when it is missing, the
// outfits of the leaderboard steps. Empty (with a log line) when neither is there.
std::string LoadDefaultItems(eng::Engine& engine);
