#pragma once
// The full-screen reveal of a newly reached step's character, like a camera: the lower half, the
// upper half and the whole figure, each gliding in after a white flash, then the name banner,
// the "new" badge, a voice line and the close button. It closes itself 5 s after the button
// shows, or at the button; either way the leaderboard screen's cover lifts 0.6 s later.
//
//   effect->Show(stepId);
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace eng {
class Tween;
}

namespace pellavine {

class ListVFXController;
class SingleVFXController;

class UnlockCharacterEffect : public eng::Component {
  public:
    static constexpr float kVeilIn = 1.0f, kVeilAlpha = 0.4f;
    static constexpr float kFlash = 0.5f, kFlashOut = 0.35f, kCloseFlash = 0.25f;
    static constexpr float kGlidePerUnit = 6.0f / 1000;  // seconds per logical px of glide
    static constexpr float kAutoClose = 5.0f;
    static constexpr float kCoverLift = 0.6f;  // after the close starts
    static constexpr int kVoiceCount = 11;     // "Voice1" .. "Voice11"

    eng::Ref<eng::Image> bg, charName;
    eng::Ref<eng::SceneObject> charRect;  // carries the character's image
    eng::Ref<eng::SceneObject> bannerRect, topBannerRect, starRect, newRect, mirrorRect;
    eng::Ref<eng::Image> whiteBg, blackBg;
    eng::Ref<ListVFXController> transitionVfx, unlockVFX;
    eng::Ref<SingleVFXController> polygonVfx, bigStarVfx;
    eng::Ref<eng::Button> closeBtn;
    eng::RoutineHandle autoCloseCorou;
    std::string currentVoicce;

    void Awake() override;
    void OnDestroy() override;

    void Show(int id);
    void HideAllUI();
    void ShowCharBottom();
    void HideWhiteBg();
    void ShowCharTop();
    void ShowCharFinal();
    void ShowCharName();
    void RandomVoice();
    void StartAutoClose();
    eng::Routine DelayShowCharName(float time);
    eng::Routine HideCorou();
    eng::Routine AutoClose();

    // The logical width the shots glide over (540 x 2 without a screen manager).
    float Width() const;
    // Seconds of each shot's glide: 0 lower half, 1 upper half, 2 whole figure.
    float GlideSeconds(int shot) const;
    bool IsRunning() const { return static_cast<bool>(run_); }

  private:
    eng::Routine Run(int id);
    void Flash(float seconds);
    eng::Tween& Glide(eng::Vec2 from, eng::Vec2 to, float scale, float seconds);
    void Wire();
    eng::RoutineHandle run_, name_, hide_;
    eng::EventToken closeToken_ = 0;
    bool wired_ = false;
};

// The reveal's objects over `parent` (full screen), inactive.
UnlockCharacterEffect* BuildUnlockCharacterEffect(eng::SceneObject& parent);

}  // namespace pellavine
