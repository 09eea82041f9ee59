#pragma once
// The hub every screen returns to: the doll on the stage, the player's avatar, hearts, keys and
// money, and the entries to every feature. Runs the first-run guide (dressing, then battle, then
// the furniture rooms) and marks entries with something to collect.
//
//   UIKindRegistry::Register<HomeScreen>(engine, UIKind::HomeScreen, BuildHomeScreen, ...);
//   screen->Show();
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {
class Engine;
}

namespace pellavine {

class MoneyUIController;
class PoseTab;
class UIGuideController;

class HomeScreen : public eng::Component {
  public:
    static constexpr float kEntrySeconds = 0.5f;   // entry animation
    static constexpr float kPulseDelay = 0.7f;     // real seconds after the entry starts
    static constexpr float kPulseUp = 0.5f;        // to 1.2
    static constexpr float kPulseDown = 0.35f;     // back to 1
    static constexpr float kPulseEvery = 1.6f;     // between the two buttons, game time
    static constexpr float kCoverSeconds = 0.75f;  // transition cover time
    static constexpr int kVoiceCount = 11;         // "Voice1" .. "Voice11"
    static constexpr int kStartDollLast = 10;      // start_doll_0 .. start_doll_10

    eng::Ref<eng::Image> avatarImg;
    eng::Ref<eng::Text> heartTxt, keyTxt;
    eng::Ref<MoneyUIController> moneyUI;
    eng::Ref<eng::Button> leaderboardBtn, characterBtn, battleBtn, avatarBtn, dailyBtn,
        changeAvatarBtn, poseBtn, characterAreaBtn, bgBtn, furnitureBtn;
    eng::Ref<eng::SceneObject> avatarRect, heartRect, keyRect;
    eng::Ref<PoseTab> poseTab;
    eng::Ref<UIGuideController> guide;
    eng::Ref<eng::SceneObject> progressNoti, furnitureNoti;
    std::string currentVoicce;

    void Awake() override;  // wires the handlers of the buttons that exist
    void OnDestroy() override;
    void OnDisable() override;  // the pulse stops with the screen

    void Show();
    void UpdateAvatar();
    bool CanShowProgressNoti() const;
    bool CanShowFurnitureNoti() const;

    void OnClickLeaderboardBtn();
    void OnClickCharacterBtn();
    void OnClickBattleBtn();
    void OnClickAvatarBtn();
    void OnClickFurnitureBtn();
    void OnClickDailyBonusBtn();
    void OnClickChangeAvatarBtn();
    void OnClickPoseBtn();
    void OnClickCharacterAreaBtn();
    void OnClosePoseTab();

    void StartGuidingAvatarBtn();
    void StartGuidingPKBtn();
    void StartGuidingFurnitureBtn();
    void SendEventStartCreateDollToAnalytics();

    bool IsPulsing() const { return static_cast<bool>(pulse_); }

  private:
    void CoveredStep();
    void RunEntryAnimation();
    eng::Routine Pulse();
    eng::TweenHandle StartPulse(eng::SceneObject* button, float delay);
    void StopPulse();
    bool GuideShowing() const;
    void WireButtons();
    void Wire(eng::Button* b, void (HomeScreen::*handler)());

    struct Wiring {
        eng::Ref<eng::Button> button;
        eng::EventToken token = 0;
    };
    std::vector<Wiring> wired_;
    eng::RoutineHandle pulse_;
    eng::TweenHandle battlePulse_, avatarPulse_;  // the running pulse tween of each button
    bool wiredOnce_ = false;
};

// The screen's objects, under `parent` (the screen layer); the root is returned inactive.
eng::SceneObject* BuildHomeScreen(eng::SceneObject& parent);
// Registers the home screen's prefab and how it is shown on this engine.
void RegisterHomeScreen(eng::Engine& engine);

}  // namespace pellavine
