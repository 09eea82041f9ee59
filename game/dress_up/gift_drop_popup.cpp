/*
 * Offers hearts that the player can take as they are or multiply by watching a rewarded video.
 * Show stores the amount and opens the offer; both ways of paying end in AddToPot followed by
 * ClosePopup. The counter adRequest_ ties these paths together: it moves on at each show, claim,
 * video request and video payout, and a video answer counts only while its number still matches.
 * The builder at the end creates the objects and wires the two buttons to the click handlers.
 */
#include "game/dress_up/gift_drop_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/dress_up/popup_art.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

using QuenfoldSDK::MediationManager;

// Both buttons switch together, so that starting one way of taking the offer blocks the other. A
// button that is not set is skipped.
void GiftDropPopup::SetUsable(bool usable) {
    if (eng::Button* b = claimBtn.Get()) b->interactable = usable;
    if (eng::Button* b = adsBtn.Get()) b->interactable = usable;
}

void GiftDropPopup::Show(int value) {
    ++adRequest_;  // an answer still on its way belongs to an earlier offer
    // A popup shown again may still have its buttons disabled by the last claim.
    SetUsable(true);
    if (eng::Button* b = adsBtn.Get(); b && b->Owner()) b->Owner()->SetActive(true);
    myValue = value;
    if (eng::Text* t = valueTxt.Get()) t->SetText(std::to_string(value));
    BasePopupController::Show();
    if (MediationManager* m = MediationManager::Instance()) m->LoadTopMrec();
}

namespace {

void AddToPot(int hearts) {
    Guarded("Gift: the pot", [hearts] {
        if (UIManager* ui = UIManager::Instance()) ui->dropHeartValue += hearts;
    });
}

}  // namespace

void GiftDropPopup::OnClickClaimBtn() {
    SetUsable(false);
    // Makes an unanswered video request stale: if it reports success later, its number no longer
    // matches and the hearts are not paid a second time.
    ++adRequest_;
    AddToPot(myValue);
    ClosePopup(nullptr);  // the close hides the MREC
}

void GiftDropPopup::OnClickAdsBtn() {
    SetUsable(false);
    const uint64_t request = ++adRequest_;
    // Cleared before ShowRewarded because the answer may arrive inside that call. The check after
    // the call then sees adAnswered_ set, or a newer adRequest_ after a payout, and leaves the
    // buttons as OnAdResult put them.
    adAnswered_ = false;
    MediationManager* ads = MediationManager::Instance();
    if (!ads) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowNoAdsAvailable();
        SetUsable(true);
        return;
    }
    eng::Ref<GiftDropPopup> self = this;
    // An answer is dropped when the popup is gone or when adRequest_ has moved past the captured
    // number. Say request 5 is open and the player claims: adRequest_ becomes 6, and an answer to
    // 5 does nothing.
    ads->ShowRewarded([self, request](bool earned) {
        GiftDropPopup* p = self.Get();
        if (!p || p->adRequest_ != request) return;
        p->adAnswered_ = true;
        p->OnAdResult(earned);
    });
    // Before the mediation has started a request ends with the notice alone and never
    // answers: the offer stays open to claim or to try again.
    if (request == adRequest_ && !adAnswered_ && !ads->IsShowingAds) SetUsable(true);
}

// Can run twice for one request, with false and then true. A false answer leaves adRequest_ alone,
// so a later true still matches and pays; the payout moves the number on, so further answers are
// dropped. For an offer of 50 the pot gets 50 * 3 = 150 in place of the plain 50.
void GiftDropPopup::OnAdResult(bool earned) {
    UIManager* ui = UIManager::Instance();
    if (!earned) {
        if (ui) ui->ShowNoAdsAvailable();
        SetUsable(true);
        return;
    }
    if (ui) ui->HideNoAds();  // a video closed before its reward said false first
    ++adRequest_;
    SetUsable(false);
    AddToPot(myValue * kAdMultiplier);
    ClosePopup(nullptr);
}

void GiftDropPopup::OnDisable() {
    if (MediationManager* m = MediationManager::Instance()) m->ShowMrec(false);
}

// Repeats the hide from OnDisable, so that destroying the popup takes the MREC down as well.
void GiftDropPopup::OnDestroy() {
    if (MediationManager* m = MediationManager::Instance()) m->ShowMrec(false);
}

// --- the popup's objects ---

namespace {

using namespace shell_art;

const eng::Sprite* GiftArt(const char* name) {
    return ui::LoadArt(std::string("Gift/") + name, "Gift offer");
}

eng::Button* ArtButton(eng::SceneObject* parent, const char* name, const char* art,
                       const char* label, eng::Vec2 pos, eng::Vec2 labelPos, bool upperCase) {
    eng::SceneObject* o = ui::Child(parent, name, pos, {390, 150});
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(GiftArt(art));
    // Without its art the button becomes a plain rose shape, so the offer can still be seen and
    // taken.
    if (!img->HasSprite()) img->color = kRose;
    auto* b = o->AddComponent<eng::Button>();
    eng::Text* t = ui::Label(o, "Label", label, labelPos, {250, 100}, 62, kCream);
    t->upperCase = upperCase;
    return b;
}

}  // namespace

eng::SceneObject* BuildGiftDropPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("GiftDropPopup");
    auto* popup = root->AddComponent<GiftDropPopup>();
    // Between the top MREC and the bottom banner: the panel sits below the middle.
    eng::SceneObject* content =
        BuildArtPopupFrame(*root, GiftArt("GiftPanel"), {0, -330}, {880, 860}, *popup, false)
            .content;

    ui::Picture(content, "Glow", GiftArt("GiftGlow"), {0, 120}, {420, 420}, eng::Color::Clear());
    // The opened box, larger than the falling one: hearts rising between the box and its lid.
    eng::SceneObject* gift = ui::Child(content, "OpenGift", {0, 70}, {300, 300});
    gift->transform.localScale = {0.85f, 0.85f, 1};
    ui::Picture(gift, "Hearts", GiftArt("GiftHearts"), {0, 78}, {192, 144}, kRose);
    ui::Picture(gift, "Box", GiftArt("GiftBody"), {0, -51}, {250, 186}, kMint);
    eng::Image* lid =
        ui::Picture(gift, "Lid", GiftArt("GiftLid"), {0, 118}, {294, 166}, eng::Color::Clear());
    lid->Owner()->transform.pivot = {0.5f, 0};

    eng::Image* ribbon =
        ui::Picture(content, "TitleRibbon", GiftArt("GiftRibbon"), {0, 400}, {660, 150}, kRose);
    eng::Text* title =
        ui::Label(ribbon->Owner(), "Title", "A gift for you!", {0, 12}, {560, 90}, 60, kCream);
    title->upperCase = true;

    eng::Image* plate =
        ui::Picture(content, "HeartCount", GiftArt("HeartCount"), {0, -140}, {340, 124}, kCream);
    // The 50 is a filler until Show writes the offered amount.
    eng::Text* value = ui::Label(plate->Owner(), "Value", "50", {44, 2}, {200, 96}, 76, kPlum);

    eng::Button* claim =
        ArtButton(content, "ClaimButton", "ClaimButton", "Claim", {-205, -300}, {0, 8}, true);
    // The label is fixed text, so a change of kAdMultiplier needs a change here too. At 390 wide
    // and centred on -205 and 205, the two buttons leave a gap of 20.
    eng::Button* ads =
        ArtButton(content, "AdsButton", "AdButton", "x3", {205, -300}, {50, 8}, false);

    popup->valueTxt = value;
    popup->claimBtn = claim;
    popup->adsBtn = ads;
    eng::Ref<GiftDropPopup> ref = popup;
    claim->onClick.Add([ref] {
        if (GiftDropPopup* p = ref.Get()) p->OnClickClaimBtn();
    });
    ads->onClick.Add([ref] {
        if (GiftDropPopup* p = ref.Get()) p->OnClickAdsBtn();
    });
    return root;
}

void RegisterGiftDropPopup(eng::Engine& engine) {
    UIKindRegistry::Register<GiftDropPopup, int>(
        engine, UIKind::DropGiftPopup, BuildGiftDropPopup,
        [](GiftDropPopup& p, const int& value) { p.Show(value); });
}

}  // namespace pellavine
