// The dress-up screen's objects and its registration as the dress-up kind. Positions are anchored
// logical pixels of the 1080 x 1920 layout; Show lays the bottom panel and the grid out for the
// real logical size and slides the controls in from the places the slides start at.
#include <algorithm>
#include <any>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/doll/category_controller.h"
#include "game/dress_up/body_tab_item.h"
#include "game/dress_up/body_type_enhanced_scroller.h"
#include "game/dress_up/body_type_item.h"
#include "game/dress_up/body_type_row_item.h"
#include "game/dress_up/drop_gift_item.h"
#include "game/dress_up/game_screen.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

namespace {

// At the default sizes, five cells of 137 with four gaps of 35 take 825 of the 1080 wide row. The
// 255 left over gives 127.5 a side, which is GameScreen's default margin_, so a new count needs
// new spacing and margins too.
constexpr int kCellsPerRow = 5;
constexpr int kGiftBoxes = 3;  // two fall in a visit; a third covers a box still shrinking
constexpr float kTabSize = 150;
// Sizes both the strip and the space the grid gives up below it; a 150 tab leaves 20 spare in its
// height.
constexpr float kTabStripHeight = 170;
constexpr float kCellFace = 137;  // the cell's pictures are placed for this size
const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);

// An empty `art` passes a null sprite without asking DressUpArt, which would warn about a missing
// picture. Use it for images whose sprite is set later, such as a cell's thumbnail or a tab's
// icon.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback = eng::Color::Clear()) {
    return ui::Picture(parent, name, art.empty() ? nullptr : DressUpArt(art), pos, size, fallback);
}

// Gives the button a flat pink face when its art is missing, so it can still be seen and tapped.
// No handler is attached here; GameScreen wires the buttons itself.
eng::Button* RoundButton(eng::SceneObject* parent, const char* name, eng::Vec2 anchor,
                         eng::Vec2 pos, eng::Vec2 size, const char* art) {
    eng::SceneObject* o = ui::Anchored(parent, name, anchor, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(DressUpArt(art));
    if (!img->HasSprite()) img->color = eng::Color::FromBytes(244, 150, 178);
    return o->AddComponent<eng::Button>();
}

// Builds one grid cell with its pictures stacked in the order they are created, so the marks and
// badges come after the swatch and thumbnail. No item is bound here: the index only names the
// object, and the sprites and texts are placeholders.
BodyTypeItem* BuildCell(eng::SceneObject* row, GameScreen* screen, int i) {
    eng::SceneObject* o = ui::Child(row, "Item", {}, {kCellFace, kCellFace});
    o->SetName("Item" + std::to_string(i));  // paths for the automation mode
    auto* bg = o->AddComponent<eng::Image>();
    bg->SetSprite(DressUpArt("CellNormal"));
    if (!bg->HasSprite()) bg->color = eng::Color::White();
    auto* btn = o->AddComponent<eng::Button>();
    auto* layout = o->AddComponent<eng::LayoutElement>();
    // Everything on the cell sits on a face scaled with the cell size.
    eng::SceneObject* face = ui::Child(o, "Face", {}, {kCellFace, kCellFace});
    eng::Image* swatch = Picture(face, "Swatch", "Swatch", {0, 2}, {96, 96}, eng::Color::White());
    eng::Image* thumb = Picture(face, "Thumbnail", "", {0, 0}, {124, 124});
    thumb->preserveAspect = true;
    eng::Image* border = Picture(face, "Border", "CellChosen", {0, 0}, {kCellFace, kCellFace});
    eng::Image* tick = Picture(face, "Tick", "CellTick", {46, 46}, {46, 46});
    eng::Image* like = Picture(face, "Like", "LikeHeart", {-46, 46}, {42, 40});
    eng::Image* hair = Picture(face, "HairPart", "", {-46, -46}, {46, 46});
    hair->color = eng::Color::White();  // its picture comes with the item
    eng::Image* coin = Picture(face, "Price", "PriceBadge", {0, -54}, {118, 42});
    // The cost is a child of the price badge, so switching coinGO off hides the number with it.
    eng::Text* cost = ui::Label(coin->Owner(), "Cost", "0", {14, 1}, {84, 38}, 28, kPlum);
    eng::Image* ad = Picture(face, "Ad", "AdBadge", {44, -48}, {58, 44});
    auto* cell = o->AddComponent<BodyTypeItem>();
    cell->myBtn = btn;
    cell->myLayout = layout;
    cell->colorIcon = swatch;
    cell->normalIcon = thumb;
    cell->choosedBorder = border->Owner();
    cell->selectionGO = tick->Owner();
    cell->likeGO = like->Owner();
    cell->hairpartImg = hair;
    cell->hairpartUp = DressUpArt("HairPartUp");
    cell->hairpartDown = DressUpArt("HairPartDown");
    cell->coinGO = coin->Owner();
    cell->coinTxt = cost;
    cell->adsGO = ad->Owner();
    cell->screen = screen;
    // The border, marks and badges start hidden, so a cell without an item claims no state. The
    // swatch and thumbnail are left active.
    for (eng::SceneObject* x :
         {border->Owner(), tick->Owner(), like->Owner(), hair->Owner(), coin->Owner(), ad->Owner()})
        x->SetActive(false);
    return cell;
}

// Builds a row object holding a Content child, which carries the layout group and the cells. It
// serves both the list's live rows and the hidden template, and leaves spacing and cell size
// alone; the makeRow callback follows it with ApplyRowLayout.
BodyTypeRowItem* BuildRow(eng::SceneObject& parent, GameScreen* screen) {
    eng::SceneObject* o = parent.CreateChild("Cell");
    o->transform.sizeDelta = {1080, BodyTypeRowItem::kRowHeight};
    eng::SceneObject* content = o->CreateChild("Content");
    // Anchor and pivot both sit at the left middle, so the content's x offset counts from the
    // row's left edge and a change of width grows it to the right.
    content->transform.anchorMin = content->transform.anchorMax = {0, 0.5f};
    content->transform.pivot = {0, 0.5f};
    content->transform.sizeDelta = {1080, BodyTypeRowItem::kRowHeight};
    auto* layout = content->AddComponent<eng::HorizontalLayoutGroup>();
    layout->childAlignment = {0, 0.5f};
    auto* row = o->AddComponent<BodyTypeRowItem>();
    row->content = content;
    row->myLayout = layout;
    row->screen = screen;
    for (int i = 0; i < kCellsPerRow; ++i) row->items.push_back(BuildCell(content, screen, i));
    return row;
}

// Builds one tab with its chosen background hidden. The index only names the object; the icon's
// picture is not set here.
BodyTabItem* BuildTab(eng::SceneObject* strip, GameScreen* screen, size_t i) {
    eng::SceneObject* o = ui::Child(strip, "Tab", {}, {kTabSize, kTabSize});
    o->SetName("Tab" + std::to_string(i));
    auto* bg = o->AddComponent<eng::Image>();
    bg->SetSprite(DressUpArt("TabNormal"));
    if (!bg->HasSprite()) bg->color = eng::Color::FromBytes(255, 236, 244);
    auto* btn = o->AddComponent<eng::Button>();
    eng::Image* chosen = Picture(o, "Chosen", "TabChosen", {0, 0}, {kTabSize, kTabSize});
    eng::Image* icon = Picture(o, "Icon", "", {0, 2}, {108, 108});
    icon->preserveAspect = true;
    // Built without art, the icon was given the clear fallback colour; white lets a sprite set
    // later show in its own colours.
    icon->color = eng::Color::White();
    auto* tab = o->AddComponent<BodyTabItem>();
    tab->icon = icon;
    tab->myBtn = btn;
    tab->choosedBG = chosen->Owner();
    tab->screen = screen;
    chosen->Owner()->SetActive(false);
    return tab;
}

// Returns the number's text and hands the badge object out through `out`, so the caller can change
// the count and switch the whole badge separately. `out` must not be null.
eng::Text* Badge(eng::SceneObject* button, const char* name, const char* art, eng::Vec2 pos,
                 eng::SceneObject** out) {
    eng::Image* b = Picture(button, name, art, pos, {64, 64}, eng::Color::FromBytes(230, 40, 80));
    *out = b->Owner();
    return ui::Label(b->Owner(), "Count", "3", {0, 1}, {56, 50}, 36, eng::Color::White());
}

}  // namespace

// Builds the whole tree in drawing order, then hands the parts to GameScreen's fields at the end.
// Real sizes and starting state are left to Show, so the numbers here are only the 1080 x 1920
// starting layout.
eng::SceneObject* BuildGameScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("GameScreen");
    ui::Stretch(root);
    // Switched off before any component is added, so the screen is never active while the button
    // fields that Awake wires are still empty.
    root->SetActive(false);
    auto* screen = root->AddComponent<GameScreen>();
    // Without a current engine the hint list stays empty, and the money panel below falls back to
    // a flat colour.
    if (eng::Engine* e = eng::Engine::Current())
        screen->hintData = LoadHintItemData(e->GetService<eng::AssetStore>());

    // --- the bottom panel: tab strip over the grid ---
    eng::SceneObject* panel = ui::Anchored(root, "BottomPanel", {0.5f, 0}, {0, 0}, {1080, 660});
    // The pivot is on the bottom edge, so a change of panel height moves only its top.
    panel->transform.pivot = {0.5f, 0};
    auto* panelBg = panel->AddComponent<eng::Image>();
    panelBg->SetSprite(DressUpArt("BottomPanel"));
    if (!panelBg->HasSprite()) panelBg->color = eng::Color::FromBytes(255, 246, 250);
    panelBg->type = eng::Image::Type::Sliced;

    eng::ScrollView* strip = eng::ScrollView::Create(panel, "Tabs", false);
    strip->Owner()->transform.anchorMin = {0, 1};
    strip->Owner()->transform.anchorMax = {1, 1};
    strip->Owner()->transform.pivot = {0.5f, 1};
    // The strip is stretched across the panel, so -40 means 40 narrower than it: 1040 wide on a
    // 1080 panel.
    strip->Owner()->transform.sizeDelta = {-40, kTabStripHeight};
    strip->Owner()->transform.anchoredPosition = {0, -6};
    strip->clamped = false;
    auto* stripLayout = strip->content->AddComponent<eng::HorizontalLayoutGroup>();
    stripLayout->spacing = 14;
    stripLayout->padding = {10, 10, 0, 0};
    stripLayout->childAlignment = {0, 0.5f};
    // The content has to grow with its tabs for the strip to scroll: ten tabs need 10 x 150 + 9 x
    // 14 + 20 = 1646, more than the 1040 in view.
    stripLayout->fitContent = true;
    // At least one tab is built even when there are no categories. The count is read once, here,
    // so categories added later get no tab.
    const size_t tabCount = std::max<size_t>(CategoryController::CategoryData().size(), 1);
    for (size_t i = 0; i < tabCount; ++i)
        screen->tabs.push_back(BuildTab(strip->content.Get(), screen, i));

    eng::ScrollView* grid = eng::ScrollView::Create(panel, "Grid", true);
    grid->Owner()->transform.anchorMin = {0, 0};
    grid->Owner()->transform.anchorMax = {1, 1};
    // Takes the strip's height off the stretched grid, and the next line moves it down by half of
    // that. On a 660 panel the grid is 490 high, its centre drops by 85, and its bottom stays on
    // the panel's.
    grid->Owner()->transform.sizeDelta = {0, -kTabStripHeight};
    grid->Owner()->transform.anchoredPosition = {0, -kTabStripHeight / 2};
    auto* list = grid->Owner()->AddComponent<eng::RecyclingList>();
    auto* scroller = grid->Owner()->AddComponent<BodyTypeEnhancedScroller>();
    scroller->scroller = list;
    scroller->screen = screen;
    // Rows are made later, on the list's demand, so the callback holds a Ref and not the bare
    // pointer. If the screen is gone, the row is still built, with a null screen and no layout
    // applied.
    eng::Ref<GameScreen> ref = screen;
    scroller->makeRow = [ref](eng::SceneObject& content) -> BodyTypeRowItem* {
        GameScreen* s = ref.Get();
        BodyTypeRowItem* row = BuildRow(content, s);
        if (s) s->ApplyRowLayout(*row);
        return row;
    };
    // The template: never shown, it tells the row width.
    BodyTypeRowItem* tmpl = BuildRow(*root, screen);
    // The new name keeps it apart from live rows, which BuildRow calls "Cell". It hangs under the
    // root and not the grid's content, so it is not among the list's rows.
    tmpl->Owner()->SetName("RowTemplate");
    tmpl->Owner()->SetActive(false);
    scroller->rowTemplate = tmpl;

    // --- the controls ---
    eng::Button* back = RoundButton(root, "Back", {0, 1}, {73, -130}, {120, 120}, "BackButton");
    eng::Button* undo = RoundButton(root, "Undo", {1, 0}, {-75, 1460}, {130, 130}, "UndoButton");
    eng::Button* shuffle =
        RoundButton(root, "Shuffle", {1, 0}, {-75, 1270}, {130, 130}, "ShuffleButton");
    eng::SceneObject *countGO = nullptr, *adGO = nullptr;
    eng::Text* count = Badge(shuffle->Owner(), "Amount", "CountBadge", {44, 44}, &countGO);
    // Nearly covers the count badge in the same corner, so only one of the two can be read at a
    // time.
    eng::Image* adBadge = Picture(shuffle->Owner(), "Ads", "AdBadge", {42, 44}, {62, 46});
    adGO = adBadge->Owner();
    eng::Button* shot =
        RoundButton(root, "TakeAShot", {1, 0}, {-103, 790}, {170, 170}, "ShotButton");
    // Has the same place and size as the shot button, because free dressing uses one and a
    // battle's dressing the other.
    eng::Button* tick = RoundButton(root, "Tick", {1, 0}, {-103, 790}, {170, 170}, "TickButton");
    // Starts below the screen: centred at -120 and 170 high, its top edge is at -35.
    eng::Button* submit =
        RoundButton(root, "Submit", {0.5f, 0}, {0, -120}, {440, 170}, "SubmitButton");
    ui::Label(submit->Owner(), "Label", "Submit", {0, 6}, {380, 110}, 64, eng::Color::White());

    eng::SceneObject* money = ui::Anchored(root, "Money", {1, 1}, {-150, -105}, {230, 84});
    auto* moneyBg = money->AddComponent<eng::Image>();
    if (eng::Engine* e = eng::Engine::Current())
        moneyBg->SetSprite(e->GetService<eng::AssetStore>().LoadSprite("Home/Panel"));
    if (!moneyBg->HasSprite()) moneyBg->color = eng::Color::FromBytes(255, 249, 246);
    moneyBg->type = eng::Image::Type::Sliced;
    // The money panel and its coin do not catch taps, so they don't block what lies beneath.
    moneyBg->raycastTarget = false;
    eng::SceneObject* coinIcon = ui::Child(money, "Icon", {-85, 4}, {86, 86});
    auto* coinImg = coinIcon->AddComponent<eng::Image>();
    if (eng::Engine* e = eng::Engine::Current())
        coinImg->SetSprite(e->GetService<eng::AssetStore>().LoadSprite("Home/IconCoin"));
    coinImg->raycastTarget = false;
    eng::Text* moneyTxt = ui::Label(money, "Value", "0", {24, 0}, {150, 70}, 44, kPlum);
    auto* moneyUI = money->AddComponent<MoneyUIController>();
    moneyUI->moneyTxt = moneyTxt;

    // --- the gift boxes: last, so they fall over the doll, the panel and the controls ---
    eng::SceneObject* gifts = ui::Fill(root, "Gifts");
    for (int i = 0; i < kGiftBoxes; ++i) screen->lstGift.push_back(BuildDropGiftItem(*gifts, i));

    screen->backBtn = back;
    screen->undoBtn = undo;
    screen->shuffleBtn = shuffle;
    screen->takeashotBtn = shot;
    screen->tickBtn = tick;
    screen->submitBtn = submit;
    screen->adsShuffleGO = adGO;
    screen->amountShuffleGO = countGO;
    screen->amountShuffleTxt = count;
    screen->bottomRect = panel;
    screen->scrollTab = strip;
    screen->bodyTypeScroll = scroller;
    screen->bodyTypeTemplate = tmpl;
    screen->moneyUI = moneyUI;
    return root;
}

// The outfit has to be put on before Show, which reads the worn items.
void RegisterGameScreen(eng::Engine& engine) {
    // Shown with nothing (from home, an archive, the versus screen) or with an outfit string to
    // wear first (a costume tried on), so the tabs' worn items are read from that outfit.
    UIKindRegistry::Register<GameScreen, std::any>(
        engine, UIKind::GameScreen, BuildGameScreen, [](GameScreen& s, const std::any& args) {
            // The pointer form of any_cast gives null, not an exception, for an empty value or
            // another type. Only an exact std::string counts: a string literal passed as const
            // char* is ignored and the screen opens with the current outfit.
            if (const auto* outfit = std::any_cast<std::string>(&args))
                if (UIManager* ui = UIManager::Instance()) ui->QuickSetItem(*outfit);
            s.Show();
        });
}

}  // namespace pellavine
