#pragma once
// The real start-up carried on to the home screen: boot, a test hook to seed the player data
// before the first loading ends, then frames until home shows with the curtain gone.
#include <filesystem>
#include <functional>

#include "game/data/data_base_manager.h"
#include "game/home/home_screen.h"
#include "game/screens/ui_manager.h"
#include "scenarios/boot_fixture.h"

using namespace pellavine;

namespace hometest {

class HomeTest : public boottest::BootTest {
  protected:
    // false if home never shows; the device is `w` x `h` pixels.
    bool ReachHome(const std::function<void(DataBaseManager&)>& seed = nullptr, int w = 270,
                   int h = 480) {
        if (!Boot(w, h)) return false;
        if (seed && DataBaseManager::Instance()) seed(*DataBaseManager::Instance());
        UI()->EndFirstLoading(false);
        return StepUntil(
                   [&] { return UI()->IsShowing(UIKind::HomeScreen) && !Curtain()->IsLoading(); },
                   400) > 0;
    }
    // A new run on a fresh store, for tables of cases that each need their own player.
    void Restart() {
        TearDown();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        SetUp();
    }
    HomeScreen* Home() const { return UI()->SlotAs<HomeScreen>(UIKind::HomeScreen); }
    DataBaseManager& Db() const { return *DataBaseManager::Instance(); }
};

}  // namespace hometest
