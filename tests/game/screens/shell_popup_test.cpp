// The popup base: zoom and dimmer timings, and the close button ignored while scaling.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/screens/base_popup_controller.h"
#include "game/screens/shell_fixture.h"
#include "game/services/mediation_manager.h"

using namespace pellavine;

using shelltest::ShellTest;

namespace {

class PopupTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        eng::SceneObject* root = shell.addressables->popupTrans->CreateChild("TestPopup");
        popup = root->AddComponent<BasePopupController>();
        frame = BuildPopupFrame(*root, {860, 900}, "Settings", popup);
    }
    float Scale() { return frame.content->transform.localScale.x; }
    BasePopupController* popup = nullptr;
    PopupFrame frame;
};

}  // namespace

TEST_F(PopupTest, ZoomsInWithTheDimmerAndIgnoresCloseWhileScaling) {
    EXPECT_FALSE(frame.root->ActiveSelf());
    popup->Show();
    EXPECT_TRUE(frame.root->ActiveSelf());
    EXPECT_TRUE(popup->IsScaling());
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_FLOAT_EQ(frame.dimmer->color.a, 0);

    // Out-back overshoots 1 on the way; a tap meanwhile does nothing.
    float peak = 0;
    for (int i = 0; i < 15; ++i) {
        Frame();
        peak = std::max(peak, Scale());
    }
    EXPECT_GT(peak, 1.0f);
    frame.closeButton->Click();
    Frames(10);  // past 0.33 s in all
    EXPECT_TRUE(frame.root->ActiveSelf());
    EXPECT_FALSE(popup->IsScaling());
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_NEAR(frame.dimmer->color.a, BasePopupController::MAX_FADE, 1e-4);

    // Open: the tap closes it, and taps during the zoom out are ignored too.
    int closed = 0;
    frame.closeButton->Click();
    EXPECT_TRUE(popup->IsScaling());
    Frames(5);
    frame.closeButton->Click();
    Frames(16);
    EXPECT_FALSE(frame.root->ActiveSelf());
    EXPECT_FALSE(popup->IsScaling());
    EXPECT_NEAR(frame.dimmer->color.a, 0, 1e-4);

    // ClosePopup's own action runs once the zoom out ends; the MREC goes with it.
    popup->Show();
    Frames(21);
    popup->ClosePopup([&] { ++closed; });
    Frames(19);
    EXPECT_EQ(closed, 0);
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(QuenfoldSDK::MediationManager::Instance()->MrecVisible());
}

TEST_F(PopupTest, ShowingAgainWhileClosingStartsFromZero) {
    popup->Show();
    Frames(21);
    popup->ClosePopup(nullptr);
    Frames(5);
    popup->Show();  // the zoom out is stopped: the popup stays up
    EXPECT_FLOAT_EQ(Scale(), 0);
    Frames(40);
    EXPECT_TRUE(frame.root->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1);
}
