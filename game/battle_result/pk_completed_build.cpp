// The result screen's objects and its registration. Anchored logical pixels of the 1080 x 1920
// layout, origin at the centre, y up; the counters hang from the top-right corner (out of view
// at x 190, in view at -150), the two button rows from the bottom edge.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle_result/pk_completed_screen.h"
#include "game/battle_result/result_art.h"
#include "game/battle_result/reward_effect.h"
#include "game/core/ui_tree.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/particle_looks.h"
#include "game/progression/heart_ui_controller.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

using result_art::Art;
using result_art::kPlum;
using result_art::Label;
using result_art::Particles;
using result_art::Picture;

const eng::Color kPink = eng::Color::FromBytes(255, 120, 168);
const eng::Color kGold = eng::Color::FromBytes(255, 206, 90);
const eng::Color kCream = eng::Color::FromBytes(255, 249, 246);
// The button rows rise to y 175 from the bottom edge; their buttons stand clear of the banner ad.
constexpr float kAboveBanner = 110;

// The Button component goes on the object that holds the image, and raycastTarget is switched on
// because the picture has to take the press. Callers hang further pictures and labels on the
// returned button's owner.
eng::Button* Button(eng::SceneObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                    const char* art, eng::Color fallback) {
    eng::Image* img = Picture(parent, name, art, pos, size, fallback);
    img->raycastTarget = true;
    return img->Owner()->AddComponent<eng::Button>();
}

// A counter panel hanging from the top-right corner; `icon` is where the fly-in lands.
eng::SceneObject* Counter(eng::SceneObject* root, const char* name, const char* iconArt,
                          eng::Text** value, eng::SceneObject** icon) {
    // Starts at kCounterOut, outside the right edge. PKCompletedScreen slides the returned object
    // between kCounterOut and kCounterIn, so the panel, its icon and its value move as one.
    eng::SceneObject* o =
        ui::Anchored(root, name, {1, 1}, PKCompletedScreen::kCounterOut, {250, 84});
    auto* bg = o->AddComponent<eng::Image>();
    bg->SetSprite(Art("CounterPanel"));
    // The tint applies only when the sprite is missing; with a sprite the image keeps its own
    // colour, so the art is not tinted cream.
    if (!bg->HasSprite()) bg->color = kCream;
    bg->type = eng::Image::Type::Sliced;
    bg->raycastTarget = false;
    *icon = Picture(o, "Icon", iconArt, {-95, 4}, {86, 86}, kPink)->Owner();
    *value = ui::Label(o, "Value", "0", {30, 0}, {170, 70}, 44, kPlum);
    return o;
}

// Builds one fly-in effect with its pool of icons, created once and reused by later flights.
// RewardEffectController creates no icons itself: StartEffect can fly at most as many as are
// pushed here, and hides those beyond the requested amount.
RewardEffectController* FlyIn(eng::SceneObject* root, const char* name, const char* iconArt,
                              eng::Vec2 iconSize, eng::Color fallback) {
    eng::SceneObject* o = ui::Fill(root, name);
    auto* c = o->AddComponent<RewardEffectController>();
    // An empty scratch object that AnchoredIn moves between parents to convert positions. It has
    // no image, so these moves are not seen.
    c->tempRect = ui::Child(o, "Temp", {0, 0}, {0, 0});
    const eng::Sprite* icon = Art(iconArt);
    // kIcons is also the amount the screen passes to StartEffect, so the pool and the request stay
    // equal at 25. Raising one without the other would leave icons idle or fly fewer than asked.
    for (int i = 0; i < PKCompletedScreen::kIcons; ++i) {
        eng::SceneObject* r = ui::Child(o, "Icon", {0, 0}, iconSize);
        auto* img = r->AddComponent<eng::Image>();
        img->SetSprite(icon);
        if (!icon) img->color = fallback;
        img->raycastTarget = false;
        auto* item = r->AddComponent<RewardEffectItem>();
        // The item moves its own object here, though RewardEffectItem also copes with a rect on a
        // different object.
        item->myRect = r;
        item->size2 = {0.8f, 0.8f, 0.8f};  // they shrink into the counter's icon
        // Hidden until SetData places the icon at the start of its flight and switches it on.
        r->SetActive(false);
        c->lstItem.push_back(item);
    }
    o->SetActive(false);
    return c;
}

// Builds two keys: a small one in the corner counter, where the flight lands, and a large one that
// grows in the middle. The large key is a child of the full-screen object rather than of the
// counter, because Moving measures its target in that object's space.
RewardKeyController* BuildKey(eng::SceneObject* root) {
    eng::SceneObject* o = ui::Fill(root, "RewardKey");
    auto* k = o->AddComponent<RewardKeyController>();
    eng::SceneObject* rect =
        ui::Anchored(o, "KeyCounter", {1, 1}, RewardKeyController::kOut, {200, 84});
    auto* bg = rect->AddComponent<eng::Image>();
    bg->SetSprite(Art("CounterPanel"));
    if (!bg->HasSprite()) bg->color = kCream;
    bg->type = eng::Image::Type::Sliced;
    bg->raycastTarget = false;
    k->fakeRect = Picture(rect, "Icon", "FlyKey", {-65, 4}, {80, 80}, kGold)->Owner();
    k->keyTxt = ui::Label(rect, "Value", "0", {30, 0}, {120, 70}, 44, kPlum);
    k->keyRect = rect;
    eng::Image* eff = Picture(o, "KeyEffect", "FlyKey", {0, 0}, {110, 110}, kGold);
    k->keyEff = eff->Owner();
    k->tempRect = ui::Child(o, "Temp", {0, 0}, {0, 0});
    // Scaled to nothing instead of being deactivated; ShowEffect grows it from zero.
    eff->Owner()->transform.localScale = {0, 0, 0};
    return k;
}

}  // namespace

// Assembles the whole tree once and hands the screen references to the parts it animates.
// Positions and sizes set here are the resting state, and Show writes several of them again before
// a new result, so a moved element may need changing in both places.
eng::SceneObject* BuildPKCompletedScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("PKCompletedScreen");
    ui::Stretch(root);
    root->SetActive(false);
    // The fields are filled after the component exists. An Awake that runs before that finds
    // claimBtn null and returns, and Show calls it again to wire the buttons.
    auto* s = root->AddComponent<PKCompletedScreen>();
    s->winLbl = Art("WinBanner");
    s->loseLbl = Art("LoseBanner");
    s->winReward = Art("WinRibbon");
    s->loseReward = Art("LoseRibbon");

    // The three ray pictures have separate roles: Light1 shrinks away with the verdict, Light2
    // grows in with the gift, and Light3 stays until the hearts start to fly.
    s->light1 =
        Picture(root, "Light1", "LightRays", {0, 560}, {1100, 1100}, eng::Color(1, 1, 1, 0.25f))
            ->Owner();
    s->light3 =
        Picture(root, "Light3", "LightRays", {0, 160}, {1500, 1500}, eng::Color(1, 1, 1, 0.2f))
            ->Owner();

    eng::Image* banner = Picture(root, "Verdict", "WinBanner", {0, 560}, {900, 330}, kPink);
    s->labelImg = banner;
    s->labelTxt =
        Label(banner->Owner(), "Text", "You Win!", {0, 10}, {700, 140}, 96, eng::Color::White());

    // A black sheet that starts fully transparent. ShowReward fades it to half, and it fades out
    // again once the hearts have landed.
    eng::SceneObject* dim = ui::Fill(root, "Backdrop");
    auto* dimImg = dim->AddComponent<eng::Image>();
    dimImg->color = eng::Color(0, 0, 0, 0);
    // The sheet fills the screen even while invisible, so it must not take presses meant for the
    // buttons.
    dimImg->raycastTarget = false;
    s->rewardBg = dimImg;

    s->light2 =
        Picture(root, "Light2", "LightRays", {0, 170}, {1200, 1200}, eng::Color(1, 1, 1, 0.25f))
            ->Owner();

    // Besides holding the gift, this panel is where both fly-ins begin: its centre is the start
    // point given to StartEffect.
    eng::SceneObject* panel = ui::Child(root, "Reward", {0, 130}, {760, 700});
    s->rewardGO = panel;
    eng::Image* bot =
        Picture(panel, "PanelBottom", "RewardPanelBottom", {0, -60}, {760, 560}, kCream);
    bot->type = eng::Image::Type::Sliced;
    s->rewardBotImg = bot;
    eng::Image* top = Picture(panel, "PanelTop", "RewardPanelTop", {0, 55}, {820, 240}, kPink);
    s->rewardTopImg = top;
    eng::Image* ribbon = Picture(panel, "Caption", "WinRibbon", {0, 300}, {720, 170}, kGold);
    s->rewardLabel = ribbon;
    s->rewardLabelTxt =
        ui::Label(ribbon->Owner(), "Text", "", {0, 14}, {560, 90}, 54, eng::Color::White());
    s->giftArea = Picture(panel, "Gift", "Gift", {0, -70}, {340, 340}, kPink)->Owner();
    panel->SetActive(false);

    // Waits below the bottom edge at y -420 and rises 595 to y 175 when the reward opens.
    eng::SceneObject* choice =
        ui::Anchored(root, "RewardButtons", {0.5f, 0}, {0, -420}, {1000, 200});
    s->rewardBottomRect = choice;
    s->claimBtn = Button(choice, "Claim", {-240, kAboveBanner}, {420, 180}, "ClaimButton", kPink);
    Picture(s->claimBtn->Owner(), "Heart", "FlyHeart", {-110, 8}, {84, 78}, kPink);
    // The 100 here and the 300 below are initial texts; Show replaces both with the computed
    // rewards.
    s->claimHeartTxt =
        Label(s->claimBtn->Owner(), "Amount", "100", {40, 8}, {220, 90}, 64, eng::Color::White());
    s->adsBtn = Button(choice, "Ads", {240, kAboveBanner}, {420, 180}, "AdsButton", kGold);
    Picture(s->adsBtn->Owner(), "Heart", "FlyHeart", {-60, 8}, {84, 78}, kPink);
    s->adsHeartTxt =
        Label(s->adsBtn->Owner(), "Amount", "300", {70, 8}, {180, 90}, 64, eng::Color::White());

    // Shares the resting height of 175 with the reward row, so that row has to leave before this
    // one comes up.
    eng::SceneObject* buttons = ui::Anchored(root, "Buttons", {0.5f, 0}, {0, -215}, {1000, 200});
    s->bottomRect = buttons;
    s->takeashotBtn =
        Button(buttons, "Photo", {-330, kAboveBanner}, {200, 200}, "PhotoButton", kPink);
    s->homeBtn = Button(buttons, "Home", {0, kAboveBanner}, {200, 200}, "HomeButton", kPink);
    s->undoBtn = Button(buttons, "Again", {330, kAboveBanner}, {200, 200}, "AgainButton", kGold);

    // Counter fills these in: the text goes to the controller that counts it up, the icon to the
    // screen as the landing point of the flight.
    eng::Text *hearts = nullptr, *money = nullptr;
    eng::SceneObject *heartIcon = nullptr, *coinIcon = nullptr;
    eng::SceneObject* hc = Counter(root, "Hearts", "FlyHeart", &hearts, &heartIcon);
    auto* heartUI = hc->AddComponent<HeartUIController>();
    heartUI->heartTxt = hearts;
    eng::SceneObject* mc = Counter(root, "Money", "FlyCoin", &money, &coinIcon);
    auto* moneyUI = mc->AddComponent<MoneyUIController>();
    moneyUI->moneyTxt = money;
    s->heartUI = heartUI;
    s->moneyUI = moneyUI;
    s->heartTrans = heartIcon;
    s->moneyTrans = coinIcon;

    s->rewardKey = BuildKey(root);
    s->rewardHeart = FlyIn(root, "HeartFlyIn", "FlyHeart", {72, 66}, kPink);
    s->rewardMoney = FlyIn(root, "CoinFlyIn", "FlyCoin", {70, 70}, kGold);

    // Hangs 40 above the top edge, so the pieces enter from out of view.
    eng::SceneObject* confetti = ui::Anchored(root, "Confetti", {0.5f, 1}, {0, 40}, {0, 0});
    eng::ParticleSystem* c1 = Particles(confetti, "Strips", 131);
    particles::Confetti(*c1, 1080);
    eng::ParticleSystem* c2 = Particles(confetti, "Stars", 133);
    particles::Confetti(*c2, 1080);
    // Set after Confetti so that the preset cannot overwrite the star's sprite settings.
    c2->plainQuads = false;
    c2->sprite = Art("ConfettiStar");
    auto* cv = confetti->AddComponent<DoubleVFXController>();
    cv->ps1 = c1;
    cv->ps2 = c2;
    confetti->SetActive(false);
    s->confettiVFX = cv;
    return root;
}

// The bool passed with the request is the verdict, true for a win, and goes straight to Show.
void RegisterPKCompletedScreen(eng::Engine& engine) {
    UIKindRegistry::Register<PKCompletedScreen, bool>(
        engine, UIKind::PKCompletedScreen, BuildPKCompletedScreen,
        [](PKCompletedScreen& p, const bool& isWin) { p.Show(isWin); });
}

}  // namespace pellavine
