#include "game/app/screen_list.h"

#include "game/home/home_screen.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/ranking_popup_controller.h"

namespace pellavine {

void RegisterScreens(eng::Engine& engine) {
    RegisterHomeScreen(engine);
    RegisterLeaderboardProgress(engine);
    RegisterRankingPopup(engine);
}

}  // namespace pellavine
