#pragma once
// The ranking popup: the player's world rank among made-up neighbours (names from the "Name"
// text, our own flags), podium rows for ranks 1, 2, 3, and the way to a battle or to the ladder,
// with a notice when a ladder reward is waiting. Nothing is stored: every Show draws anew.
//
//   UIManager::Instance()->SpawnLeaderBoardPopup();
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/leaderboard/ranking_player_data.h"
#include "game/screens/base_popup_controller.h"

namespace eng {
class Engine;
}

namespace pellavine {

class RankingPlayerItem;
class TopRankingPlayerItem;

// The rows for stored rank `rank`: `top` podium rows (ranks 1..top) and `others` rows around
// the player. names[k] and pool[k] go to the k-th row made; missing entries read empty.
struct RankingRows {
    std::vector<RankingPlayerData> top, others;
};
RankingRows MakeRankingRows(int rank, int top, int others, const std::vector<std::string>& names,
                            const std::vector<const eng::Sprite*>& pool, const std::string& myName);

class RankingPopupController : public BasePopupController {
  public:
    static constexpr int kNames = 10;  // names drawn each show
    static constexpr float kCoverSeconds = 0.75f;

    std::vector<eng::Ref<TopRankingPlayerItem>> topPlayers;
    std::vector<eng::Ref<RankingPlayerItem>> otherPlayers;
    eng::Ref<eng::Button> battleBtn, progressBtn;
    std::vector<const eng::Sprite*> flag;
    eng::Ref<eng::SceneObject> progressNoti;

    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    void RandomPlayers();
    bool CanShowProgressNoti() const;
    void OnClickBattleButton();
    void OnClickProgressBtn();

    // Ten names from the text: a run of consecutive lines from a random start, trimmed, shuffled.
    static std::vector<std::string> DrawNames(const std::string& text);

  private:
    void Leave(std::function<void()> spawn);
    eng::EventToken battleToken_ = 0, progressToken_ = 0;
    bool wired_ = false;
};

eng::SceneObject* BuildRankingPopup(eng::SceneObject& parent);
// Registers the popup as the ranking kind.
void RegisterRankingPopup(eng::Engine& engine);

}  // namespace pellavine
