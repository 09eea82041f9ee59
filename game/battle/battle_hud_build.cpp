// The battle display's and the fan comments' objects, which the scoring screen builds into its
// own tree. The name panels hang from the top corners with their point counters under them; the
// emblem and the countdown sit between them; the comments scroll up in a masked column at the
// lower left, beside the dolls.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_art.h"
#include "game/battle/battle_comments_controller.h"
#include "game/battle/battle_info_ui_controller.h"
#include "game/battle/battle_point_ui_controller.h"
#include "game/battle/comment_item.h"
#include "game/battle/countdown_opponent.h"
#include "game/battle/react_icon.h"
#include "game/core/ui_tree.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/particle_looks.h"

namespace pellavine {

namespace {

using battle_art::Art;
using battle_art::Picture;

constexpr int kCommentRows = 30;
constexpr int kIconsPerRow = 3;
// More icons than the three a row shows, so shuffling the list changes which ones appear as well
// as their order.
constexpr int kReactIcons = 6;  // "Battle/React/1" .. "Battle/React/6"

// Makes a sliced image that takes no raycasts. The fallback colour is used only when the art gives
// no sprite; otherwise the image keeps the colour it was created with.
eng::Image* Sliced(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 anchor,
                   eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    eng::SceneObject* o = ui::Anchored(parent, name, anchor, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(Art(art));
    if (!img->HasSprite()) img->color = fallback;
    img->type = eng::Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

// One side: the name panel and the point counter under it.
void Side(eng::SceneObject* rect, bool left, eng::Text** name, BattlePointUIController** point) {
    // Mirrors the layout about the centre: the left side is anchored at x = 0 and offset by 250,
    // the right at x = 1 and offset by -250.
    const float sx = left ? 1.0f : -1.0f;
    const eng::Vec2 anchor{left ? 0.0f : 1.0f, 1};
    // The name label has to stay a direct child of this panel, because BattleInfoUIController
    // hides and shows the opponent's plate by taking the name text's parent.
    eng::Image* panel = Sliced(
        rect, left ? "PlayerName" : "OpponentName", left ? "NamePanelPlayer" : "NamePanelOpponent",
        anchor, {sx * 250, -110}, {420, 110}, left ? battle_art::kRose : battle_art::kLilac);
    *name = ui::Label(panel->Owner(), "Name", "", {0, 4}, {380, 80}, 44, eng::Color::White());
    (*name)->bestFit = true;
    (*name)->minFontSize = 20;
    (*name)->wrap = false;
    eng::Image* badge = Sliced(rect, left ? "PlayerPoint" : "OpponentPoint", "PointBadge", anchor,
                               {sx * 250, -235}, {230, 110}, eng::Color::White());
    eng::Text* value =
        ui::Label(badge->Owner(), "Value", "0", {0, 2}, {200, 90}, 60, battle_art::kPlum);
    auto* counter = badge->Owner()->AddComponent<BattlePointUIController>();
    counter->pointTxt = value;
    *point = counter;
}

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, true);
}

}  // namespace

// Builds the display and hands its parts to the controller, leaving calculatePoint for the scoring
// screen to set. The root comes back inactive; BattleInfoUIController::Init fills in the start
// values and switches it on.
BattleInfoUIController* BuildBattleInfoUI(eng::SceneObject* parent) {
    eng::SceneObject* root = ui::Fill(parent, "BattleInfo");
    // Both sides are built at 1080 x 1920 and resized by Init to the logical screen. Each holds
    // its name panel and its counter, so one slide of the rect moves both.
    eng::SceneObject* leftRect = ui::Child(root, "Left", {0, 0}, {1080, 1920});
    eng::SceneObject* rightRect = ui::Child(root, "Right", {0, 0}, {1080, 1920});
    eng::Text *playerName = nullptr, *opponentName = nullptr;
    BattlePointUIController *playerPoint = nullptr, *opponentPoint = nullptr;
    Side(leftRect, true, &playerName, &playerPoint);
    Side(rightRect, false, &opponentName, &opponentPoint);

    eng::SceneObject* top = ui::Anchored(root, "Top", {0.5f, 1}, {0, -170}, {0, 0});
    eng::Image* light = Picture(top, "Light", "Flash", {0, 0}, {520, 520});
    // The emblem hangs from the root and not from a side, so it stays in place while the sides
    // slide in. The light and the burst use the same point, 170 below the top centre.
    eng::SceneObject* vsObj = ui::Anchored(root, "VsEmblem", {0.5f, 1}, {0, -170}, {190, 190});
    auto* vs = vsObj->AddComponent<eng::Image>();
    vs->SetSprite(Art("VsEmblem"));
    if (!vs->HasSprite()) vs->color = battle_art::kRose;
    vs->raycastTarget = false;

    eng::Image* badge = Sliced(root, "Countdown", "CountdownBadge", {0.5f, 1}, {0, -350},
                               {280, 120}, eng::Color::FromBytes(255, 249, 246));
    // The text here is only a start value: CountdownOpponent::Countdown writes its own before it
    // activates the badge.
    eng::Text* time =
        ui::Label(badge->Owner(), "Time", "00:03", {0, 2}, {250, 100}, 62, battle_art::kPlum);
    auto* countdown = badge->Owner()->AddComponent<CountdownOpponent>();
    countdown->timeTxt = time;
    badge->Owner()->SetActive(false);

    eng::SceneObject* fxObj = ui::Anchored(root, "EmergeVfx", {0.5f, 1}, {0, -170}, {0, 0});
    // Switched off before the particle systems are added, so they are built under an inactive
    // object. AfterCountdown plays the effect.
    fxObj->SetActive(false);
    auto* fx = fxObj->AddComponent<DoubleVFXController>();
    eng::Engine* e = eng::Engine::Current();
    eng::ParticleSystem* stars = Particles(fxObj, "Stars", 31);
    // With no current engine there is no asset store to ask, and the burst is set up with a null
    // sprite.
    particles::SparkleBurst(
        *stars, e ? e->GetService<eng::AssetStore>().LoadSprite("UI/sparkle") : nullptr);
    // Set after SparkleBurst, so the preset cannot overwrite this size.
    stars->startSize = {40, 70};
    eng::ParticleSystem* strips = Particles(fxObj, "Confetti", 32);
    particles::Confetti(*strips, 900);
    fx->ps1 = stars;
    fx->ps2 = strips;

    auto* info = root->AddComponent<BattleInfoUIController>();
    info->leftRect = leftRect;
    info->rightRect = rightRect;
    info->playerNameTxt = playerName;
    info->opponentNameTxt = opponentName;
    info->playerPoint = playerPoint;
    info->opponentPoint = opponentPoint;
    info->countdown = countdown;
    info->vsBG = vs;
    info->lightImg = light;
    info->emergeVfx = fx;
    root->SetActive(false);
    return info;
}

// Builds the rows hidden and without content. The pool and the icons are filled in here, but a row
// gets its text only when the controller's Show runs.
BattleCommentsController* BuildBattleComments(eng::SceneObject* parent) {
    eng::SceneObject* root = ui::Anchored(parent, "Comments", {0, 0}, {250, 620}, {460, 900});
    // The mask sits on the fixed 460 x 900 root while the column moves inside it, so rows are
    // visible only as they pass through that window.
    root->AddComponent<eng::RectMask>();
    // Starts at the height Show returns it to. The column itself has no height, since its rows are
    // placed by offset.
    eng::SceneObject* column =
        ui::Child(root, "Layout", {0, BattleCommentsController::kStartY}, {460, 0});
    auto* controller = root->AddComponent<BattleCommentsController>();
    controller->layout = column;
    for (int i = 0; i < kCommentRows; ++i) {
        // Rows are 170 high and 190 apart, which leaves a gap of 20: row 1 sits at -190 and the
        // last, row 29, at -5510.
        eng::SceneObject* row =
            ui::Child(column, "Comment", {0, -190.0f * static_cast<float>(i)}, {440, 170});
        auto* bubble = row->AddComponent<eng::Image>();
        bubble->SetSprite(Art("CommentBubble"));
        if (!bubble->HasSprite()) bubble->color = eng::Color(1, 1, 1, 0.85f);
        bubble->type = eng::Image::Type::Sliced;
        bubble->raycastTarget = false;
        eng::Text* text = ui::Label(row, "Text", "", {0, 22}, {400, 100}, 30, battle_art::kPlum);
        text->bestFit = true;
        text->minFontSize = 16;
        auto* item = row->AddComponent<CommentItem>();
        item->commentTxt = text;
        for (int j = 0; j < kIconsPerRow; ++j) {
            // The icons land at x = -170, -124 and -78, a step of 46 for a width of 44.
            eng::Image* icon =
                Picture(row, "React", "", {-170.0f + 46 * static_cast<float>(j), -50}, {44, 44});
            // White is a neutral tint, so the reaction picture shown later keeps its own colours.
            icon->color = eng::Color::White();
            auto* react = icon->Owner()->AddComponent<ReactIcon>();
            react->img = icon;
            item->icons.push_back(react);
        }
        item->reactTxt = ui::Label(row, "Count", "", {-20, -50}, {120, 44}, 28, battle_art::kPlum);
        item->reactTxt->hAlign = eng::Text::HAlign::Left;
        controller->items.push_back(item);
        // Stays hidden until CommentItem::Show has filled the row.
        row->SetActive(false);
    }
    // A picture that is not found is left out, so this loop adds no null to lstSp. If fewer than
    // three are found, CommentItem::Show passes null to the icons left over.
    for (int k = 1; k <= kReactIcons; ++k)
        if (const eng::Sprite* s = Art("React/" + std::to_string(k)))
            controller->lstSp.push_back(s);
    // The list is optional: without an engine or the text, the controller's five built-in comments
    // remain the whole pool.
    if (eng::Engine* e = eng::Engine::Current()) {
        const std::string* list =
            e->GetService<eng::AssetStore>().LoadText(BattleCommentsController::kCommentsResource);
        if (list) controller->AddComments(*list);
    }
    return controller;
}

}  // namespace pellavine
