// The leaderboard screen's objects. Positions are anchored logical pixels of the 1080 x 1920
// layout; the top bar slides in from above to the places set here.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/leaderboard/leaderboard_enhanced_scroller.h"
#include "game/leaderboard/leaderboard_item.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/move_in_an_arc_effect.h"
#include "game/leaderboard/unlock_character_effect.h"
#include "game/progression/money_ui_controller.h"

namespace pellavine {

namespace {

const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);

// The result can be null, so a caller either tests it or asks the image through HasSprite and
// falls back to a flat colour.
const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt(name, "Leaderboard");
}

// The fallback colour is set only when the sprite is missing, so loaded art keeps the image's own
// tint. Raycasts are off because these pictures are decoration and must not take presses meant for
// controls.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                    eng::Vec2 size, eng::Color fallback) {
    eng::SceneObject* o = ui::Child(parent, name, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    const eng::Sprite* s = Art(art);
    img->SetSprite(s);
    if (!s) img->color = fallback;
    img->raycastTarget = false;
    return img;
}

// A value panel in the home screen's look: a pill, an icon at its left, the value.
eng::SceneObject* StatPanel(eng::SceneObject* parent, const char* name, eng::Vec2 pos, float width,
                            const char* icon, eng::Text** value, eng::SceneObject** iconObj) {
    // Anchored to the middle of the top edge, so x counts from the screen's centre and a negative
    // y goes down from the top.
    eng::SceneObject* o = ui::Anchored(parent, name, {0.5f, 1}, pos, {width, 84});
    auto* bg = o->AddComponent<eng::Image>();
    bg->SetSprite(Art("Home/Panel"));
    if (!bg->HasSprite()) bg->color = eng::Color::FromBytes(255, 249, 246);
    bg->type = eng::Image::Type::Sliced;
    bg->raycastTarget = false;
    // The icon is placed from the panel's left edge: a width of 250 gives x = -125 + 30 = -95. At
    // 86 pixels it is slightly taller than the 84 pixel panel.
    eng::Image* ic = Picture(o, "Icon", icon, {-width / 2 + 30, 4}, {86, 86},
                             eng::Color::FromBytes(255, 200, 80));
    // Optional output: the hearts panel passes null, while the money panel needs its icon as the
    // place the coins fly to.
    if (iconObj) *iconObj = ic->Owner();
    *value = ui::Label(o, "Value", "0", {24, 0}, {width - 80, 70}, 44, kPlum);
    return o;
}

}  // namespace

// Builds the whole screen and returns its root. Later children draw over earlier ones, so the
// order of creation is also the layering: list, top bar, coin flight, cover, unlock effect.
eng::SceneObject* BuildLeaderboardProgress(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("LeaderboardProgress");
    ui::Stretch(root);
    // Hidden before anything is added, so a half-built screen is not shown.
    root->SetActive(false);

    // The ladder, under the top bar.
    eng::ScrollView* sv = eng::ScrollView::Create(root, "List", true);
    eng::SceneObject* listObj = sv->Owner();
    listObj->transform.anchorMin = {0, 0};
    listObj->transform.anchorMax = {1, 1};
    // With the anchors stretched over the root, this makes the list 220 shorter than the screen,
    // and the shift by -110 below puts the whole gap at the top, where the bar sits.
    listObj->transform.sizeDelta = {0, -220};
    listObj->transform.anchoredPosition = {0, -110};
    if (auto* img = listObj->GetComponent<eng::Image>()) img->color = eng::Color(0, 0, 0, 0);
    sv->clamped = false;
    auto* list = listObj->AddComponent<eng::RecyclingList>();
    auto* scroller = listObj->AddComponent<LeaderboardEnhancedScroller>();
    scroller->scroller = list;
    // A factory rather than a finished object: each call builds a new cell under the parent it is
    // given.
    scroller->cellViewPrefab = [](eng::SceneObject& p) { return BuildLeaderboardCell(p); };

    // The top bar: back, hearts, money.
    eng::SceneObject* band = ui::Anchored(root, "TopBand", {0.5f, 1}, {0, -110}, {3000, 220});
    auto* bandImg = band->AddComponent<eng::Image>();
    bandImg->SetSprite(Art("Leaderboard/TopBand"));
    if (!bandImg->HasSprite()) bandImg->color = eng::Color::FromBytes(255, 236, 244, 220);
    bandImg->raycastTarget = false;
    eng::SceneObject* back = ui::Anchored(root, "Back", {0, 1}, {73, -130}, {120, 120});
    // Raycasts are not switched off here, unlike on the band, because the button needs the
    // presses.
    auto* backImg = back->AddComponent<eng::Image>();
    backImg->SetSprite(Art("Leaderboard/BackButton"));
    if (!backImg->HasSprite()) backImg->color = eng::Color::FromBytes(244, 150, 178);
    auto* backBtn = back->AddComponent<eng::Button>();
    eng::Text *heartTxt = nullptr, *moneyTxt = nullptr;
    eng::SceneObject* moneyIcon = nullptr;
    eng::SceneObject* hearts =
        StatPanel(root, "Hearts", {-53, -105}, 250, "Home/IconHeart", &heartTxt, nullptr);
    eng::SceneObject* money =
        StatPanel(root, "Money", {263, -105}, 230, "Home/IconCoin", &moneyTxt, &moneyIcon);
    auto* moneyUI = money->AddComponent<MoneyUIController>();
    moneyUI->moneyTxt = moneyTxt;

    MoveInAnArcEffect* flight = BuildMoveInAnArcEffect(*root, LeaderboardProgress::kCoinsInFlight);

    // Invisible but full-screen, and not taken out of raycasting, so while active it can hold back
    // presses on what lies beneath it.
    eng::SceneObject* cover = root->CreateChild("Cover");
    ui::Stretch(cover);
    cover->AddComponent<eng::Image>()->color = eng::Color(0, 0, 0, 0);
    cover->SetActive(false);

    UnlockCharacterEffect* reveal = BuildUnlockCharacterEffect(*root);

    auto* screen = root->AddComponent<LeaderboardProgress>();
    screen->heartTxt = heartTxt;
    screen->moneyUI = moneyUI;
    screen->backBtn = backBtn;
    screen->heartRect = hearts;
    screen->scroller = scroller;
    screen->rewardMoney = flight;
    screen->moneyTrans = moneyIcon;
    screen->cover = cover;
    screen->unlockEffect = reveal;
    // Screen and scroller refer to each other, and both links must be in place before Awake runs.
    scroller->screen = screen;
    // Called by hand as the last step, once every reference above is filled in.
    screen->Awake();
    return root;
}

}  // namespace pellavine
