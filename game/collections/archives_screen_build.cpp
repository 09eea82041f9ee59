// The archive screen's objects, its rows and its confirmation popup, and their registration.
// Positions are anchored logical pixels of the 1080 x 1920 layout; MultiScreen sizes the list
// for the real logical size.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/collections/archives_double_item.h"
#include "game/collections/archives_enhanced_scroller.h"
#include "game/collections/archives_item.h"
#include "game/collections/archives_screen.h"
#include "game/collections/confirm_popup.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);

// Looks the name up under the Collections folder, so callers pass bare art names.
const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt("Collections/" + name, "Archives");
}

// The fallback colour is applied only when the art didn't load, which leaves a plain tinted box
// instead of an empty image. The image is returned so that callers can go on to set its type or
// touch behaviour.
eng::Image* Picture(eng::SceneObject* o, const std::string& art, eng::Color fallback) {
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(Art(art));
    if (!img->HasSprite()) img->color = fallback;
    return img;
}

// Puts the image and the button on the same object, so the picture is the area that takes the tap.
// Its fallback colour keeps the button visible without art.
eng::Button* ArtButton(eng::SceneObject* parent, const char* name, const std::string& art,
                       eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::SceneObject* o = ui::Anchored(parent, name, anchor, pos, size);
    Picture(o, art, eng::Color::FromBytes(244, 150, 178));
    return o->AddComponent<eng::Button>();
}

template <class T, class Fn>
void OnClick(eng::Button* b, T* target, Fn handler) {
    if (!b) return;
    // The handler holds a Ref instead of the raw pointer, so a click after the target has been
    // destroyed does nothing.
    eng::Ref<T> ref = target;
    b->onClick.Add([ref, handler] {
        if (T* t = ref.Get()) (t->*handler)();
    });
}

// Builds one cell whose centre lies x away from the row's centre. The 366 size is only the
// starting value; SetCellSize replaces it when the row is handed to the list.
ArchivesItem* BuildCell(eng::SceneObject* row, const char* name, float x) {
    eng::SceneObject* o = ui::Child(row, name, {x, 0}, {366, 366});
    auto* frame = Picture(o, "CellFrame", eng::Color::FromBytes(255, 249, 246));
    frame->type = eng::Image::Type::Sliced;
    // The frame and the picture don't take touches, which leaves the taps to the buttons.
    frame->raycastTarget = false;
    eng::SceneObject* pic = ui::Fill(o, "Content");
    // The negative size insets the picture in its frame, 12 on each side: 342 within a cell of
    // 366. Being relative, the inset stays the same when the cell is resized.
    pic->transform.sizeDelta = {-24, -24};
    auto* content = pic->AddComponent<eng::Image>();
    content->preserveAspect = true;
    content->raycastTarget = false;
    auto* layout = o->AddComponent<eng::LayoutElement>();
    auto* item = o->AddComponent<ArchivesItem>();
    item->content = content;
    item->myLayout = layout;
    // The three buttons sit under the picture, in the space between rows.
    eng::Button* wear =
        ArtButton(o, "WearButton", "ButtonWear", {0.5f, 0}, {-118, -62}, {110, 110});
    // The centres are 118 apart and the buttons 110 wide, which leaves gaps of 8. Together they
    // span 346, inside the 366 cell. They reach 117 below the picture, so the row spacing, 150 at
    // a width of 1080, has to stay larger than that.
    eng::Button* edit = ArtButton(o, "EditButton", "ButtonEdit", {0.5f, 0}, {0, -62}, {110, 110});
    eng::Button* del =
        ArtButton(o, "DeleteButton", "ButtonDelete", {0.5f, 0}, {118, -62}, {110, 110});
    item->okBtn = wear;
    item->editBtn = edit;
    item->deleteBtn = del;
    OnClick(wear, item, &ArchivesItem::OnClickOkButton);
    OnClick(edit, item, &ArchivesItem::OnClickEditButton);
    OnClick(del, item, &ArchivesItem::OnClickDeleteButton);
    return item;
}

}  // namespace

// Creates a row pinned to the top edge of the content and stretched over its full width. A width
// delta of 0 therefore means as wide as the content, and SetCellSize later changes only the
// height.
eng::SceneObject* BuildArchivesRow(eng::SceneObject& content) {
    eng::SceneObject* row = content.CreateChild("Cell");
    row->transform.anchorMin = {0, 1};
    row->transform.anchorMax = {1, 1};
    row->transform.pivot = {0.5f, 1};
    row->transform.sizeDelta = {0, 366};
    auto* pair = row->AddComponent<ArchivesDoubleItem>();
    // Centred in the row: the left inset (W - 2 x cell - gap) / 2 of the layout.
    pair->leftItem = BuildCell(row, "Left", -(366 + 90) / 2.0f);
    // The centres are at -228 and 228, matching what SetCellSize computes for 366. In a row 1080
    // wide this leaves (1080 - 732 - 90) / 2 = 129 on each side. A change of the gap has to be
    // made in both places.
    pair->rightItem = BuildCell(row, "Right", (366 + 90) / 2.0f);
    return row;
}

eng::SceneObject* BuildArchivesScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("ArchivesScreen");
    ui::Stretch(root);
    // Stays inactive until Show's callback switches it on, so the unfilled list isn't seen.
    root->SetActive(false);
    auto* screen = root->AddComponent<ArchivesScreen>();

    // The list panel, under the banner; it slides up from below.
    eng::SceneObject* rect = ui::Anchored(root, "ArchivesRect", {0.5f, 0}, {0, 0}, {1080, 1710});
    // With the pivot on the bottom edge, a new height from MultiScreen grows the panel upwards,
    // and a y of -archivesHei puts it wholly below the screen.
    rect->transform.pivot = {0.5f, 0};
    auto* panel = Picture(rect, "ListPanel", eng::Color::FromBytes(255, 240, 246, 230));
    panel->type = eng::Image::Type::Sliced;
    panel->raycastTarget = false;
    eng::ScrollView* sv = eng::ScrollView::Create(rect, "ArchivesScroll", true);
    eng::SceneObject* view = sv->Owner();
    ui::Stretch(view);
    view->transform.sizeDelta = {0, -40};  // the top inset
    // The view is 40 shorter than the panel. Moving its centre down by 20 keeps the bottom edge in
    // place and leaves the whole 40 at the top.
    view->transform.anchoredPosition = {0, -20};
    // The scroll view's own background is made transparent so that the panel art behind it shows.
    if (auto* back = view->GetComponent<eng::Image>()) back->color = eng::Color::Clear();
    auto* list = view->AddComponent<eng::RecyclingList>();
    // The last row scrolls clear of the bottom banner (170 logical px), which is drawn over the
    // screens and takes its taps.
    list->paddingEnd = 170;
    auto* source = root->AddComponent<ArchivesEnhancedScroller>();
    source->scroller = list;
    // GetCellView calls this when the list has no view to reuse. It hands back the row object, on
    // which the scroller then looks for the ArchivesDoubleItem.
    source->doubleArchivesTemplate = [](eng::SceneObject& c) { return BuildArchivesRow(c); };

    // The title banner and the back button slide down from above.
    eng::SceneObject* banner = ui::Anchored(root, "Banner", {0.5f, 1}, {0, -130}, {760, 170});
    Picture(banner, "Banner", eng::Color::FromBytes(240, 130, 170))->raycastTarget = false;
    ui::Label(banner, "Title", "My Looks", {0, 6}, {600, 110}, 72, eng::Color::White());
    // The positions here and on the banner are the end points used in TransitionEffectUI, {73,
    // -130} and {0, -130}. If one side changes, the other must follow, or the slide ends somewhere
    // else.
    eng::Button* back = ArtButton(root, "BackButton", "ButtonBack", {0, 1}, {73, -130}, {120, 120});
    OnClick(back, screen, &ArchivesScreen::OnClickBackButton);

    // Show and its helpers reach the parts through these references. An unset one is skipped
    // there, so a forgotten assignment shows up as a part that doesn't slide or fill.
    screen->backBtn = back;
    screen->archivesScroll = source;
    screen->archivesRect = rect;
    screen->bannerRect = banner;
    (void)kPlum;
    return root;
}

eng::SceneObject* BuildConfirmPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("ConfirmPopup");
    root->SetActive(false);
    auto* popup = root->AddComponent<ConfirmPopup>();
    // The returned frame's content object is the parent for the icon, the question and both
    // buttons, which keeps them inside the 860 x 720 popup.
    PopupFrame f = BuildPopupFrame(*root, {860, 720}, "Delete", popup);
    eng::SceneObject* icon = ui::Child(f.content, "Icon", {0, 110}, {190, 190});
    Picture(icon, "ConfirmIcon", eng::Color::FromBytes(244, 150, 178))->raycastTarget = false;
    ui::Label(f.content, "Question", "Delete this look?", {0, -40}, {760, 90}, 56, kPlum);
    eng::Button* yes =
        ArtButton(f.content, "YesButton", "ButtonYes", {0.5f, 0}, {-180, 130}, {300, 130});
    ui::Label(yes->Owner(), "Label", "Yes", {0, 4}, {260, 90}, 56, eng::Color::White());
    eng::Button* no =
        ArtButton(f.content, "NoButton", "ButtonNo", {0.5f, 0}, {180, 130}, {300, 130});
    ui::Label(no->Owner(), "Label", "No", {0, 4}, {260, 90}, 56, eng::Color::White());
    // The buttons are 300 wide with centres 360 apart, which leaves 60 between Yes and No.
    popup->yesBtn = yes;
    popup->noBtn = no;
    OnClick(yes, popup, &ConfirmPopup::OnClickYesBtn);
    OnClick(no, popup, &ConfirmPopup::OnClickNoBtn);
    return root;
}

// Ties each kind to its builder and to the function that shows it. The archive screen takes no
// arguments, while the popup is registered with an int, which Show receives as the id of the entry
// to delete. The argument type here has to match what the popup is spawned with.
void RegisterArchivesScreen(eng::Engine& engine) {
    UIKindRegistry::Register<ArchivesScreen>(engine, UIKind::ArchivesScreen, BuildArchivesScreen,
                                             [](ArchivesScreen& s, const NoArgs&) { s.Show(); });
    UIKindRegistry::Register<ConfirmPopup, int>(
        engine, UIKind::ConfirmPopup, BuildConfirmPopup,
        [](ConfirmPopup& p, const int& deleteId) { p.Show(deleteId); });
}

}  // namespace pellavine
