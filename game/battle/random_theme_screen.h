#pragma once
// The theme draw that opens every battle. The player's badge and an opponent not yet drawn slide
// in against the versus emblem; then a highlight hops over the ten theme cards and settles on
// the battle's theme while the opponent's avatar and name cycle through eight candidates. The
// theme id, the opponent's name and avatar are left in UIManager for the versus, dress-up and
// scoring screens. The start button, or a timer 3.5 s after the theme is chosen, opens the
// versus screen.
//
//   UIManager::Instance()->SpawnRandomThemeScreen();   // shows it with ShowVer2
//
// The final choice follows the remote background configuration (rates of themes, replaced
// cards), read through `backgroundConfig`; the leaderboard's target theme wins once.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/battle/theme_item.h"

namespace eng {
class Button;
class Engine;
class SceneObject;
}  // namespace eng

namespace pellavine {

class PKAvatarItem;

class RandomThemeScreen : public eng::Component {
  public:
    static constexpr int kThemeCount = 10;       // theme ids 1 to 10
    static constexpr int kCandidates = 8;        // opponents shown, one per avatar picture
    static constexpr int kNameMargin = 13;       // lines the name list needs at least
    static constexpr float kHopSeconds = 0.15f;  // the highlight and the candidates
    static constexpr float kCardTurnSeconds = 0.25f;
    static constexpr float kDrawDelay = 1.0f;         // after the intro starts, real seconds
    static constexpr float kAutoStartSeconds = 3.5f;  // after the theme is chosen
    static constexpr float kStartButtonSeconds = 0.35f;
    static constexpr const char* kNamesResource = "Name";
    static constexpr const char* kHopSound = "Random";
    // Badge places (anchored, in the versus row).
    static constexpr float kBadgeStartX = 725, kBadgeEndX = 172, kBadgeY = 21;
    static constexpr float kStartHiddenY = -600;

    // Where the draw reads the background configuration instead of UIManager's loaded one
    // (tools and tests); empty, the last card the highlight visits wins.
    static inline std::function<std::vector<ThemeConfigEntry>()> backgroundConfig;

    eng::Ref<PKAvatarItem> leftAvatar, rightAvatar;
    eng::Ref<eng::SceneObject> vsGO;
    eng::Ref<eng::Button> startBtn;
    std::vector<eng::Ref<ThemeItem>> items;  // layout order
    std::string opponentName;
    int opponentId = 0;
    eng::RoutineHandle randomThemeCorou;

    void ShowVer2();
    void SetDefault();
    void BackgroundRemoteConfigHandle();
    void Step1();
    void CoroutineRandomTheme();
    void StartRandomOpponent();
    eng::Routine RandomOpponent(std::vector<std::string> lstName, std::vector<int> lstId);
    eng::Routine RandomTheme();
    int GetFinalBackgroundIndex(int sourceIndex);
    void OnClickStartButton();

    // The lines of the name list, split at line feeds, each trimmed of spaces, tabs and
    // carriage returns at both ends (a list saved with CR LF line ends reads the same).
    static std::vector<std::string> NameLines(const std::string& text);
    // The card that is marked now, or -1.
    int MarkedIndex() const;
    int IndexOfId(int themeId) const;
    // The draws of the final choice (the shuffles use the shared helper).
    void SeedDraw(uint32_t seed) { rng_.seed(seed); }

  private:
    std::vector<ThemeConfigEntry> Config() const;
    void AfterCover();
    ThemeItem* Card(int index) const;
    std::mt19937 rng_{std::random_device{}()};
};

// The screen's objects under `parent` (the screen layer); the root is returned inactive.
eng::SceneObject* BuildRandomThemeScreen(eng::SceneObject& parent);
void RegisterRandomThemeScreen(eng::Engine& engine);

// The display name of a built-in theme (1 to 10), upper case; empty for other ids.
const char* ThemeDisplayName(int themeId);

}  // namespace pellavine
