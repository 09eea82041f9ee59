#pragma once
// The last step of free dressing: the player picks the background behind the doll (some unlock
// by a rewarded ad), then saves the look to the archive or copies a picture to the gallery.
//
//   UIManager::Instance()->SpawnBGSelectionScreen();   // shown with Show()
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace eng {
class Button;
class Engine;
class ScrollView;
}  // namespace eng

namespace pellavine {

class BGSelectionItem;
class CameraFrame;
class PoseTab;

class BGSelectionScreen : public eng::Component {
  public:
    static constexpr int kBackgroundCount = 11;  // ids 0 to 10
    static constexpr int kVoiceCount = 11;       // "Voice1" .. "Voice11"
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kListHeight = 262;

    eng::Ref<eng::Button> backBtn, downloadBtn, saveBtn, poseBtn;
    eng::Ref<eng::ScrollView> bgScroll;
    std::vector<eng::Ref<BGSelectionItem>> items;  // index = background id
    eng::Ref<CameraFrame> camFrame;
    eng::Ref<PoseTab> poseTab;
    eng::Ref<BGSelectionItem> currentItem;
    bool isUpdateContentCompleted = false;
    std::string currentVoicce;

    void Show();
    void OnClickBackButton();
    void OnClickDownloadBtnVer2();
    void OnClickSaveBtn();
    void OnClickPoseBtn();
    void OnClickBgItem(BGSelectionItem* item);
    void CheckDropGift();
    void TransitionEffectUI();
    BGSelectionItem* Item(int id) const;

  private:
    void AfterSaved(bool ok);
};

eng::SceneObject* BuildBGSelectionScreen(eng::SceneObject& parent);
void RegisterBGSelectionScreen(eng::Engine& engine);

}  // namespace pellavine
