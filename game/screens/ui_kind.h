#pragma once
// The kinds of screens, popups and loadable assets that UIManager spawns: for each, the group it
// lives in, whether its spawn clears the group first, its prefab reference and what the manager
// does around the showing (banner, drawing order, the doll's entrance).
//
// A screen joins the game with one line in its own file, run by the main scene:
//
//   UIKindRegistry::Register<HintPopup, int>(engine, UIKind::HintPopup, BuildHintPopup,
//       [](HintPopup& p, const int& themeId) { p.Show(themeId); });
//
// The second template argument is the type of what UIManager shows the kind with (NoArgs
// for none, std::any for a stand-in that takes anything). Until a kind is registered its spawn
// fails quietly: the slot stays empty and nothing shows.
#include <any>
#include <array>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/assets/prefab_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace pellavine {

enum class UIKind : int {
    HomeScreen = 0,
    GameScreen,
    SettingsPopup,
    BGSelectionScreen,
    ArchivesScreen,
    PKScreen,
    RandomThemeScreen,
    HintPopup,
    DailyBonusPopup,
    LeaderboardPopup,  // the ranking popup
    PKCompletedScreen,
    ScoringScreen,
    AvatarsPopup,
    ConfirmPopup,
    RateView,
    BuyItemPopup,
    DropGiftPopup,
    LeaderboardScreen,  // the leaderboard progress screen
    FurnitureScreen,
    InsideRoomScreen,
    InsideRoom,
    InsideRoomPopup,
    Opponent,
    Count
};
inline constexpr int kUIKindCount = static_cast<int>(UIKind::Count);

enum class UIGroup : int { Screen = 0, Popup, Asset, FurnitureRoom };
inline constexpr int kUIGroupCount = 4;

// The ad banner after a kind is shown: none, a reload, or the normal banner while MREC ads are
// on (the remote switch "show_mrec_admob").
enum class BannerRefresh { None, Reload, ByMrecFlag };

// What a request does when the load made nothing (the prefab failed or is not in the game).
enum class WhenNotMade {
    ClearSlotAndGoOn,  // the slot reads empty, the request's own steps still run
    KeepSlotAndGoOn,   // the ranking popup: a failed reload keeps the live one
    Stop,              // the avatars popup: nothing else happens
};

struct UIKindInfo {
    const char* slot;       // UIManager's slot name ("homeScr"), for logs and tests
    const char* component;  // the component type of the kind ("HomeScreen")
    UIGroup group;
    bool needReleaseAll;
    const char* reference;  // prefab reference; rooms add their id ("Rooms/InsideRoom1")
    BannerRefresh banner;
    bool bringToTop;        // stacked screens come to the front of their layer when shown
    bool appearanceEffect;  // the doll's entrance sparkle when shown
    WhenNotMade whenNotMade;
};
const UIKindInfo& KindInfo(UIKind kind);

// What kinds that take no arguments are shown with.
struct NoArgs {};

// Per engine: how each kind is built, found on its instance and shown.
class UIKindRegistry final : public eng::Service {
  public:
    using Finder = std::function<eng::Component*(eng::SceneObject& root)>;
    using ShowStep = std::function<void(eng::Component&, const std::any&)>;
    explicit UIKindRegistry(eng::Engine&) {}

    // Registers the prefab under the kind's reference (rooms: `reference` given) and the way to
    // find and show T with an `Args`. A null `show` makes the instance's root active.
    template <class T, class Args = NoArgs>
    static void Register(eng::Engine& engine, UIKind kind, eng::PrefabBuilder builder,
                         std::type_identity_t<std::function<void(T&, const Args&)>> show = nullptr,
                         std::string reference = {}) {
        auto& self = engine.GetService<UIKindRegistry>();
        engine.GetService<eng::PrefabRegistry>().Register(
            reference.empty() ? KindInfo(kind).reference : reference, std::move(builder));
        Entry& e = self.entries_[static_cast<int>(kind)];
        e.find = [](eng::SceneObject& root) -> eng::Component* {
            return root.GetComponentInChildren<T>(true);
        };
        e.show = nullptr;
        if (!show) return;
        e.show = [show, kind](eng::Component& c, const std::any& a) {
            (void)kind;  // only the wrong-arguments warning names it
            T* t = dynamic_cast<T*>(&c);
            if (!t) return;
            if constexpr (std::is_same_v<Args, NoArgs>) {
                show(*t, NoArgs{});
            } else if constexpr (std::is_same_v<Args, std::any>) {
                show(*t, a);  // a stand-in that takes whatever it is given
            } else if (const Args* args = std::any_cast<Args>(&a)) {
                show(*t, *args);
            } else {
                eng::log::Warn(std::string("UIManager: ") + KindInfo(kind).slot +
                               " was asked to show with the wrong arguments");
            }
        };
    }

    // The kind's component on an instance; without a registered finder, none.
    eng::Component* Find(UIKind kind, eng::SceneObject& root) const;
    // Shows the instance the registered way (or makes it active).
    void Show(UIKind kind, eng::Component& c, const std::any& args) const;
    bool Registered(UIKind kind) const {
        return static_cast<bool>(entries_[static_cast<int>(kind)].find);
    }

  private:
    struct Entry {
        Finder find;
        ShowStep show;
    };
    std::array<Entry, kUIKindCount> entries_{};
};

}  // namespace pellavine
