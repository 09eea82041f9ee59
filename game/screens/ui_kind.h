#pragma once
// The kinds of screens, popups and loadable assets that UIManager spawns, with the group each
// lives in, whether its spawn releases the group first, and its prefab reference.
//
// A screen or popup joins by registering its prefab and, optionally, its show step:
//
//   UIKindRegistry::Register<HomeScreen>(engine, UIKind::HomeScreen, BuildHomeScreen,
//       [](HomeScreen& s, const UISpawnArgs&) { s.Show(); });
//
// Until a kind is registered its spawn fails quietly: the slot stays empty and nothing shows.
#include <array>
#include <functional>
#include <string>

#include "engine/assets/prefab_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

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

struct UIKindInfo {
    const char* slot;       // UIManager's slot name ("homeScr")
    const char* component;  // the component type of the kind ("HomeScreen")
    UIGroup group;
    bool needReleaseAll;
    const char* reference;  // prefab reference; rooms add their id ("Rooms/InsideRoom1")
};
const UIKindInfo& KindInfo(UIKind kind);

// What a spawn passes to the kind's show step.
struct UISpawnArgs {
    int value = 0;              // theme id, bonus points, cost, delete id, gift value, room id
    bool flag = false;          // isWin, isShowNewCostumes
    std::string text;           // an outfit string
    std::function<void()> act;  // the buy popup's completion
};

// Per engine: how each kind's component is found on its instance and how it is shown.
class UIKindRegistry final : public eng::Service {
  public:
    using Finder = std::function<eng::Component*(eng::SceneObject& root)>;
    using ShowStep = std::function<void(eng::Component&, const UISpawnArgs&)>;
    explicit UIKindRegistry(eng::Engine&) {}

    // Registers the prefab under the kind's reference (rooms: `reference` given) and the way to
    // find and show T. A null `show` makes the instance's root active.
    template <class T>
    static void Register(eng::Engine& engine, UIKind kind, eng::PrefabBuilder builder,
                         std::function<void(T&, const UISpawnArgs&)> show = nullptr,
                         std::string reference = {}) {
        auto& self = engine.GetService<UIKindRegistry>();
        engine.GetService<eng::PrefabRegistry>().Register(
            reference.empty() ? KindInfo(kind).reference : reference, std::move(builder));
        Entry& e = self.entries_[static_cast<int>(kind)];
        e.find = [](eng::SceneObject& root) -> eng::Component* {
            return root.GetComponentInChildren<T>(true);
        };
        if (show) {
            e.show = [show](eng::Component& c, const UISpawnArgs& a) {
                if (auto* t = dynamic_cast<T*>(&c)) show(*t, a);
            };
        } else {
            e.show = nullptr;
        }
    }

    // The kind's component on an instance; without a registered finder, none.
    eng::Component* Find(UIKind kind, eng::SceneObject& root) const;
    // Runs the show step (or activates the instance).
    void Show(UIKind kind, eng::Component& c, const UISpawnArgs& args) const;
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
