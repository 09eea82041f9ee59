#pragma once
// One cell of the item grid: the item's thumbnail (or colour swatch for hair and skin colours),
// the chosen border and tick, the price or ad badge of a locked item, the favoured heart and,
// for hair colours, which part of the hair the colour is for. A tap unlocks (ad or purchase)
// or puts the item on, or takes it off when worn.
//
//   cell->InitVer2(tab, item);   cell->SetCellSize(137);
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/doll/category_data.h"
#include "game/doll/item_data.h"

namespace pellavine {

class GameScreen;

// What a cell shows over a locked item.
enum class CellLock { None, Price, Ad };
// A priced item without its stored unlock shows the price while the player can pay it, else
// the ad badge.
CellLock LockOf(int cost, bool unlocked, int money);

class BodyTypeItem : public eng::Component {
  public:
    ItemData myData;
    CategoryData type;  // the tab: its name and flag (its items are the grid's)
    eng::Ref<eng::Button> myBtn;
    eng::Ref<eng::SceneObject> choosedBorder;
    eng::Ref<eng::Image> colorIcon, normalIcon;
    eng::Ref<eng::LayoutElement> myLayout;
    eng::Ref<eng::SceneObject> selectionGO, adsGO, coinGO, likeGO;
    eng::Ref<eng::Text> coinTxt;  // the price on the price badge
    eng::Ref<eng::Image> hairpartImg;
    const eng::Sprite* hairpartDown = nullptr;
    const eng::Sprite* hairpartUp = nullptr;
    bool isChoosed = false;
    eng::Ref<GameScreen> screen;  // set by the builder

    void Awake() override;
    void OnDestroy() override;

    void InitVer2(const CategoryData& type, const ItemData& data);
    void SetChoosedUI();
    void SetNormalUI();
    void SetCellSize(float size);
    void OnClickMyButton();

    CellLock Lock() const;  // what the badges show now

  private:
    void Unlocked();  // the ad or the purchase went through
    eng::EventToken token_ = 0;
    bool wired_ = false;
    std::string shownThumb_;  // thumbnail now on normalIcon, so a refresh does not reload it
};

}  // namespace pellavine
