// The ranking popup's objects: the shell's popup frame with three podium cards, a column of
// five rows around the player and the two buttons. Positions are logical pixels from the
// panel's centre.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/leaderboard/ranking_player_item.h"
#include "game/leaderboard/ranking_popup_controller.h"
#include "game/leaderboard/top_ranking_player_item.h"

namespace pellavine {

namespace {

// Also the length of the podium position table, so changing it means adding or removing positions
// there.
constexpr int kTopRows = 3;
constexpr int kOtherRows = 5;
// Flag art is numbered from 1, so the loading loop runs from 1 up to and including this value.
constexpr int kFlags = 8;  // "Ranking/Flags/1" .. "Ranking/Flags/8"
const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);

const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt(name, "Ranking");
}

// An empty art name skips loading and passes a null sprite, which suits flags that get their
// picture only when a row is filled.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback) {
    return ui::Picture(parent, name, art.empty() ? nullptr : Art(art), pos, size, fallback);
}

eng::Button* BigButton(eng::SceneObject* parent, const char* name, eng::Vec2 pos, const char* art,
                       const char* caption, eng::Color fallback) {
    eng::Image* face = Picture(parent, name, art, pos, {360, 130}, fallback);
    // Picture is meant for decoration, so raycasts are switched on explicitly for a face that has
    // to be pressed.
    face->raycastTarget = true;
    face->type = eng::Image::Type::Sliced;
    auto* b = face->Owner()->AddComponent<eng::Button>();
    ui::Label(face->Owner(), "Label", caption, {0, 4}, {320, 100}, 52, eng::Color::White());
    return b;
}

}  // namespace

// Builds the popup and hands its parts to the controller, which later fills them by position. The
// order in which rows are added to its lists is therefore the order of ranks.
eng::SceneObject* BuildRankingPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("RankingPopup");
    // The controller comes first because the frame builder takes it as an argument and the loops
    // below add rows to it.
    auto* popup = root->AddComponent<RankingPopupController>();
    PopupFrame frame = BuildPopupFrame(*root, {940, 1500}, "Ranking", popup);
    eng::SceneObject* body = frame.content;

    // Podium: rank 1 in the middle and higher, 2 on the left, 3 on the right.
    const eng::Vec2 podium[kTopRows] = {{0, 470}, {-290, 430}, {290, 430}};
    for (int i = 0; i < kTopRows; ++i) {
        eng::Image* card = Picture(body, "Top", "Ranking/TopCard", podium[i], {260, 300},
                                   eng::Color::FromBytes(255, 236, 242));
        eng::SceneObject* c = card->Owner();
        // The index starts at 0 and the art at 1, so the card in the middle gets Medal1.
        Picture(c, "Medal", "Ranking/Medal" + std::to_string(i + 1), {0, 110}, {96, 96},
                eng::Color::FromBytes(255, 214, 120));
        eng::SceneObject* holder = ui::Child(c, "FlagHolder", {0, 6}, {120, 84});
        // White leaves the flag untinted once a sprite is set; any other colour would stain it.
        eng::Image* flag = Picture(holder, "Flag", "", {0, 0}, {112, 76}, eng::Color::White());
        flag->preserveAspect = true;
        eng::Text* name = ui::Label(c, "Name", "", {0, -96}, {236, 60}, 34, kPlum);
        // A long name shrinks to fit its box, down to the minimum size below.
        name->bestFit = true;
        name->minFontSize = 20;
        auto* item = c->AddComponent<TopRankingPlayerItem>();
        item->flag = flag;
        item->nameTxt = name;
        popup->topPlayers.push_back(item);
    }

    // Loaded once and shared by all the rows, each of which switches between the two when its data
    // is set.
    const eng::Sprite* mine = Art("Ranking/RowMine");
    const eng::Sprite* other = Art("Ranking/RowOther");
    for (int i = 0; i < kOtherRows; ++i) {
        // Rows go down in steps of 136: 170, 34, -102, -238 and -374. At a height of 120 that
        // leaves 16 between them.
        const float y = 170 - 136.0f * static_cast<float>(i);
        eng::Image* bg = Picture(body, "Row", "Ranking/RowOther", {0, y}, {820, 120},
                                 eng::Color::FromBytes(255, 250, 237));
        bg->type = eng::Image::Type::Sliced;
        eng::SceneObject* r = bg->Owner();
        eng::Text* index = ui::Label(r, "Rank", "", {-280, 0}, {220, 80}, 40, kPlum);
        index->bestFit = true;
        index->minFontSize = 22;
        eng::SceneObject* flagGO = ui::Child(r, "FlagHolder", {-120, 0}, {96, 66});
        eng::Image* flag = Picture(flagGO, "Flag", "", {0, 0}, {92, 62}, eng::Color::White());
        flag->preserveAspect = true;
        eng::Text* name = ui::Label(r, "Name", "", {90, 0}, {300, 80}, 40, kPlum);
        name->bestFit = true;
        name->minFontSize = 22;
        // Icon and value share this holder so that a row can hide both with one switch.
        eng::SceneObject* heartGO = ui::Child(r, "Hearts", {300, 0}, {190, 80});
        Picture(heartGO, "Icon", "Home/IconHeart", {-60, 0}, {56, 52},
                eng::Color::FromBytes(240, 90, 130));
        eng::Text* hearts = ui::Label(heartGO, "Value", "0", {24, 0}, {120, 70}, 38, kPlum);
        auto* item = r->AddComponent<RankingPlayerItem>();
        item->myBG = bg;
        item->mineSp = mine;
        item->otherSp = other;
        item->indexTxt = index;
        item->nameTxt = name;
        item->heartTxt = hearts;
        item->flag = flag;
        item->flagGO = flagGO;
        item->heartGO = heartGO;
        // Added from top to bottom, matching the rising ranks the controller deals out.
        popup->otherPlayers.push_back(item);
    }

    popup->battleBtn = BigButton(body, "Battle", {-210, -560}, "Ranking/BattleButton", "Battle",
                                 eng::Color::FromBytes(255, 150, 120));
    popup->progressBtn = BigButton(body, "Progress", {210, -560}, "Ranking/ProgressButton",
                                   "Progress", eng::Color::FromBytes(186, 150, 230));
    // A child of the progress button, so it moves with it. It starts hidden, and the controller's
    // Show decides whether it appears.
    eng::Image* noti = Picture(popup->progressBtn->Owner(), "Mark", "Home/Mark", {160, 52},
                               {60, 60}, eng::Color::FromBytes(230, 40, 80));
    noti->Owner()->SetActive(false);
    popup->progressNoti = noti->Owner();
    for (int i = 1; i <= kFlags; ++i) {
        // Missing art is skipped, so the controller's list holds no null flags but may be shorter
        // than kFlags.
        if (const eng::Sprite* f = Art("Ranking/Flags/" + std::to_string(i)))
            popup->flag.push_back(f);
    }
    // Comes after both buttons are assigned, because Awake returns without wiring anything if
    // either is missing.
    popup->Awake();
    return root;
}

}  // namespace pellavine
