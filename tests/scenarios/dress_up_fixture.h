#pragma once
// The real game carried from home to the dress-up screen by the dressing button.
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/recycling_list.h"
#include "game/doll/character_controller.h"
#include "game/dress_up/body_tab_item.h"
#include "game/dress_up/body_type_enhanced_scroller.h"
#include "game/dress_up/body_type_item.h"
#include "game/dress_up/body_type_row_item.h"
#include "game/dress_up/game_screen.h"
#include "game/services/service_event_log.h"
#include "scenarios/home_fixture.h"

namespace dressuptest {

class DressUpTest : public hometest::HomeTest {
  protected:
    // Home, then the dressing button, then frames until the grid is filled (false if not).
    bool ReachDressUp(const std::function<void(DataBaseManager&)>& seed = nullptr, int w = 270,
                      int h = 480) {
        if (!ReachHome(seed, w, h)) return false;
        driver->Advance(1.0);
        Home()->avatarBtn->Click();
        return StepUntil([&] { return Screen() && !Curtain()->IsLoading() && Row(0); }, 400) > 0;
    }
    GameScreen* Screen() const {
        auto* s = UI()->SlotAs<GameScreen>(UIKind::GameScreen);
        return s && s->Owner()->ActiveInHierarchy() ? s : nullptr;
    }
    eng::RecyclingList* List() const { return Screen()->bodyTypeScroll->scroller.Get(); }
    BodyTypeRowItem* Row(int i) const {
        eng::SceneObject* v = Screen() ? List()->ViewAt(i) : nullptr;
        return v ? v->GetComponent<BodyTypeRowItem>() : nullptr;
    }
    BodyTypeItem* Cell(int row, int i) const { return Row(row)->items[i].Get(); }
    // A tab's tap, and the frame that fills the grid.
    void TapTab(int index) {
        Screen()->tabs[index]->myBtn->Click();
        driver->Step(2);
    }
    std::string Outfit() const { return UI()->GetDataAllItem(); }
    // Events of this name the game logged: still held, or already sent to the events file.
    static int Events(const std::string& name) {
        auto& log = QuenfoldSDK::ServiceEventLog::Get();
        int n = 0;
        for (const auto& e : log.Held()) n += e.name == name;
        std::ifstream in(log.FilePath());
        const std::string want = "\"event\":\"" + name + "\"";
        for (std::string line; std::getline(in, line);) n += line.find(want) != std::string::npos;
        return n;
    }
};

}  // namespace dressuptest
