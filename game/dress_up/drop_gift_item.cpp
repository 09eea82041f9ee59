/*
 * Runs a gift box from its fall to its disappearance. Drop resets the box, picks a column and
 * starts the fall; a tap or the landing leads to OnClickMyBtn, which lifts the lid, opens the
 * offer popup and shrinks the box. The button's interactable flag doubles as the state "still
 * unopened", so a box that waited for another offer does not open twice. Hide and Kill cancel the
 * routines and tweens first, and the tween callbacks hold Refs because the box can be destroyed
 * meanwhile.
 */
#include "game/dress_up/drop_gift_item.h"

#include <random>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

constexpr eng::Vec2 kHeartsClosed{0, 20};
constexpr eng::Vec2 kHeartsOpen{0, 44};

float RandomX(float halfWidth) {
    // Used only while no stage exists; otherwise the column comes from the stage's own generator.
    // A 1080 wide area gives -540 to 540.
    static std::mt19937 fallback{std::random_device{}()};
    Stage* stage = Stage::Instance();
    std::uniform_real_distribution<float> pick(-halfWidth, halfWidth);
    return pick(stage ? stage->StageRandom() : fallback);
}

bool OfferShowing() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsShowing(UIKind::DropGiftPopup);
}

}  // namespace

float DropGiftItem::FallSeconds(eng::Vec2 from, eng::Vec2 to) {
    // The speed is fixed, not the time: 1000 pixels take 6 s.
    return (to - from).Length() * kSecondsPerPixel;
}

bool DropGiftItem::IsShowing() const {
    const eng::SceneObject* box = myRect.Get();
    return box && box->ActiveSelf();
}

void DropGiftItem::SetUsable(bool usable) {
    if (eng::Button* b = myBtn.Get()) b->interactable = usable;
}

void DropGiftItem::StopMotion() {
    auto& tw = eng::Tweens();
    if (eng::SceneObject* box = myRect.Get()) tw.KillTweensOf(box);
    if (eng::SceneObject* lid = topRect.Get()) tw.KillTweensOf(lid);
    if (eng::SceneObject* hearts = heartsRect.Get()) tw.KillTweensOf(hearts);
}

void DropGiftItem::Drop() {
    eng::SceneObject* box = myRect.Get();
    if (!box) return;
    StopMotion();
    // An earlier opening or Kill leaves the box scaled to 0 and an opening leaves the lid up, so a
    // reused box is closed and full size again before it falls.
    box->transform.localScale = {1, 1, 1};
    if (eng::SceneObject* lid = topRect.Get()) lid->transform.anchoredPosition = kLidClosed;
    if (eng::SceneObject* hearts = heartsRect.Get())
        hearts->transform.anchoredPosition = kHeartsClosed;
    SetUsable(true);

    // In an area 1920 high the base goes from 960 + 100 = 1060 to -960 + 40 = -920, a fall of 1980
    // pixels in 11.88 s.
    const eng::Vec2 area = box->ParentSize();
    const float x = RandomX(area.x / 2);
    beginPos = {x, area.y / 2 + kStartAbove};
    endPos = {x, -area.y / 2 + kLandAbove};
    duration = FallSeconds(beginPos, endPos);

    box->transform.anchoredPosition = beginPos;
    box->SetActive(true);
    eng::Ref<DropGiftItem> self = this;
    eng::Tweens().AnchorPos(box, endPos, duration).SetEase(eng::Ease::Linear).OnComplete([self] {
        if (DropGiftItem* g = self.Get()) g->Landed();
    });
}

void DropGiftItem::Landed() {
    // A box whose screen went away meanwhile offers nothing over another screen.
    if (!Owner() || !Owner()->ActiveInHierarchy()) {
        Hide();
        return;
    }
    // One offer at a time: a box landing under another box's popup opens once it is gone.
    if (OfferShowing()) {
        eng::Ref<DropGiftItem> self = this;
        WaitDropGiftActive([self] {
            // Unless a tap opened it meanwhile.
            DropGiftItem* g = self.Get();
            if (g && g->myBtn && g->myBtn->interactable) g->OnClickMyBtn();
        });
        return;
    }
    OnClickMyBtn();
}

void DropGiftItem::WaitDropGiftActive(std::function<void()> act) {
    // A routine needs an active object, so act is dropped here when the box is hidden.
    if (!Owner() || !Owner()->ActiveInHierarchy()) return;
    StartRoutine(WaitPopupHidden(std::move(act)));
}

eng::Routine DropGiftItem::WaitPopupHidden(std::function<void()> act) {
    co_await eng::WaitUntil{[] { return !OfferShowing(); }};
    if (act) act();
}

void DropGiftItem::OnClickMyBtn() {
    eng::SceneObject* box = myRect.Get();
    if (!box) return;
    // Cleared first: the wait begun in Landed then finds the box already opened, and a further tap
    // does nothing.
    SetUsable(false);
    auto& tw = eng::Tweens();
    tw.KillTweensOf(box);  // a tapped box opens where it is
    if (eng::SceneObject* hearts = heartsRect.Get()) tw.AnchorPos(hearts, kHeartsOpen, kLidSeconds);
    eng::Ref<eng::SceneObject> boxRef = box;
    // Runs when the lid is up, 0.35 s after the opening starts. The shrink waits 0.25 s and takes
    // 0.25 s, so the box is gone 0.85 s after the start.
    auto opened = [boxRef] {
        if (UIManager* ui = UIManager::Instance()) ui->SpawnDropGiftPopup(kHearts);
        eng::SceneObject* b = boxRef.Get();
        if (!b) return;
        eng::Tweens().Scale(b, 0.0f, kShrinkSeconds).SetDelay(kShrinkDelay).OnComplete([boxRef] {
            if (eng::SceneObject* o = boxRef.Get()) o->SetActive(false);
        });
    };
    eng::SceneObject* lid = topRect.Get();
    // With no lid to wait for, the opening goes straight on.
    if (!lid) {
        opened();
        return;
    }
    tw.AnchorPos(lid, kLidOpen, kLidSeconds).OnComplete(opened);
}

void DropGiftItem::Hide() {
    SetUsable(false);
    // The wait for another offer ends here, or it would run on for a box no longer offered.
    StopAllRoutines();
    StopMotion();
    if (eng::SceneObject* box = myRect.Get()) box->SetActive(false);
}

void DropGiftItem::Kill() {
    SetUsable(false);
    StopAllRoutines();
    StopMotion();
    eng::SceneObject* box = myRect.Get();
    if (!box) return;
    // IsShowing stays true for the 0.5 s of this shrink, so DropGift passes over the box until it
    // is inactive.
    eng::Ref<eng::SceneObject> boxRef = box;
    eng::Tweens().Scale(box, 0.0f, kKillSeconds).OnComplete([boxRef] {
        if (eng::SceneObject* o = boxRef.Get()) o->SetActive(false);
    });
}

// --- the box's objects ---

DropGiftItem* BuildDropGiftItem(eng::SceneObject& parent, int index) {
    // Anchored at the area's centre with the pivot at the bottom: the fall's positions place
    // the box's base, so it starts fully above the area and lands standing on its lower edge.
    eng::SceneObject* root = ui::Child(&parent, "GiftBox", {}, {180, 180});
    root->SetName("GiftBox" + std::to_string(index));
    root->transform.pivot = {0.5f, 0};
    auto* hit = root->AddComponent<eng::Image>();  // the tap area; draws nothing
    hit->color = eng::Color::Clear();
    auto* btn = root->AddComponent<eng::Button>();

    // Back to front: the hearts inside, the box, the lid. The lid hides the hearts until it
    // slides up.
    const auto art = [](const char* name) {
        return ui::LoadArt(std::string("Gift/") + name, "Gift");
    };
    eng::Image* hearts = ui::Picture(root, "Hearts", art("GiftHearts"), kHeartsClosed, {120, 90},
                                     eng::Color::FromBytes(239, 95, 142));
    ui::Picture(root, "Box", art("GiftBody"), {0, -32}, {156, 116},
                eng::Color::FromBytes(176, 140, 226));
    eng::Image* lid = ui::Picture(root, "Lid", art("GiftLid"), DropGiftItem::kLidClosed, {184, 104},
                                  eng::Color::FromBytes(206, 178, 242));
    lid->Owner()->transform.pivot = {0.5f, 0};

    auto* item = root->AddComponent<DropGiftItem>();
    item->myBtn = btn;
    item->myRect = root;
    item->topRect = lid->Owner();
    item->heartsRect = hearts->Owner();
    eng::Ref<DropGiftItem> ref = item;
    btn->onClick.Add([ref] {
        if (DropGiftItem* g = ref.Get()) g->OnClickMyBtn();
    });
    // Hidden until the first Drop, which also makes IsShowing false and the box free for DropGift.
    root->SetActive(false);
    return item;
}

}  // namespace pellavine
