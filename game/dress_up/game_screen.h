#pragma once
// The dress-up screen: the tab strip and item grid in the bottom panel, back, undo, shuffle, and
// take-a-shot (free dressing) or tick then submit (a battle's dressing). The doll stays on the
// stage; the screen asks the stage to place it and zooms on the head for the head tabs.
//
//   UIManager::Instance()->SpawnGameScreen(-1);   // free dressing from home
//   screen->ShowFullBodyPartType(3, category);    // a tab's tap
//   screen->ShowChoosedBodyPart(item);             // a cell's tap: on, or off when worn
//
// On a desktop Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) step back and forward through this visit's
// outfit changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/doll/category_data.h"
#include "game/doll/item_data.h"
#include "game/dress_up/hint_item_data.h"
#include "game/dress_up/outfit_history.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage_zoom_screen.h"

namespace eng {
class Engine;
struct Sprite;
}  // namespace eng

namespace pellavine {

class BodyTabItem;
class BodyTypeEnhancedScroller;
class BodyTypeRowItem;
class DropGiftItem;
class MoneyUIController;

class GameScreen : public eng::Component, public StageZoomScreen {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kCoverSeconds = 0.75f;
    static constexpr float kHintDelay = 0.35f;
    static constexpr int kDirectionFrames = 3;
    static constexpr int kAdsItemBonus = 5;
    static constexpr int kHintItemBonus = 10;
    static constexpr int kGiftAtFirst = 1, kGiftAtSecond = 10;  // tab changes of a visit
    static constexpr int kSpamAdsFromTab = 3;                   // tab changes of an install
    static constexpr int kLevelEventsUpTo = 20;                 // completed_level_1 .. 20
    static constexpr int kDollEventsUpTo = 11;                  // finish_doll_0 .. 10

    // --- the design's fields ---
    CategoryData currentTab;
    std::vector<ItemData> lstUsedItem;
    eng::Ref<eng::Button> backBtn, undoBtn, shuffleBtn, takeashotBtn, tickBtn, submitBtn;
    eng::Ref<eng::SceneObject> adsShuffleGO, amountShuffleGO;
    eng::Ref<eng::Text> amountShuffleTxt;
    int amountShuffle = 0;
    eng::Ref<eng::SceneObject> bottomRect;
    eng::Ref<eng::ScrollView> scrollTab;
    std::vector<eng::Ref<BodyTabItem>> tabs;
    eng::Ref<BodyTypeEnhancedScroller> bodyTypeScroll;
    eng::Ref<BodyTypeRowItem> bodyTypeTemplate;
    eng::Ref<MoneyUIController> moneyUI;
    std::vector<eng::Ref<DropGiftItem>> lstGift;  // the gift boxes that can fall
    float cellSize = 137, bottomHei = 660;
    std::vector<std::string> lstHintItemName;
    std::vector<std::string> lstAdsItemName;
    int bonusPlayerPoint = 0;
    std::vector<HintItemData> hintData;
    bool isSubmit = false;
    int direction = 0;
    int tabIndex = 0;
    std::optional<ItemData> currentItem;
    // isScaleUp comes from StageZoomScreen.

    void Awake() override;  // wires the buttons that exist and the keyboard
    void OnDestroy() override;

    void Show();
    void ShowFullBodyPartType(int index, const CategoryData& data);
    void ShowChoosedBodyPart(const ItemData& choosedItem);
    bool IsUsedItem(const ItemData& data) const;
    CategoryData StandardizedTabData(const CategoryData& source, int themeId) const;
    bool IsScaleUpCharacter() const override;
    const CategoryData& GetCurrentTab() const { return currentTab; }
    float GetCellSize() const { return cellSize; }
    void ShowMoney();
    void ChangingMoney(float time, int currentValue, int endValue);
    void DropGift();
    void HideDropGift();
    void KillDropGift();
    void ChangeTapDirection(int value);

    void OnClickBackButton();
    void OnClickUndoButton();
    void OnClickShuffleButton();
    void OnClickTakeAShotButton();
    void OnClickTickButton();
    void OnClickSubmitButton();

    // Keyboard steps through this visit's outfits (false: nothing to step to).
    bool StepOutfitBack();
    bool StepOutfitForward();

    // --- rules, free of the scene ---
    // The tab's items with the favoured keys first, in the order of the favoured list.
    static CategoryData Reordered(const CategoryData& source,
                                  const std::vector<std::string>& favoured);
    // The submit bonus: 5 for every unlocked-this-visit key and 10 for every favoured key found
    // in the outfit (its "/" read as "_").
    static int SubmitBonus(std::string_view outfit, const std::vector<std::string>& adsItems,
                           const std::vector<std::string>& hintItems);
    // The same bonus line by line, for the judge's card: one line a key found (favoured first),
    // named for players ("07_Dress_BeachSun01" -> "Beach Sun").
    static std::vector<BonusLine> SubmitBonusLines(std::string_view outfit,
                                                   const std::vector<std::string>& adsItems,
                                                   const std::vector<std::string>& hintItems);
    static std::string PlayerNameOf(const std::string& key);
    // 1 when the new tab is right of the current one, -1 left of it, 0 for the same.
    static int TapDirection(int fromIndex, int toIndex);

    // The grid layout's row values (spacing, resting place, cell size) on a row view.
    void ApplyRowLayout(BodyTypeRowItem& row) const;

    // --- state for tests and tools ---
    int giftDropRequests = 0;  // DropGift calls of this screen's life
    const OutfitHistory& History() const { return history_; }

  private:
    void WireButtons();
    void Wire(eng::Button* b, void (GameScreen::*handler)());
    void LayOut();
    void FillGrid();
    void UpdateShuffleBadges();
    void SetTabs();
    void CoveredStep();
    void SlideControlsIn();
    void Slide(eng::SceneObject* o, eng::Vec2 end);
    void RefreshUsedAndCells();
    void RecordOutfit();
    void ApplyOutfit(const std::string& outfit);
    void AfterTabChange();
    void SendTabEvents();
    void SendFavoriteEvent();
    void SendSubmitEvents();
    void OnKey(int key, uint16_t mod);
    const std::vector<std::string>& FavouredOf(int themeId) const;
    int Theme() const;
    eng::Routine AfterFrames(int frames, void (GameScreen::*step)());
    eng::Routine DirectionReset();

    struct Wiring {
        eng::Ref<eng::Button> button;
        eng::EventToken token = 0;
    };
    std::vector<Wiring> wired_;
    bool wiredOnce_ = false;
    eng::EventToken keyToken_ = 0;
    bool keyWired_ = false;
    eng::RoutineHandle directionRoutine_;
    float spacing_ = 35, margin_ = 127.5f;  // between cells and rows; the rows' side margin
    OutfitHistory history_;
};

// The screen's objects under `parent` (the screen layer); the root is returned inactive.
eng::SceneObject* BuildGameScreen(eng::SceneObject& parent);
// Registers the dress-up screen as the dress-up kind on this engine: shown with nothing, or
// with the outfit string to wear first.
void RegisterGameScreen(eng::Engine& engine);

// The screen's picture `name` ("DressUp/<name>"), or null with a warning.
const eng::Sprite* DressUpArt(const std::string& name);

}  // namespace pellavine
