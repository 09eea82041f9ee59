#pragma once
// One cell of the ladder: a step's frame and character picture, its items once reached, its
// coin reward (locked, to claim, claimed), the try-on button and the progress bar through the
// step's heart icon. A cell is recycled by the list: Init(step) shows the stored state again.
//
//   item->screen = progress;  item->Init(db->lstLeaderboard[i]);
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/leaderboard_data.h"

namespace pellavine {

class LeaderboardProgress;
class SingleVFXController;
class TextOutline;

class LeaderboardItem : public eng::Component {
  public:
    static constexpr float DELAY_TIME = 0.15f;     // ripple delay per step of distance
    static constexpr float kSlideFrom = 880;       // the ripple's start, x
    static constexpr float kSlideSeconds = 0.75f;  // ... and its slide in, out-back
    static constexpr float kUnlockStartBar = 0.8f;
    static constexpr float kUnlockDelay = 1.0f;
    static constexpr float kBarFill = 0.75f;
    static constexpr float kHeartGrow = 0.3f, kHeartShrink = 0.15f, kHeartPop = 1.25f;
    static constexpr float kTopBarWait = 0.5f;
    static constexpr float kCanClaimAfter = 1.5f;
    static inline const eng::Color kLockedOutline = eng::Color::FromBytes(91, 91, 91, 255);
    static inline const eng::Color kUnlockedOutline = eng::Color::FromBytes(135, 107, 195, 255);

    eng::Ref<LeaderboardProgress> screen;  // set by the list
    LeaderboardData myData;
    eng::Ref<eng::Image> slot, charImg;
    const eng::Sprite* lockedSlot = nullptr;
    const eng::Sprite* unlockedSlot = nullptr;
    const eng::Sprite* lockedCoin = nullptr;
    const eng::Sprite* unlockedCoin = nullptr;
    const eng::Sprite* lockedHeart = nullptr;
    const eng::Sprite* unlockedHeart = nullptr;
    eng::Ref<eng::SceneObject> claimGO, lightGO;
    eng::Ref<eng::SceneObject> lockGO;  // padlock and hint where the items show once reached
    eng::Ref<eng::Button> coinBtn, tryBtn;
    eng::Ref<eng::Image> itemsCurtain;
    eng::Ref<eng::Text> heartTxt, coinTxt;
    eng::Ref<eng::Image> heartIcon;
    eng::Ref<TextOutline> heartTxtOutline;
    eng::Ref<eng::Image> topSlider, botSlider;  // vertical bars: fill amount 0..1 from below
    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::SceneObject> fakeIcon;
    eng::Ref<eng::Text> fakeValueTxt;
    eng::Ref<SingleVFXController> heartVfx, coinVfx;

    void Awake() override;
    void OnDestroy() override;

    void Init(const LeaderboardData& data);
    void RefreshCellView() { Init(myData); }
    void SetLockedUI();
    void SetCanClaimUI();
    void SetClaimedUI();
    void SetProgress();
    void UnlockEffect(bool isTrueValue, int myIndex, int userHeart);
    void CheckFakeIcon(int myIndex);
    void OnClickCoinBtn();
    void OnClickTryBtn();

    eng::Routine TransitionCorou(float time);
    eng::Routine DelayPlayCoinVfx();
    eng::Routine DelayStopCoinVfx(float time);
    eng::Routine DelayShowTopSlide(float targetValue);

    // Which look the cell shows (tests and screenshots read it).
    enum class Look { Locked, CanClaim, Claimed };
    Look CurrentLook() const { return look_; }

  private:
    void SetHeartLook(bool unlocked);
    void StopRoutines();
    void Wire();
    static void ShowBar(eng::Image* bar, float value);

    Look look_ = Look::Locked;
    eng::RoutineHandle slide_, coinPlay_, coinStop_, topSlide_;
    eng::EventToken coinToken_ = 0, tryToken_ = 0;
    bool wired_ = false;
};

// The cell template: a 1080 x 450 cell under `parent` (the list's content), inactive.
eng::SceneObject* BuildLeaderboardCell(eng::SceneObject& parent);

}  // namespace pellavine
