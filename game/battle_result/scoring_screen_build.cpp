// The scoring screen's objects and its registration. Anchored logical pixels of the 1080 x 1920
// layout, origin at the centre, y up: the two name panels and point plates at the top, the bar
// under them, the dolls in the middle (placed by the stage), the comments panel below the
// screen's bottom edge until the judging starts.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_comments_controller.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle_result/result_art.h"
#include "game/battle_result/scoring_screen.h"
#include "game/core/ui_tree.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/particle_looks.h"
#include "game/effects/single_vfx_controller.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

using result_art::Art;
using result_art::kPlum;
using result_art::Label;
using result_art::Particles;
using result_art::Picture;

// Spots and marks are paired by index in GradingEffect, so both loops below use this count.
// Raising it also needs more entries in the spots array, or the added ones start from a default
// position.
constexpr int kMarksPerSide = 3;
// The dolls stand over the middle (drawn in front of the screen), so the bar keeps to the band
// between their feet and the comments.
constexpr float kBarY = -330;

// Pink stands for the player on the left, blue for the opponent on the right. Both also serve as
// plain colours where a sprite is missing.
const eng::Color kPink = eng::Color::FromBytes(255, 120, 168);
const eng::Color kBlue = eng::Color::FromBytes(120, 170, 255);

// Uses two seeds, the given one and the next, so callers step by two: 101 takes 101 and 102, and
// 103 takes 103 and 104. The object stays off until a mark's action plays it.
DoubleVFXController* Burst(eng::SceneObject* parent, const char* name, eng::Vec2 pos,
                           uint32_t seed) {
    eng::SceneObject* o = ui::Child(parent, name, pos, {0, 0});
    eng::ParticleSystem* a = Particles(o, "Stars", seed);
    particles::SparkleBurst(*a, Art("Sparkle"));
    eng::ParticleSystem* b = Particles(o, "Dots", seed + 1);
    particles::SparkleBurst(*b);
    auto* v = o->AddComponent<DoubleVFXController>();
    v->ps1 = a;
    v->ps2 = b;
    o->SetActive(false);
    return v;
}

// The comments panel along the bottom edge (sized by the screen when it shows), with the
// battle's comment column in it.
BattleCommentsController* BuildComments(eng::SceneObject* root, eng::SceneObject** panelOut) {
    eng::SceneObject* panel = ui::Anchored(root, "Comments", {0.5f, 0}, {0, -600}, {1080, 510});
    // With anchor and pivot on the bottom edge, the panel's y is the height of its lower edge
    // above the screen's. ScoringScreen relies on this: y = 0 sits flush, and minus its own height
    // hides it whatever its size.
    panel->transform.pivot = {0.5f, 0};
    auto* bg = panel->AddComponent<eng::Image>();
    bg->SetSprite(Art("CommentsPanel"));
    if (!bg->HasSprite()) bg->color = eng::Color::FromBytes(255, 240, 246, 220);
    bg->type = eng::Image::Type::Sliced;
    bg->raycastTarget = false;
    BattleCommentsController* c = BuildBattleComments(panel);
    // The column runs down the middle of the panel, as tall as it.
    eng::SceneObject* column = c->Owner();
    column->transform.anchorMin = {0.5f, 0};
    column->transform.anchorMax = {0.5f, 1};
    column->transform.pivot = {0.5f, 0.5f};
    column->transform.anchoredPosition = {0, 0};
    // The anchors span the panel's height, so -20 means 20 less than the panel, and the column
    // follows when Show resizes it: 511.76 gives 491.76. The width is a fixed 460 because both x
    // anchors are the same.
    column->transform.sizeDelta = {460, -20};
    column->SetActive(false);
    *panelOut = panel;
    // Show switches the panel on once it has been sized and moved out of sight.
    panel->SetActive(false);
    return c;
}

GradingVFXMovement* Mark(eng::SceneObject* effects, const char* art, eng::Color fallback,
                         uint32_t seed) {
    eng::SceneObject* holder = ui::Child(effects, "Mark", {0, 0}, {0, 0});
    eng::SceneObject* trailObj = ui::Child(holder, "Trail", {0, 0}, {0, 0});
    eng::ParticleSystem* ps = Particles(trailObj, "Sparkles", seed);
    result_art::Trail(*ps, Art("GradingTrail"));
    auto* trail = trailObj->AddComponent<SingleVFXController>();
    trail->ps = ps;
    eng::Image* mark = Picture(holder, "Picture", art, {0, 0}, {120, 120}, fallback);
    // The trail follows the mark: both under one moving rectangle.
    eng::SceneObject* rect = mark->Owner();
    trailObj->SetParent(rect);
    trailObj->SetAsFirstSibling();
    // The component sits on the holder, not on the rectangle it moves. Hiding a mark switches the
    // rectangle off, and the holder stays active to run the waits of the next flight.
    auto* m = holder->AddComponent<GradingVFXMovement>();
    m->myRect = rect;
    m->myVfx = trail;
    rect->SetActive(false);
    return m;
}

JudgeCard* BuildJudgeCard(eng::SceneObject* root) {
    // The holder carries the component and the card below it is what Fill and Hide switch, so the
    // component stays active while the card is hidden.
    eng::SceneObject* holder = ui::Child(root, "JudgeCard", {0, 0}, {0, 0});
    eng::Image* bg = Picture(holder, "Card", "JudgeCard", {-60, -135}, {330, 270},
                             eng::Color::FromBytes(255, 249, 246, 235));
    bg->type = eng::Image::Type::Sliced;
    eng::SceneObject* card = bg->Owner();
    Label(card, "Title", "Judge's card", {0, 102}, {300, 44}, 32, kPink);
    auto* c = holder->AddComponent<JudgeCard>();
    c->panel = card;
    c->baseTxt = ui::Label(card, "Base", "", {0, 60}, {300, 40}, 32, kPlum);
    // The rows lie at y = 22, -12, -46 and -80 on a card whose lower edge is at -135. A fifth
    // would still fit at -114, but a sixth at -148 would fall off. Fill takes its limit from the
    // number of rows made here.
    for (int i = 0; i < JudgeCard::kMaxLines; ++i) {
        eng::Text* t =
            ui::Label(card, "Line", "", {0, 22 - 34 * static_cast<float>(i)}, {300, 34}, 27, kPlum);
        t->bestFit = true;
        t->wrap = false;
        t->Owner()->SetActive(false);
        c->lines.push_back(t);
    }
    card->SetActive(false);
    return c;
}

}  // namespace

eng::SceneObject* BuildScoringScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("ScoringScreen");
    ui::Stretch(root);
    // Off before the components are added, so the screen stays still until Show activates it.
    root->SetActive(false);
    // Added first because the bar's pieces take their width from its maxBarWid, the same value
    // UpdatePlayerPointRect scales by.
    auto* screen = root->AddComponent<ScoringScreen>();

    eng::SceneObject* track = ui::Child(root, "Bar", {0, kBarY}, {screen->maxBarWid, 78});
    auto* trackImg = track->AddComponent<eng::Image>();
    trackImg->SetSprite(Art("BarOpponent"));
    if (!trackImg->HasSprite()) trackImg->color = kBlue;
    trackImg->type = eng::Image::Type::Sliced;
    trackImg->raycastTarget = false;
    eng::SceneObject* share =
        ui::Anchored(track, "Player", {0, 0.5f}, {0, 0}, {screen->maxBarWid * 0.5f, 78});
    // The left pivot on the track's left edge makes a change of width move only the right end. The
    // track left uncovered is the opponent's share: at 577.2 of 962, 384.8 stays visible.
    share->transform.pivot = {0, 0.5f};
    auto* shareImg = share->AddComponent<eng::Image>();
    shareImg->SetSprite(Art("BarPlayer"));
    if (!shareImg->HasSprite()) shareImg->color = kPink;
    shareImg->type = eng::Image::Type::Sliced;
    shareImg->raycastTarget = false;
    Picture(track, "Gloss", "BarGloss", {0, 14}, {screen->maxBarWid - 40, 22},
            eng::Color(1, 1, 1, 0.3f));

    // Has to come before the point rectangles and bursts below, which hang on this display's two
    // point objects.
    BattleInfoUIController* hud = BuildBattleInfoUI(root);

    // Where the marks start: around each doll.
    const eng::Vec2 spots[kMarksPerSide] = {{-440, 600}, {-110, 420}, {-460, 220}};
    // The right spots mirror the left ones across the centre, so (-440, 600) becomes (440, 600).
    for (int j = 0; j < kMarksPerSide; ++j) {
        screen->leftGradingParent.push_back(ui::Child(root, "LeftSpot", spots[j], {10, 10}));
        screen->rightGradingParent.push_back(
            ui::Child(root, "RightSpot", {-spots[j].x, spots[j].y}, {10, 10}));
    }
    screen->leftPointRect = hud->playerPoint->Owner();
    screen->rightPointRect = hud->opponentPoint->Owner();

    eng::SceneObject* emoji = ui::Child(root, "Emoji", {0, 0}, {0, 0});
    eng::ParticleSystem* ep = Particles(emoji, "Hearts", 81);
    particles::SparkleBurst(*ep, Art("React1"));
    // The sparkle preset is only a starting point: its bursts are dropped for a steady looping
    // stream. At 5 a second and at most 2.2 s of life, about 11 hearts are alive at once, below
    // the cap of 14.
    ep->bursts.clear();
    ep->rateOverTime = 5;
    ep->looping = true;
    ep->shape = eng::EmitShape::Box;
    ep->boxSize = {900, 40};
    ep->direction = 90;
    ep->spread = 15;
    ep->startSpeed = {120, 220};
    ep->drag = 0.3f;
    ep->startLifetime = {1.6f, 2.2f};
    ep->startSize = {44, 70};
    ep->angularVelocity = {-40, 40};
    ep->maxParticles = 14;
    auto* emojiVfx = emoji->AddComponent<SingleVFXController>();
    emojiVfx->ps = ep;
    emoji->SetActive(false);
    screen->emojiVfx = emojiVfx;

    screen->judgeCard = BuildJudgeCard(root);

    // A layer of its own, because Show hands it to the stage to be lifted as a whole. The marks
    // and the scratch rectangle must be its children, since InEffects returns positions in its
    // coordinates.
    eng::SceneObject* effects = ui::Fill(root, "Effects");
    screen->effectsRect = effects;
    screen->tempRect = ui::Child(effects, "Temp", {0, 0}, {0, 0});
    for (int j = 0; j < kMarksPerSide; ++j) {
        // Seeds run 90 to 92 on the left and 95 to 97 on the right; with more than five marks a
        // side the two ranges would overlap.
        screen->leftGrading.push_back(Mark(effects, "GradingMarkPink", kPink, 90 + j));
        screen->rightGrading.push_back(Mark(effects, "GradingMarkBlue", kBlue, 95 + j));
    }
    // The bursts sit on the point badges.
    screen->leftGradingVFX = Burst(screen->leftPointRect.Get(), "Burst", {0, 0}, 101);
    screen->rightGradingVFX = Burst(screen->rightPointRect.Get(), "Burst", {0, 0}, 103);

    eng::SceneObject* panel = nullptr;
    screen->comments = BuildComments(root, &panel);
    screen->commentsRect = panel;

    screen->battleInfo = hud;
    screen->playerPointRect = share;
    return root;
}

void RegisterScoringScreen(eng::Engine& engine) {
    // The int is the look's bonus, handed to Show each time the screen is opened. The builder
    // returns an inactive root, and Show is what turns it on.
    UIKindRegistry::Register<ScoringScreen, int>(
        engine, UIKind::ScoringScreen, BuildScoringScreen,
        [](ScoringScreen& s, const int& bonusPoint) { s.Show(bonusPoint); });
}

}  // namespace pellavine
