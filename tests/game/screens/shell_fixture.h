#pragma once
// An engine with the app shell's scene on a manual clock, a fresh preference store, and probe
// kinds that count how often they are shown.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/prefab_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/app/shell_scene.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/qf_data.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace shelltest {

// Stands in for a screen or popup the game does not have yet.
class ProbeView : public eng::Component {
  public:
    int shows = 0;
    std::any last;  // what it was last shown with
    template <class A>
    A Last() const {
        const A* a = std::any_cast<A>(&last);
        return a ? *a : A{};
    }
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir / "p.db"));
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        shell = BuildShellScene(engine, {1080, 1920}, voices);
    }
    void TearDown() override {
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        plat::PreferenceStore::SetDefault(nullptr);
    }
    void Frame(double dt = 1.0 / 60) {
        clock.Advance(dt);
        engine.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Registers `kind` with a builder that makes one object carrying a ProbeView; `reference`
    // for rooms.
    void Register(UIKind kind, std::string reference = {}) {
        const std::string name = KindInfo(kind).component;
        UIKindRegistry::Register<ProbeView, std::any>(
            engine, kind,
            [name](eng::SceneObject& parent) {
                eng::SceneObject* o = parent.CreateChild(name);
                o->AddComponent<ProbeView>();
                ++built[name];
                return o;
            },
            [](ProbeView& v, const std::any& a) {
                ++v.shows;
                v.last = a;
                v.Owner()->SetActive(true);
            },
            reference);
    }
    ProbeView* Probe(UIKind kind) { return shell.ui->SlotAs<ProbeView>(kind); }
    size_t Instances(UIKind kind) {
        return engine.GetService<eng::PrefabRegistry>().InstanceCount(KindInfo(kind).reference);
    }

    int voices = 4;
    TempDir dir;
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    ShellScene shell;
    static inline std::map<std::string, int> built;
};

}  // namespace shelltest
