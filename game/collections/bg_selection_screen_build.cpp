// The background selection's objects and its registration. Positions are anchored logical
// pixels of the 1080 x 1920 layout; the slide-in moves the controls to their places.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/collections/bg_selection_item.h"
#include "game/collections/bg_selection_screen.h"
#include "game/collections/camera_frame.h"
#include "game/core/ui_tree.h"
#include "game/home/pose_item_controller.h"
#include "game/home/pose_tab.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

// Items repeat every 226 px, a width plus a gap; BuildItem() and the scrolled content's width both
// count on that step.
constexpr float kItemWidth = 200, kItemHeight = 240, kItemGap = 26;

const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt(name, "Backgrounds");
}

// Missing art shows as a plain box in the fallback colour, so the layout can still be seen. Taps
// are off by default so that decoration does not block a button beneath it; a caller that wants
// taps turns raycastTarget on.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    eng::SceneObject* o = ui::Anchored(parent, name, anchor, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(Art(art));
    if (!img->HasSprite()) img->color = fallback;
    img->raycastTarget = false;
    return img;
}

// Builds on Picture() and turns taps back on, since the Button shares the object of the image that
// receives them.
eng::Button* ArtButton(eng::SceneObject* parent, const char* name, const std::string& art,
                       eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::Image* img =
        Picture(parent, name, art, anchor, pos, size, eng::Color::FromBytes(244, 150, 178));
    img->raycastTarget = true;
    return img->Owner()->AddComponent<eng::Button>();
}

// The lambda holds a Ref and not the raw target, so a click after the target is gone does nothing.
// A null button is skipped.
template <class T, class Fn>
void OnClick(eng::Button* b, T* target, Fn handler) {
    if (!b) return;
    eng::Ref<T> ref = target;
    b->onClick.Add([ref, handler] {
        if (T* t = ref.Get()) (t->*handler)();
    });
}

BGSelectionItem* BuildItem(eng::SceneObject* content, int id, BGSelectionScreen* screen) {
    // The item's centre from the content's left edge: id 0 gives 26 + 0 + 100 = 126, id 1 gives
    // 352, id 10 gives 2386.
    const float x = kItemGap + id * (kItemWidth + kItemGap) + kItemWidth / 2;
    eng::SceneObject* o =
        ui::Anchored(content, "Item", {0, 0.5f}, {x, 0}, {kItemWidth, kItemHeight});
    eng::Image* border = Picture(o, "Border", "Collections/ItemFrame", {0.5f, 0.5f}, {0, 0},
                                 {kItemWidth, kItemHeight}, eng::Color::White());
    // The border carries the Button, so it must take taps; the thumbnail, selected mark and ad
    // badge over it keep them off and let taps through.
    border->raycastTarget = true;
    eng::Image* thumb =
        Picture(o, "Thumbnail", "Collections/BGThumbnails/" + std::to_string(id), {0.5f, 0.5f},
                {0, 0}, {kItemWidth - 28, kItemHeight - 28}, eng::Color::FromBytes(230, 214, 236));
    eng::Image* sel = Picture(o, "Selected", "Collections/ItemSelected", {1, 1}, {-26, -26},
                              {64, 64}, eng::Color::FromBytes(120, 214, 160));
    eng::Image* ads = Picture(o, "Ads", "Home/AdBadge", {1, 0}, {-40, 34}, {70, 52},
                              eng::Color::FromBytes(255, 200, 90));
    auto* btn = border->Owner()->AddComponent<eng::Button>();
    auto* item = o->AddComponent<BGSelectionItem>();
    item->id = id;
    item->myImg = thumb;
    item->myBtn = btn;
    item->border = border;
    item->selectedGO = sel->Owner();
    item->adsGO = ads->Owner();
    item->screen = screen;
    OnClick(btn, item, &BGSelectionItem::OnClickMyButtonVer2);
    return item;
}

CameraFrame* BuildCameraFrame(eng::SceneObject* root) {
    eng::SceneObject* frame = ui::Child(root, "CameraFrame", {0, 170}, {800, 1180});
    auto* cf = frame->AddComponent<CameraFrame>();
    // One corner picture serves all four: flip mirrors it by a negative scale, so TR turns on x,
    // BL on y and BR on both. The order must match the tl, tr, bl, br assignments below.
    const struct {
        const char* name;
        eng::Vec2 anchor, pos, flip;
    } corners[] = {{"TL", {0, 1}, {60, -60}, {1, 1}},
                   {"TR", {1, 1}, {-60, -60}, {-1, 1}},
                   {"BL", {0, 0}, {60, 60}, {1, -1}},
                   {"BR", {1, 0}, {-60, 60}, {-1, -1}}};
    eng::Image* imgs[4] = {};
    for (int i = 0; i < 4; ++i) {
        imgs[i] = Picture(frame, corners[i].name, "Collections/FrameCorner", corners[i].anchor,
                          corners[i].pos, {120, 120}, eng::Color::White());
        imgs[i]->Owner()->transform.localScale = {corners[i].flip.x, corners[i].flip.y, 1};
    }
    cf->tl = imgs[0];
    cf->tr = imgs[1];
    cf->bl = imgs[2];
    cf->br = imgs[3];
    return cf;
}

}  // namespace

eng::SceneObject* BuildBGSelectionScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("BGSelectionScreen");
    ui::Stretch(root);
    // Hidden until Show() has set up the items and start positions and activates the object.
    root->SetActive(false);
    auto* screen = root->AddComponent<BGSelectionScreen>();
    screen->camFrame = BuildCameraFrame(root);

    eng::Button* back =
        ArtButton(root, "BackButton", "Collections/ButtonBack", {0, 1}, {73, -130}, {120, 120});
    eng::Button* pose =
        ArtButton(root, "PoseButton", "Home/RoundButtonLilac", {1, 0}, {-107, 960}, {170, 170});
    // With a clear fallback, missing icon art leaves the button as it is instead of covering it
    // with a box.
    Picture(pose->Owner(), "Icon", "Home/IconPose", {0.5f, 0.5f}, {0, 10}, {104, 104},
            eng::Color::Clear());
    ui::Label(pose->Owner(), "Label", "Pose", {0, -84}, {240, 50}, 34, eng::Color::White());
    PoseTab* tab = BuildPoseTab(root, 1052);

    // The background list, above the two buttons; it slides in from the right. Both sit above
    // the bottom banner (170 logical px), which is drawn over the screens and takes its taps.
    constexpr float kAboveBanner = 170;
    eng::SceneObject* holder =
        ui::Anchored(root, "ListHolder", {0.5f, 0}, {0, 330 + kAboveBanner}, {1080, 300});
    Picture(holder, "ListBack", "Collections/ListBack", {0.5f, 0.5f}, {0, 0}, {1080, 300},
            eng::Color::FromBytes(255, 240, 246, 200));
    eng::ScrollView* sv = eng::ScrollView::Create(holder, "BgScroll", false);
    // Both anchors sit on one point, so sizeDelta is the list's full size and anchoredPosition its
    // offset from the centre. TransitionEffectUI() relies on both when it sets the width and
    // slides the list to {0, 0}.
    sv->Owner()->transform.anchorMin = sv->Owner()->transform.anchorMax = {0.5f, 0.5f};
    sv->Owner()->transform.sizeDelta = {1080, BGSelectionScreen::kListHeight};
    eng::SceneObject* content = sv->content.Get();
    // 26 + 11 * 226 = 2512 px, wider than the 1080 view, so the list scrolls; the last item ends
    // at 2486, which leaves one gap after it.
    content->transform.sizeDelta = {
        kItemGap + BGSelectionScreen::kBackgroundCount * (kItemWidth + kItemGap), 0};
    // Items go in by rising id because BGSelectionScreen::Item() uses the id as the index.
    for (int id = 0; id < BGSelectionScreen::kBackgroundCount; ++id)
        screen->items.push_back(BuildItem(content, id, screen));

    eng::SceneObject* buttons =
        ui::Anchored(root, "Buttons", {0.5f, 0}, {0, 100 + kAboveBanner}, {1080, 200});
    // The two buttons sit 180 px either side of the centre; at 320 px wide that leaves 40 px
    // between them.
    eng::Button* download = ArtButton(buttons, "DownloadButton", "Collections/ButtonDownload",
                                      {0.5f, 0.5f}, {-180, -7}, {320, 150});
    eng::Button* save = ArtButton(buttons, "SaveButton", "Collections/ButtonSave", {0.5f, 0.5f},
                                  {180, -7}, {320, 150});

    screen->backBtn = back;
    screen->poseBtn = pose;
    screen->poseTab = tab;
    screen->bgScroll = sv;
    screen->downloadBtn = download;
    screen->saveBtn = save;
    OnClick(back, screen, &BGSelectionScreen::OnClickBackButton);
    OnClick(pose, screen, &BGSelectionScreen::OnClickPoseBtn);
    OnClick(download, screen, &BGSelectionScreen::OnClickDownloadBtnVer2);
    OnClick(save, screen, &BGSelectionScreen::OnClickSaveBtn);
    return root;
}

// Ties the kind to its builder and to the call that shows it; Show() takes no arguments, so the
// NoArgs value is ignored.
void RegisterBGSelectionScreen(eng::Engine& engine) {
    UIKindRegistry::Register<BGSelectionScreen>(
        engine, UIKind::BGSelectionScreen, BuildBGSelectionScreen,
        [](BGSelectionScreen& s, const NoArgs&) { s.Show(); });
}

}  // namespace pellavine
