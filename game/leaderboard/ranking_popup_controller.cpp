/*
 * Drives the ranking popup: Show draws fresh made-up players around the player's real rank, sets
 * the reward mark and then opens the popup. RandomPlayers collects flags, names and the player's
 * own data, and MakeRankingRows turns them into rows without touching any object. Both buttons
 * leave through one shared path that differs only in the screen it spawns. Awake wires the buttons
 * once, and OnDestroy undoes it.
 */
#include "game/leaderboard/ranking_popup_controller.h"

#include <random>
#include <sstream>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/extensions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/leaderboard/leaderboard_rules.h"
#include "game/leaderboard/ranking_player_item.h"
#include "game/leaderboard/top_ranking_player_item.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

// With 3 top and 5 other rows, rank 100 gives rows 98 to 102 with the player third. Rank 5 gives
// rows 4 to 8, since the column may not repeat the podium's ranks. Rank 2 puts the player on the
// podium, and the column holds 4 to 8.
RankingRows MakeRankingRows(int rank, int top, int others, const std::vector<std::string>& names,
                            const std::vector<const eng::Sprite*>& pool,
                            const std::string& myName) {
    RankingRows rows;
    auto madeUp = [&](int n, int k) {
        const size_t i = static_cast<size_t>(k);
        // Running out of names or flags gives an empty name or no flag, not a read past the end.
        return RankingPlayerData(false, n, i < names.size() ? names[i] : std::string(),
                                 i < pool.size() ? pool[i] : nullptr);
    };
    const RankingPlayerData mine(true, rank, myName, nullptr);
    if (top < rank) {
        for (int n = 1; n <= top; ++n) rows.top.push_back(madeUp(n, n - 1));
        const int first = top < rank - 2 ? rank - 2 : top + 1;
        int k = top;
        // k also advances on the player's own row, so the name and flag at that place go unused.
        for (int n = first; n < first + others; ++n, ++k)
            rows.others.push_back(n == rank ? mine : madeUp(n, k));
    } else {
        for (int n = 1; n <= top; ++n) rows.top.push_back(n == rank ? mine : madeUp(n, n - 1));
        int k = top;
        for (int n = top + 1; n <= top + others; ++n, ++k) rows.others.push_back(madeUp(n, k));
    }
    return rows;
}

// Takes a run of neighbouring lines from a random start and shuffles them. A text that is too
// short is read from its beginning and may give fewer names, or none.
std::vector<std::string> RankingPopupController::DrawNames(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const int count = static_cast<int>(lines.size());
    int start = 0;
    if (count >= kNames + 2) {
        // Static, so it is seeded once and successive draws continue the same sequence.
        static std::mt19937 rng{std::random_device{}()};
        start = std::uniform_int_distribution<int>(0, count - 12)(rng);
    } else {
        eng::log::Warn("Ranking: the names text has " + std::to_string(count) +
                       " lines; made-up players may go unnamed");
    }
    std::vector<std::string> names;
    for (int i = start; i < start + kNames && i < count; ++i) {
        std::string n = lines[static_cast<size_t>(i)];
        const char* ws = "\r\n \t";
        const size_t a = n.find_first_not_of(ws);
        const size_t b = n.find_last_not_of(ws);
        // "  Ann\r" becomes "Ann". A blank line stays in the list as an empty name and still uses
        // up a place.
        names.push_back(a == std::string::npos ? std::string() : n.substr(a, b - a + 1));
    }
    Extensions::Shuffle(names);
    return names;
}

void RankingPopupController::Awake() {
    // Safe to repeat: a second call cannot add the handlers twice, and a call made before the
    // buttons exist leaves wired_ unset so that a later one can succeed.
    if (wired_ || !battleBtn || !progressBtn) return;
    wired_ = true;
    battleToken_ = battleBtn->onClick.Add([this] { OnClickBattleButton(); });
    progressToken_ = progressBtn->onClick.Add([this] { OnClickProgressBtn(); });
}

void RankingPopupController::OnDestroy() {
    // The handlers capture this controller, so they must not stay on a button that outlives it.
    if (eng::Button* b = battleBtn.Get()) b->onClick.Remove(battleToken_);
    if (eng::Button* b = progressBtn.Get()) b->onClick.Remove(progressToken_);
}

void RankingPopupController::Show() {
    Awake();
    RandomPlayers();
    if (eng::SceneObject* n = progressNoti.Get()) n->SetActive(CanShowProgressNoti());
    // Comes last, so the rows and the mark are already set when the popup opens.
    BasePopupController::Show();
}

void RankingPopupController::RandomPlayers() {
    std::vector<const eng::Sprite*> pool;
    for (const eng::Sprite* f : flag) pool.push_back(f);
    // Every flag goes in twice: 8 flags make 16 entries, enough for 8 rows, and no flag is dealt
    // more than twice.
    for (const eng::Sprite* f : flag) pool.push_back(f);
    Extensions::Shuffle(pool);
    eng::Engine* e = eng::Engine::Current();
    const std::string* text = e ? e->GetService<eng::AssetStore>().LoadText("Name") : nullptr;
    if (!text) eng::log::Warn("Ranking: no names text (Name)");
    const std::vector<std::string> names = DrawNames(text ? *text : std::string());
    DataBaseManager* db = DataBaseManager::Instance();
    const int rank = db ? db->GetUserRank() : 220000;
    const std::string me = db ? db->GetDisplayName() : std::string("You");
    const RankingRows rows =
        MakeRankingRows(rank, static_cast<int>(topPlayers.size()),
                        static_cast<int>(otherPlayers.size()), names, pool, me);
    // Bounded by both lists, and a row whose object is gone is passed over.
    for (size_t i = 0; i < topPlayers.size() && i < rows.top.size(); ++i)
        if (TopRankingPlayerItem* item = topPlayers[i].Get()) item->SetData(rows.top[i]);
    for (size_t i = 0; i < otherPlayers.size() && i < rows.others.size(); ++i)
        if (RankingPlayerItem* item = otherPlayers[i].Get()) item->SetData(rows.others[i]);
}

bool RankingPopupController::CanShowProgressNoti() const {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return false;
    // A step counts as claimed when the database reports it unlocked.
    return RewardWaiting(db->lstLeaderboard, db->GetUserHeart(),
                         [db](int id) { return db->GetUnlockedLeaderboard(id); });
}

void RankingPopupController::Leave(std::function<void()> spawn) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The popup may be gone by the time the transition calls back, so a Ref is captured and
    // checked instead of the bare pointer.
    eng::Ref<RankingPopupController> self = this;
    ui->ShowTransition(
        std::move(spawn),
        [self] {
            Guarded("Ranking: leaving home", [self] {
                UIManager* m = UIManager::Instance();
                if (!m) return;
                // The home screen and this popup are hidden inside the transition's callback, not
                // at the press itself.
                if (eng::Component* home = m->Slot(UIKind::HomeScreen); home && home->Owner())
                    home->Owner()->SetActive(false);
                m->ResetItem();
                if (Stage* stage = Stage::Instance()) stage->HideSnow();
                if (RankingPopupController* p = self.Get(); p && p->Owner())
                    p->Owner()->SetActive(false);
            });
        },
        kCoverSeconds);
}

void RankingPopupController::OnClickBattleButton() {
    UIManager* ui = UIManager::Instance();
    // Checked before leaving, so that the popup does not close towards a screen that cannot be
    // opened.
    if (!ui || !ui->HasScreen(UIKind::RandomThemeScreen, "Ranking")) return;
    Leave([] {
        if (UIManager* m = UIManager::Instance()) m->SpawnRandomThemeScreen();
    });
}

void RankingPopupController::OnClickProgressBtn() {
    Leave([] {
        if (UIManager* m = UIManager::Instance()) m->SpawnLeaderboardProgress(false);
    });
}

// Ties the popup's kind to its builder and to Show, which takes no arguments from the opener.
void RegisterRankingPopup(eng::Engine& engine) {
    UIKindRegistry::Register<RankingPopupController>(
        engine, UIKind::LeaderboardPopup, BuildRankingPopup,
        [](RankingPopupController& p, const NoArgs&) { p.Show(); });
}

}  // namespace pellavine
