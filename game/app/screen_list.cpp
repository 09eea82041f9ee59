/*
 * Runs the registration function of each feature on the engine it is given, in one fixed sequence.
 * No result is checked and nothing is kept here, so the effects lie with the features and the
 * engine.
 */
#include "game/app/screen_list.h"

#include "game/battle/pk_screen.h"
#include "game/battle/random_theme_screen.h"
#include "game/battle_result/opponent_doll.h"
#include "game/battle_result/pk_completed_screen.h"
#include "game/battle_result/scoring_screen.h"
#include "game/collections/archives_screen.h"
#include "game/collections/bg_selection_screen.h"
#include "game/collections/look_file.h"
#include "game/dress_up/buy_item_popup.h"
#include "game/dress_up/game_screen.h"
#include "game/dress_up/gift_drop_popup.h"
#include "game/dress_up/hint_popup.h"
#include "game/home/home_screen.h"
#include "game/leaderboard/leaderboard_progress.h"
#include "game/leaderboard/ranking_popup_controller.h"
#include "game/screens/settings_popups.h"

namespace pellavine {

// BuildMainScene calls this once the shell's layers and managers exist, but before the stage and
// the loading screen do, so registration code must not expect those two.
void RegisterScreens(eng::Engine& engine) {
    RegisterHomeScreen(engine);
    RegisterLeaderboardProgress(engine);
    RegisterRankingPopup(engine);
    RegisterArchivesScreen(engine);
    RegisterBGSelectionScreen(engine);
    // Installed through a static function of its own class, with the same engine as the rest.
    LookFile::Install(engine);
    RegisterSettingsPopup(engine);
    RegisterRateView(engine);
    RegisterRandomThemeScreen(engine);
    RegisterPKScreen(engine);
    RegisterScoringScreen(engine);
    RegisterPKCompletedScreen(engine);
    RegisterOpponentDoll(engine);
    RegisterGameScreen(engine);
    RegisterGiftDropPopup(engine);
    RegisterBuyItemPopup(engine);
    RegisterHintPopup(engine);
}

}  // namespace pellavine
