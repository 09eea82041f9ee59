/*
 * Drives the dress-up visit: the tabs, the item grid, the outfit changes, the bonus and the way
 * out. Show resets the visit's state and lays the screen out, then CoveredStep activates it behind
 * the transition and fills the grid a frame later. A tab change sets the slide direction before
 * the grid is filled, because the rows read it then. Outfit changes go through the UI manager,
 * after which the worn list and visible cells are refreshed and the look is recorded in the
 * history. Submitting adds the ad and hint bonuses and opens the scoring screen.
 */
#include "game/dress_up/game_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/recycling_list.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/dress_up/body_tab_item.h"
#include "game/dress_up/body_type_enhanced_scroller.h"
#include "game/dress_up/body_type_item.h"
#include "game/dress_up/body_type_row_item.h"
#include "game/dress_up/drop_gift_item.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/services/mediation_manager.h"
#include "game/services/sdk_manager.h"
#include "game/stage/background_config.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void SetShown(eng::SceneObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

bool Available(UIKind kind) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->HasScreen(kind, "Dress-up");
}

std::vector<ItemData> WornIn(const std::string& categoryName) {
    // Copies, so the result stays valid when the outfit changes afterwards; null entries are left
    // out.
    std::vector<ItemData> out;
    if (UIManager* ui = UIManager::Instance())
        for (ItemData* it : ui->GetItemUse(categoryName))
            if (it) out.push_back(*it);
    return out;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Anchored slide positions of the controls; b is the bottom panel's height.
struct Slides {
    eng::Vec2 undoOut, undoIn, shuffleOut, shuffleIn, moneyOut, moneyIn, shotOut, shotIn, panelOut,
        panelIn, submitOut, submitIn, backIn;
};
// For b = 660 the undo button sits at height 1460, the shuffle button at 1270, the shot and tick
// buttons at 790, and the panel leaves to -710, 50 more than its own height. The values follow the
// order of the fields in Slides, so the two lists must change together.
Slides SlidesFor(float b) {
    return {{75, b + 800}, {-75, b + 800}, {75, b + 610},   {-75, b + 610}, {160, -105},
            {-150, -105},  {110, b + 130}, {-103, b + 130}, {0, -50 - b},   {0, 0},
            {0, -120},     {0, 300},       {73, -130}};
}

}  // namespace

const eng::Sprite* DressUpArt(const std::string& name) {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return nullptr;
    const eng::Sprite* s = e->GetService<eng::AssetStore>().LoadSprite("DressUp/" + name);
    if (!s) eng::log::Warn("Dress-up: no picture DressUp/" + name);
    return s;
}

// --- wiring ---

void GameScreen::Wire(eng::Button* b, void (GameScreen::*handler)()) {
    if (!b) return;
    // The handler captures this, so its token is kept for OnDestroy to remove it.
    const eng::EventToken t = b->onClick.Add([this, handler] { (this->*handler)(); });
    wired_.push_back({b, t});
}

void GameScreen::Awake() {
    WireButtons();
}

void GameScreen::WireButtons() {
    // Called from Awake and again from each Show: if the buttons are not set yet in Awake,
    // wiredOnce_ stays false and a later call wires them. The key handler has its own flag, since
    // it waits for the engine instead of the buttons.
    if (!wiredOnce_ && backBtn) {
        wiredOnce_ = true;
        Wire(backBtn.Get(), &GameScreen::OnClickBackButton);
        Wire(undoBtn.Get(), &GameScreen::OnClickUndoButton);
        Wire(shuffleBtn.Get(), &GameScreen::OnClickShuffleButton);
        Wire(takeashotBtn.Get(), &GameScreen::OnClickTakeAShotButton);
        Wire(tickBtn.Get(), &GameScreen::OnClickTickButton);
        Wire(submitBtn.Get(), &GameScreen::OnClickSubmitButton);
    }
    if (!keyWired_) {
        if (eng::Engine* e = eng::Engine::Current()) {
            keyWired_ = true;
            keyToken_ = e->GetService<eng::Input>().onKey.Add(
                [this](SDL_Keycode k, uint16_t mod) { OnKey(static_cast<int>(k), mod); });
        }
    }
}

void GameScreen::OnDestroy() {
    // The buttons and the input service may outlive this screen, and their handlers would then
    // call into a destroyed object.
    for (Wiring& w : wired_)
        if (eng::Button* b = w.button.Get()) b->onClick.Remove(w.token);
    wired_.clear();
    if (keyWired_)
        if (eng::Engine* e = eng::Engine::Current())
            e->GetService<eng::Input>().onKey.Remove(keyToken_);
    keyWired_ = false;
}

// --- rules ---

CategoryData GameScreen::Reordered(const CategoryData& source,
                                   const std::vector<std::string>& favoured) {
    std::vector<ItemData> items = source.listItem;
    // Each favourite is moved to the front, so going through them backwards leaves the first one
    // foremost. Items A, B, C, D with favourites C, A: A moves first, then C, giving C, A, B, D.
    // The rotation keeps the others in order, and a name that matches no item changes nothing.
    for (auto f = favoured.rbegin(); f != favoured.rend(); ++f) {
        auto it = std::find_if(items.begin(), items.end(), [&](const ItemData& item) {
            return source.categoryName + "_" + item.itemName == *f;
        });
        if (it != items.end()) std::rotate(items.begin(), it, it + 1);
    }
    CategoryData out(source.categoryName, std::move(items));
    // The constructor is given just the name and the items, so the flag is carried over by hand.
    out.isShow = source.isShow;
    return out;
}

int GameScreen::SubmitBonus(std::string_view outfit, const std::vector<std::string>& adsItems,
                            const std::vector<std::string>& hintItems) {
    // Item keys are written category_item, while the outfit text may hold slashes, so these become
    // underscores before the search. An item found in both lists earns both bonuses.
    std::string keys(outfit);
    std::replace(keys.begin(), keys.end(), '/', '_');
    int bonus = 0;
    for (const std::string& k : adsItems)
        if (keys.find(k) != std::string::npos) bonus += kAdsItemBonus;
    for (const std::string& k : hintItems)
        if (keys.find(k) != std::string::npos) bonus += kHintItemBonus;
    return bonus;
}

std::string GameScreen::PlayerNameOf(const std::string& key) {
    // Past the category ("07_Dress_"): the item name without its number, split at capitals.
    const size_t first = key.find('_');
    // A missing first underscore passes on as npos and the whole key is used as the name.
    // "07_Dress_PinkGown12" is cut to "PinkGown12", then "PinkGown", and comes out as "Pink Gown".
    const size_t second = first == std::string::npos ? first : key.find('_', first + 1);
    std::string name = second == std::string::npos ? key : key.substr(second + 1);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i]));
        // A space goes in just where a capital follows a character that is not one, so a run of
        // capitals stays together: "XLCoat" is left whole.
        if (upper && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += name[i];
    }
    // A name made of digits alone ends up empty; the full key is shown then.
    return out.empty() ? key : out;
}

std::vector<BonusLine> GameScreen::SubmitBonusLines(std::string_view outfit,
                                                    const std::vector<std::string>& adsItems,
                                                    const std::vector<std::string>& hintItems) {
    // Matches by the same rule and amounts as SubmitBonus, or the lines would no longer add up to
    // the bonus; a change to one belongs in both. Hint items are listed first.
    std::string keys(outfit);
    std::replace(keys.begin(), keys.end(), '/', '_');
    std::vector<BonusLine> lines;
    for (const std::string& k : hintItems)
        if (keys.find(k) != std::string::npos) lines.push_back({PlayerNameOf(k), kHintItemBonus});
    for (const std::string& k : adsItems)
        if (keys.find(k) != std::string::npos) lines.push_back({PlayerNameOf(k), kAdsItemBonus});
    return lines;
}

int GameScreen::TapDirection(int fromIndex, int toIndex) {
    // Tab 1 to tab 4 gives 1 and the rows come from the right; 4 to 1 gives -1 and they come from
    // the left.
    if (fromIndex == toIndex) return 0;
    return fromIndex < toIndex ? 1 : -1;
}

int GameScreen::Theme() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->themeId : -1;
}

const std::vector<std::string>& GameScreen::FavouredOf(int themeId) const {
    // Static because the function returns a reference, which must stay valid after the return.
    static const std::vector<std::string> kNone;
    // A theme the remote background configuration replaces brings its own favoured items.
    if (UIManager* ui = UIManager::Instance())
        if (const BackgroundConfigData* e = ui->bgConfigData.Replacement(themeId))
            return e->replaceData.itemNames;
    // Themes count from 1: theme 1 reads hintData[0], and with 20 entries theme 21 gets the empty
    // list.
    if (themeId < 1 || static_cast<size_t>(themeId) > hintData.size()) {
        eng::log::Warn("Dress-up: theme " + std::to_string(themeId) + " has no favoured items");
        return kNone;
    }
    return hintData[static_cast<size_t>(themeId - 1)].items;
}

CategoryData GameScreen::StandardizedTabData(const CategoryData& source, int themeId) const {
    if (themeId <= 0) return source;
    return Reordered(source, FavouredOf(themeId));
}

bool GameScreen::IsScaleUpCharacter() const {
    return OneOf(currentTab.categoryName, {"02_Hair", "03_HairColor", "04_Eyebrows", "05_Eyes",
                                           "06_Mouth", "14_HeadAccs", "15_Glasses"});
}

bool GameScreen::IsUsedItem(const ItemData& data) const {
    // lstUsedItem holds the current tab's items only, so an item of another category is not found
    // here even when worn.
    for (const ItemData& used : lstUsedItem)
        if (used.categoryName == data.categoryName && used.itemName == data.itemName) return true;
    return false;
}

// --- show ---

void GameScreen::Show() {
    WireButtons();
    if (UIManager* ui = UIManager::Instance()) {
        // Saving a look from the background selection counts the items worn for it.
        eng::Ref<GameScreen> self = this;
        ui->trackFavouriteItems = [self] {
            if (GameScreen* s = self.Get()) s->SendFavoriteEvent();
        };
    }
    direction = 0;
    tabIndex = 0;
    HideDropGift();
    currentItem.reset();
    lstUsedItem.clear();
    isSubmit = false;
    SetShown(ObjectOf(submitBtn.Get()), true);
    lstAdsItemName.clear();
    bonusPlayerPoint = 0;

    LayOut();
    DataBaseManager* db = DataBaseManager::Instance();
    amountShuffle = db ? db->GetAmountShuffleCharacter() : 0;
    UpdateShuffleBadges();
    SetTabs();

    const int theme = Theme();
    UIManager* ui = UIManager::Instance();
    if (theme <= 0) {
        lstHintItemName.clear();
    } else if (ui && ui->bgConfigData.Replacement(theme)) {
        lstHintItemName = ui->bgConfigData.Replacement(theme)->replaceData.itemNames;
    } else if (static_cast<size_t>(theme) <= hintData.size()) {
        lstHintItemName = hintData[static_cast<size_t>(theme - 1)].items;
    }

    const BodyTabItem* first = tabs.empty() ? nullptr : tabs.front().Get();
    currentTab = first ? StandardizedTabData(first->myData, theme) : CategoryData{};
    lstUsedItem = WornIn(currentTab.categoryName);
    isScaleUp = !IsScaleUpCharacter();  // so that the first placement plays the zoom effect

    if (eng::ScrollView* sv = scrollTab.Get()) {
        sv->StopMovement();
        sv->ScrollToStart();
    }
    eng::SceneObject* self = Owner();
    SetShown(ObjectOf(takeashotBtn.Get()), theme <= 0);
    SetShown(ObjectOf(tickBtn.Get()), theme > 0);
    if (theme <= 0) {
        if (self) self->SetAsLastSibling();
    } else {
        if (self) self->SetAsFirstSibling();
        // The hint popup comes after kHintDelay; its callback carries only the theme number and
        // looks the manager up when it runs.
        if (ui)
            ui->StartDelayAction(kHintDelay, [theme] {
                if (UIManager* m = UIManager::Instance()) m->SpawnHintPopup(theme);
            });
    }

    ShowMoney();
    eng::Ref<GameScreen> ref = this;
    // What must happen out of sight waits in this step; without a UI manager there is no cover,
    // and it runs at once.
    auto covered = [ref] {
        if (GameScreen* s = ref.Get()) s->CoveredStep();
    };
    if (ui)
        ui->HideTransition(covered);
    else
        covered();
}

void GameScreen::CoveredStep() {
    UIManager* ui = UIManager::Instance();
    // The spawning screen may change the outfit behind the cover (home puts the default one on):
    // the worn list and the visit's first outfit are read once the cover is up.
    lstUsedItem = WornIn(currentTab.categoryName);
    // The visit's first outfit becomes the start of the history, so Ctrl+Z does not lead back into
    // an earlier visit.
    if (ui) history_.Reset(ui->GetDataAllItem());
    if (Owner()) Owner()->SetActive(true);
    SlideControlsIn();
    if (ui) ui->SetPlayerPosInGameUp();
    SetShown(ObjectOf(bodyTypeScroll.Get()), true);
    if (DataBaseManager* db = DataBaseManager::Instance()) db->SetFirstShowGamePlay();
    // The object is activated above because a routine can start only on an active one; if a parent
    // is still hidden, the grid is filled directly.
    if (Owner() && Owner()->ActiveInHierarchy()) {
        StartRoutine(AfterFrames(1, &GameScreen::FillGrid));
    } else {
        FillGrid();
    }
    if (ui && ui->editArchiveId > 0)
        if (DataBaseManager* db = DataBaseManager::Instance())
            ui->SetChoosedBG(db->GetArchivesBackgroundId(ui->editArchiveId));
    Guarded("Dress-up: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

void GameScreen::FillGrid() {
    if (BodyTypeEnhancedScroller* grid = bodyTypeScroll.Get()) grid->Init();
}

eng::Routine GameScreen::AfterFrames(int frames, void (GameScreen::*step)()) {
    co_await eng::WaitFrames{frames};
    Guarded("Dress-up: a deferred step", [this, step] { (this->*step)(); });
}

void GameScreen::LayOut() {
    UIManager* ui = UIManager::Instance();
    const float W = ui ? ui->UI_Width : 1080;
    const float H = ui ? ui->UI_Height : 1920;
    // A 1080 x 1920 screen gives a panel 660 high, cells of 137 and gaps of 35. Six cells then
    // leave (1080 - 822 - 175) / 2 = 41.5 on either side; the list's top padding drops the
    // fraction to 41 and its bottom padding is 211.
    bottomHei = H / 1920 * 490 + 170;
    cellSize = W / 1080 * 137;
    spacing_ = W / 1080 * 35;
    int n = bodyTypeTemplate ? bodyTypeTemplate->CellCount() : 0;
    if (n < 3) n = 2;
    margin_ = (W - cellSize * static_cast<float>(n) - spacing_ * static_cast<float>(n - 1)) / 2;
    if (eng::SceneObject* panel = bottomRect.Get()) {
        panel->transform.sizeDelta = {W, bottomHei};
        panel->transform.anchoredPosition = {0, 0};
    }
    // Rows the list has already made are adjusted one by one, and the template below as well, so
    // that rows made from it later fit too.
    if (BodyTypeEnhancedScroller* grid = bodyTypeScroll.Get()) {
        if (eng::RecyclingList* list = grid->scroller.Get()) {
            const float top = static_cast<float>(static_cast<int>(margin_));
            list->spacing = spacing_;
            list->paddingStart = top;
            list->paddingEnd = top + 170;
            if (eng::SceneObject* content = list->Content())
                for (const auto& child : content->Children())
                    if (auto* row = child->GetComponent<BodyTypeRowItem>()) ApplyRowLayout(*row);
        }
    }
    if (BodyTypeRowItem* t = bodyTypeTemplate.Get()) ApplyRowLayout(*t);
}

void GameScreen::ApplyRowLayout(BodyTypeRowItem& row) const {
    if (eng::HorizontalLayoutGroup* l = row.myLayout.Get()) l->spacing = spacing_;
    row.DEFAULT_POS = {margin_, 0};
    for (const eng::Ref<BodyTypeItem>& c : row.items)
        if (BodyTypeItem* cell = c.Get()) cell->SetCellSize(cellSize);
}

void GameScreen::UpdateShuffleBadges() {
    // One badge at a time: the number of free shuffles, or the ad badge at 0. The ad badge is more
    // than a picture, as OnClickShuffleButton reads it to choose how the shuffle is paid.
    const bool free = amountShuffle > 0;
    SetShown(amountShuffleGO.Get(), free);
    SetShown(adsShuffleGO.Get(), !free);
    if (free)
        if (eng::Text* t = amountShuffleTxt.Get()) t->SetText(std::to_string(amountShuffle));
}

void GameScreen::SetTabs() {
    std::vector<const CategoryData*> shown;
    for (const CategoryData& c : CategoryController::CategoryData())
        if (c.isShow) shown.push_back(&c);
    // Tabs are filled from the shown categories without gaps, so a tab's index counts those alone;
    // with 15 shown and 17 tabs, the last two are hidden.
    for (size_t i = 0; i < tabs.size(); ++i) {
        BodyTabItem* tab = tabs[i].Get();
        if (!tab || !tab->Owner()) continue;
        if (i < shown.size()) {
            tab->Init(static_cast<int>(i), *shown[i]);
            if (i == 0) tab->SetChoosedUI();
        } else {
            tab->Owner()->SetActive(false);
        }
    }
}

// --- the controls' slides ---

void GameScreen::Slide(eng::SceneObject* o, eng::Vec2 end) {
    if (!o) return;
    // A slide still running would pull the object towards its old end.
    eng::Tweens().KillTweensOf(o);
    eng::Tweens().AnchorPos(o, end, kSlideSeconds);
}

void GameScreen::SlideControlsIn() {
    const Slides p = SlidesFor(bottomHei);
    auto& tw = eng::Tweens();
    eng::SceneObject* back = ObjectOf(backBtn.Get());
    // The shot and tick buttons share one place, as Show leaves one of them visible at a time.
    const std::pair<eng::SceneObject*, std::pair<eng::Vec2, eng::Vec2>> moves[] = {
        {ObjectOf(undoBtn.Get()), {p.undoOut, p.undoIn}},
        {ObjectOf(shuffleBtn.Get()), {p.shuffleOut, p.shuffleIn}},
        {ObjectOf(moneyUI.Get()), {p.moneyOut, p.moneyIn}},
        {ObjectOf(takeashotBtn.Get()), {p.shotOut, p.shotIn}},
        {ObjectOf(tickBtn.Get()), {p.shotOut, p.shotIn}},
        {bottomRect.Get(), {p.panelOut, p.panelIn}},
    };
    if (back) {
        tw.KillTweensOf(back);
        UIManager* ui = UIManager::Instance();
        // With the background selection alive the back button is already in place and stays there;
        // otherwise it comes in from x = -120.
        const bool bg = ui && ui->IsAlive(UIKind::BGSelectionScreen);
        back->transform.anchoredPosition = bg ? eng::Vec2{73, -130} : eng::Vec2{-120, -130};
        tw.AnchorPos(back, p.backIn, kSlideSeconds);
    }
    for (const auto& [o, ends] : moves) {
        if (!o) continue;
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = ends.first;
        tw.AnchorPos(o, ends.second, kSlideSeconds);
    }
    // Parked out of view without a slide; the tick brings it in.
    if (eng::SceneObject* submit = ObjectOf(submitBtn.Get())) {
        tw.KillTweensOf(submit);
        submit->transform.anchoredPosition = p.submitOut;
    }
}

// --- tabs ---

void GameScreen::ChangeTapDirection(int value) {
    direction = value;
    // A quick second tab change restarts the countdown, or the first one could set direction back
    // to 0 before the new rows have read it.
    StopRoutine(directionRoutine_);
    if (!Owner() || !Owner()->ActiveInHierarchy()) {
        // No routine can clear the direction on a hidden screen, so it is dropped at once and the
        // rows appear in place.
        direction = 0;
        return;
    }
    directionRoutine_ = StartRoutine(DirectionReset());
}

eng::Routine GameScreen::DirectionReset() {
    for (int i = 0; i < kDirectionFrames; ++i) co_await eng::WaitForEndOfFrame{};
    direction = 0;
    if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseMemory();
}

void GameScreen::ShowFullBodyPartType(int index, const CategoryData& data) {
    // A tap before Show has chosen a tab, or on the tab already open, changes nothing.
    if (currentTab.categoryName.empty() || currentTab.categoryName == data.categoryName) return;
    if (index != tabIndex) {
        // The direction needs the old tabIndex, so it is worked out before the index moves on.
        ChangeTapDirection(TapDirection(tabIndex, index));
        tabIndex = index;
    }
    currentTab = StandardizedTabData(data, Theme());
    lstUsedItem = WornIn(currentTab.categoryName);
    for (const eng::Ref<BodyTabItem>& t : tabs) {
        BodyTabItem* tab = t.Get();
        if (!tab) continue;
        if (tab->myData.categoryName == currentTab.categoryName)
            tab->SetChoosedUI();
        else
            tab->SetNormalUI();
    }
    if (UIManager* ui = UIManager::Instance()) ui->SetPlayerPosInGameUp();
    SetShown(ObjectOf(bodyTypeScroll.Get()), true);
    if (Owner() && Owner()->ActiveInHierarchy())
        StartRoutine(AfterFrames(1, &GameScreen::AfterTabChange));
    else
        AfterTabChange();
}

void GameScreen::AfterTabChange() {
    Guarded("Dress-up: the grid fill", [this] { FillGrid(); });
    Guarded("Dress-up: the gift count", [this] {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        // The equality tests below make each of the two counts ask for one gift, however many tab
        // changes follow.
        ++ui->clickTabDropGift;
        if (ui->clickTabDropGift == kGiftAtFirst || ui->clickTabDropGift == kGiftAtSecond)
            DropGift();
    });
    Guarded("Dress-up: the resume flag", [] {
        if (DataBaseManager* db = DataBaseManager::Instance()) db->SetCanShowResume();
    });
    Guarded("Dress-up: the tab events", [this] { SendTabEvents(); });
    Guarded("Dress-up: the memory release", [] {
        if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseMemory();
    });
}

void GameScreen::SendTabEvents() {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return;
    const std::string& c = currentTab.categoryName;
    // The stored flag is set together with the event, so a group of tabs that was reported before
    // is passed over.
    if (OneOf(c, {"02_Hair", "05_Eyes", "06_Mouth"})) {
        if (!db->GetFisnishTabHead()) {
            QuenfoldSDK::SDKManager::AddTrackingEvent("finish_head");
            db->SetFisnishTabHead();
        }
    } else if (OneOf(c, {"07_Dress", "08_Shirt", "09_Jacket"})) {
        if (!db->GetFisnishTabBody()) {
            QuenfoldSDK::SDKManager::AddTrackingEvent("finish_body");
            db->SetFisnishTabBody();
        }
    } else if (OneOf(c, {"10_Skirt", "11_Pants", "12_Socks", "13_Shoes"})) {
        if (!db->GetFisnishTabLimb()) {
            QuenfoldSDK::SDKManager::AddTrackingEvent("finish_limb");
            db->SetFisnishTabLimb();
        }
    } else if (OneOf(c, {"14_HeadAccs", "15_Glasses", "16_Bag", "17_Back"})) {
        if (!db->GetFisnishTabAcc()) {
            QuenfoldSDK::SDKManager::AddTrackingEvent("finish_acc");
            db->SetFisnishTabAcc();
        }
    }
    // The stored count stops one short of kSpamAdsFromTab: the change that would reach it asks for
    // an interstitial and leaves the count as it is.
    const int clicks = db->GetAmountClickTab();
    if (clicks + 1 >= kSpamAdsFromTab) {
        Guarded("Dress-up: an interstitial", [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowSpamAds();
        });
    } else {
        db->SetAmountClickTab(clicks + 1);
    }
    SendFavoriteEvent();
}

void GameScreen::SendFavoriteEvent() {
    // currentItem is the item put on last and not yet reported. It is cleared whether or not it
    // was sent, so one choice is counted at most once.
    if (currentItem &&
        OneOf(currentItem->categoryName, {"07_Dress", "08_Shirt", "09_Jacket", "02_Hair"})) {
        QuenfoldSDK::SDKManager::AddTrackingEvent("Favorite_" + currentItem->categoryName + "_" +
                                                  currentItem->itemName);
    }
    currentItem.reset();
}

// --- the outfit ---

void GameScreen::RefreshUsedAndCells() {
    // The list comes first: a cell that asks IsUsedItem during the redraw must get its answer from
    // the new outfit.
    lstUsedItem = WornIn(currentTab.categoryName);
    if (BodyTypeEnhancedScroller* grid = bodyTypeScroll.Get()) grid->RefreshVisibleRows();
}

void GameScreen::RecordOutfit() {
    if (UIManager* ui = UIManager::Instance()) history_.Record(ui->GetDataAllItem());
}

void GameScreen::ShowChoosedBodyPart(const ItemData& choosedItem) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Tapping a worn item takes it off. That leaves no favourite to report, so currentItem is
    // cleared.
    if (IsUsedItem(choosedItem)) {
        ui->RemoveItem(choosedItem);
        currentItem.reset();
    } else {
        ui->ChangeItem(choosedItem);
        currentItem = choosedItem;
    }
    RefreshUsedAndCells();
    if (DataBaseManager* db = DataBaseManager::Instance()) db->SetCanShowResume();
    RecordOutfit();
}

void GameScreen::OnClickUndoButton() {
    // ResetItem changes the look outside the history, and the result is recorded as a further
    // step, so Ctrl+Z can bring back what was worn before the button.
    if (UIManager* ui = UIManager::Instance()) ui->ResetItem();
    RefreshUsedAndCells();
    currentItem.reset();
    RecordOutfit();
}

void GameScreen::OnClickShuffleButton() {
    currentItem.reset();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const eng::SceneObject* ad = adsShuffleGO.Get();
    if (ad && ad->ActiveSelf()) {
        auto* ads = QuenfoldSDK::MediationManager::Instance();
        if (!ads) {
            ui->ShowNoAdsAvailable();
            return;
        }
        eng::Ref<GameScreen> self = this;
        // The shuffle was paid for with the video, so it goes ahead even when this screen is gone
        // by then; only the refresh and the record need the screen.
        ads->ShowRewarded([self](bool earned) {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            if (!earned) {
                m->ShowNoAdsAvailable();
                return;
            }
            m->RandomAllItem();
            if (GameScreen* s = self.Get()) {
                s->RefreshUsedAndCells();
                s->RecordOutfit();
            }
            m->PlayEffect(EFFECT_CHARACTER::APPEARANCE);
            m->HideNoAds();
        });
        return;
    }
    // With one free shuffle left the count falls to 0, the ad badge appears, and the next tap asks
    // for a video.
    --amountShuffle;
    UpdateShuffleBadges();
    ui->RandomAllItem();
    if (DataBaseManager* db = DataBaseManager::Instance())
        db->SetAmountShuffleCharacter(amountShuffle);
    RefreshUsedAndCells();
    ui->PlayEffect(EFFECT_CHARACTER::APPEARANCE);
    RecordOutfit();
}

void GameScreen::ApplyOutfit(const std::string& outfit) {
    // Does not record: the look comes from the history, and recording it would add a step to the
    // list being walked.
    if (UIManager* ui = UIManager::Instance()) ui->QuickSetItem(outfit);
    currentItem.reset();
    RefreshUsedAndCells();
}

bool GameScreen::StepOutfitBack() {
    std::optional<std::string> o = history_.Back();
    if (!o) return false;
    ApplyOutfit(*o);
    return true;
}

bool GameScreen::StepOutfitForward() {
    std::optional<std::string> o = history_.Forward();
    if (!o) return false;
    ApplyOutfit(*o);
    return true;
}

void GameScreen::OnKey(int key, uint16_t mod) {
    // While dressing only: the submit stage shows the finished look.
    if (!Owner() || !Owner()->ActiveInHierarchy() || isSubmit) return;
    if ((mod & KMOD_CTRL) == 0) return;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (key == SDLK_z && !shift)
        StepOutfitBack();
    else if ((key == SDLK_z && shift) || key == SDLK_y)
        StepOutfitForward();
}

// --- money and gifts ---

void GameScreen::ShowMoney() {
    if (MoneyUIController* m = moneyUI.Get()) m->Show();
}

void GameScreen::ChangingMoney(float time, int currentValue, int endValue) {
    if (MoneyUIController* m = moneyUI.Get()) m->StartChangingMoney(time, currentValue, endValue);
}

void GameScreen::DropGift() {
    // Counts the requests, including those that find each box already in use and drop nothing.
    ++giftDropRequests;
    for (const eng::Ref<DropGiftItem>& g : lstGift) {
        DropGiftItem* box = g.Get();
        if (box && !box->IsShowing()) {
            box->Drop();
            return;
        }
    }
}

void GameScreen::HideDropGift() {
    for (const eng::Ref<DropGiftItem>& g : lstGift)
        if (DropGiftItem* box = g.Get()) box->Hide();
}

void GameScreen::KillDropGift() {
    // Boxes not on show are passed over, as there is nothing to shrink.
    for (const eng::Ref<DropGiftItem>& g : lstGift)
        if (DropGiftItem* box = g.Get(); box && box->IsShowing()) box->Kill();
}

// --- the other buttons ---

void GameScreen::OnClickTakeAShotButton() {
    // Checked before the slides, or the controls would leave with no screen to follow.
    if (!Available(UIKind::BGSelectionScreen)) return;
    const Slides p = SlidesFor(bottomHei);
    Slide(ObjectOf(undoBtn.Get()), p.undoOut);
    Slide(ObjectOf(shuffleBtn.Get()), p.shuffleOut);
    Slide(ObjectOf(takeashotBtn.Get()), p.shotOut);
    Slide(bottomRect.Get(), p.panelOut);
    Slide(ObjectOf(moneyUI.Get()), p.moneyOut);
    if (UIManager* ui = UIManager::Instance()) ui->SpawnBGSelectionScreen();
    HideDropGift();
}

void GameScreen::OnClickTickButton() {
    // Begins the submit stage: OnKey ignores the undo keys and the back button returns to dressing
    // rather than leaving the screen.
    isSubmit = true;
    const Slides p = SlidesFor(bottomHei);
    Slide(ObjectOf(undoBtn.Get()), p.undoOut);
    Slide(ObjectOf(shuffleBtn.Get()), p.shuffleOut);
    Slide(ObjectOf(tickBtn.Get()), p.shotOut);
    Slide(bottomRect.Get(), p.panelOut);
    Slide(ObjectOf(submitBtn.Get()), p.submitIn);
    Slide(ObjectOf(moneyUI.Get()), p.moneyOut);
    if (UIManager* ui = UIManager::Instance()) ui->SetPlayerPosInGameDown();
    KillDropGift();
}

void GameScreen::OnClickBackButton() {
    UIManager* ui = UIManager::Instance();
    // Puts back what the tick slid away, in the same places; the gift boxes it removed stay gone.
    if (isSubmit) {
        isSubmit = false;
        const Slides p = SlidesFor(bottomHei);
        Slide(ObjectOf(undoBtn.Get()), p.undoIn);
        Slide(ObjectOf(shuffleBtn.Get()), p.shuffleIn);
        Slide(ObjectOf(tickBtn.Get()), p.shotIn);
        Slide(ObjectOf(submitBtn.Get()), p.submitOut);
        Slide(bottomRect.Get(), p.panelIn);
        Slide(ObjectOf(moneyUI.Get()), p.moneyIn);
        if (ui) ui->SetPlayerPosInGameUp();
        return;
    }
    if (!ui) return;
    eng::Ref<GameScreen> self = this;
    ui->ShowTransition(
        [] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            m->SpawnHomeScreen();
            Guarded("Dress-up: an interstitial", [m] { m->ShowSpamAds(); });
        },
        [self] {
            if (UIManager* m = UIManager::Instance()) m->ShuffleItemAtHome();
            if (GameScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
        },
        kCoverSeconds);
}

void GameScreen::SendSubmitEvents() {
    if (DataBaseManager* db = DataBaseManager::Instance()) {
        const int n = db->GetAmountCharacterCreated() + 1;
        db->SetAmountCharacterCreated(n);
        // The doll event counts from 0 and the level event from 1: the third look sends
        // completed_level_3 and finish_doll_2, as far as the two limits allow.
        if (n <= kLevelEventsUpTo) {
            QuenfoldSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(n));
            if (n <= kDollEventsUpTo)
                QuenfoldSDK::SDKManager::AddTrackingEvent("finish_doll_" + std::to_string(n - 1));
        }
    }
    SendFavoriteEvent();
}

void GameScreen::OnClickSubmitButton() {
    if (!Available(UIKind::ScoringScreen)) return;
    UIManager* ui = UIManager::Instance();
    HideDropGift();
    SendSubmitEvents();
    // Hidden so that a second tap cannot add the bonus again; Show brings it back.
    SetShown(ObjectOf(submitBtn.Get()), false);
    const std::string outfit = ui ? ui->GetDataAllItem() : std::string{};
    // Points gathered before the submit get a line of their own, since the item lines explain just
    // what SubmitBonus adds: 100 before and 50 from items make 150 in all.
    const int before = bonusPlayerPoint;
    bonusPlayerPoint += SubmitBonus(outfit, lstAdsItemName, lstHintItemName);
    if (!ui) return;
    // The judge's card names where the bonus came from; its lines add up to the bonus.
    ui->bonusBreakdown.clear();
    if (before != 0) ui->bonusBreakdown.push_back({"Look bonus", before});
    for (BonusLine& line : SubmitBonusLines(outfit, lstAdsItemName, lstHintItemName))
        ui->bonusBreakdown.push_back(std::move(line));
    ui->SpawnScoringScreen(bonusPlayerPoint);
    // The asset release comes before the new opponent is spawned; an opponent still alive is kept,
    // and this release is skipped.
    if (!ui->IsAlive(UIKind::Opponent)) {
        if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseAllAsset();
        ui->SpawnOpponent();
    }
    Guarded("Dress-up: the popup release", [] {
        if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseAllPopup();
    });
}

}  // namespace pellavine
