#pragma once
// The archive of saved looks: two a row, newest first, each to wear, edit or delete.
//
//   UIManager::Instance()->SpawnArchivesScreen();   // shown with Show()
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace eng {
class Button;
class Engine;
class HorizontalLayoutGroup;
class RecyclingList;
}  // namespace eng

namespace pellavine {

class ArchivesEnhancedScroller;

class ArchivesScreen : public eng::Component {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kCoverSeconds = 0.75f;

    eng::Ref<eng::Button> backBtn;
    eng::Ref<ArchivesEnhancedScroller> archivesScroll;
    eng::Ref<eng::SceneObject> archivesRect;  // the list panel
    eng::Ref<eng::SceneObject> bannerRect;    // the title banner
    float cellSize = 366;
    float archivesHei = 1710;
    float rowSpacing = 150;  // between rows (room for the buttons under each picture)
    float cellGap = 90;      // between the two pictures of a row

    void Show();
    void MultiScreen();  // from the logical UI size
    void TransitionEffectUI();
    void OnClickBackButton();
    float GetCellSize() const { return cellSize; }
    void ReloadData();
};

eng::SceneObject* BuildArchivesScreen(eng::SceneObject& parent);
// A row of the list (two cells) under `content`.
eng::SceneObject* BuildArchivesRow(eng::SceneObject& content);
// The archive screen and its confirmation popup.
void RegisterArchivesScreen(eng::Engine& engine);

}  // namespace pellavine
