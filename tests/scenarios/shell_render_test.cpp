// The shell's pieces drawn headless: a popup over a screen, and the curtain mid-slide and
// covering. The pictures are written to <build>/shots/ for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/testing/driver.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/shell_scene.h"
#include "game/core/ui_tree.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/base_popup_controller.h"
#include "game/screens/transition_ui.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"
#include "game/services/qf_data.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace {

// Empty on purpose: Show and ClosePopup come from the base class, and the test needs only a type
// of its own to register and look up.
class SamplePopup : public BasePopupController {};
class SampleScreen : public eng::Component {};

eng::SceneObject* Label(eng::SceneObject* parent, const char* name, const char* text, eng::Vec2 pos,
                        int size, eng::Color color) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.anchoredPosition = pos;
    o->transform.sizeDelta = {760, 90};
    auto* t = o->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    return o;
}

struct Rgb {
    int r, g, b;
};
// Rows lie one after another at four bytes a pixel, and alpha is dropped. At a width of 1080, (60,
// 200) starts at byte (200 * 1080 + 60) * 4 = 864240. There is no range check, so x and y must lie
// inside the picture.
Rgb At(const eng::Pixels& p, int x, int y) {  // x, y in device pixels from the top-left
    const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

class ShellRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A store in the fixture's own folder keeps saved settings from outside away from the
        // test. It is set before the application starts.
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir / "p.db"));
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        eng::AppConfig cfg;
        cfg.headless = true;
        app = std::make_unique<eng::Application>(cfg);
        // Fatal, because everything after it needs a running engine.
        ASSERT_TRUE(app->Init());
        eng::Engine& e = app->GetEngine();
        shell = BuildShellScene(e, {1080, 1920});

        using namespace shell_art;
        // Each registration pairs a function that builds the object tree with one that opens it.
        // Both must be in place before the test asks the UI manager to spawn either kind.
        UIKindRegistry::Register<SampleScreen>(
            e, UIKind::HomeScreen,
            [](eng::SceneObject& parent) {
                eng::SceneObject* s = ui::Fill(&parent, "HomeScreen");
                s->AddComponent<SampleScreen>();
                auto* bg = s->AddComponent<eng::Image>();
                // The pixel checks lean on this colour: green and blue are both above red, unlike
                // the curtain's pink.
                bg->color = eng::Color::FromBytes(214, 236, 246);
                Label(s, "Hello", "Home", {0, 600}, 120, kPlum);
                return s;
            },
            [](SampleScreen& s, const NoArgs&) { s.Owner()->SetActive(true); });
        UIKindRegistry::Register<SamplePopup>(
            e, UIKind::SettingsPopup,
            [](eng::SceneObject& parent) {
                eng::SceneObject* root = parent.CreateChild("SettingsPopup");
                auto* p = root->AddComponent<SamplePopup>();
                PopupFrame f = BuildPopupFrame(*root, {860, 900}, "Settings", p);
                Label(f.content, "Music", "Music", {0, 120}, 64, kPlum);
                Label(f.content, "Sound", "Sound", {0, -60}, 64, kPlum);
                return root;
            },
            [](SamplePopup& p, const NoArgs&) { p.Show(); });
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        // The application goes first, while its store is still the default one. The pointers in
        // shell are not valid after this.
        app.reset();
        QuenfoldSDK::QF_Data::ResetRemoteConfig();
        plat::PreferenceStore::SetDefault(nullptr);
    }

    // Declared first, so it is destroyed last, after the application and the store that lives in
    // this folder.
    TempDir dir;
    std::unique_ptr<eng::Application> app;
    ShellScene shell;
    std::filesystem::path shots = std::filesystem::path(PV_TEST_BIN_DIR) / "shots";
};

}  // namespace

TEST_F(ShellRenderTest, APopupOverAScreenAndTheCurtainMidSlide) {
    eng::Driver d(*app);
    d.Step(2);
    shell.ui->SpawnHomeScreen();
    d.Step(2);
    // The undimmed screen, kept as the reference for the comparisons below.
    const eng::Pixels plain = app->Draw().Capture();

    shell.ui->SpawnSettingsPopup();
    d.Advance(0.6);
    const eng::Pixels popup = app->Draw().Capture();
    ASSERT_TRUE(eng::image::SavePNG(popup, (shots / "shell_popup.png").string()));
    // The sample points below are fixed pixels chosen for this width.
    ASSERT_EQ(popup.width, 1080);
    // The panel's fill in the middle, the dimmer (about 80 % plum) outside it.
    const Rgb mid = At(popup, 540, 1100);
    EXPECT_GT(mid.r, 235);
    EXPECT_GT(mid.g, 220);
    // An 860-wide panel centred on 1080 leaves 110 pixels on each side, so x = 60 is outside it.
    const Rgb was = At(plain, 60, 200), dim = At(popup, 60, 200);
    // The background adds up to 214 + 236 + 246 = 696, so the dimmed pixel must stay under 232.
    EXPECT_LT(dim.r + dim.g + dim.b, (was.r + was.g + was.b) / 3);

    // Close it, then run a screen change and catch the curtain on its way in.
    auto* p = shell.ui->SlotAs<SamplePopup>(UIKind::SettingsPopup);
    ASSERT_NE(p, nullptr);
    // Closed and given 0.5 s to leave, so the slide is captured over the bare screen.
    p->ClosePopup(nullptr);
    d.Advance(0.5);
    shell.ui->ShowTransition(nullptr, nullptr, 1.0f);
    // Out-quad at a fifth of the way gives 1 - 0.8 * 0.8 = 0.36.
    d.Step(12);  // 0.2 s: out-quad has gone 36 % of the way
    const eng::Pixels slide = app->Draw().Capture();
    ASSERT_TRUE(eng::image::SavePNG(slide, (shots / "shell_transition_mid.png").string()));
    // The curtain comes in from the right: x = 1000 is already under it, while x = 150 is not
    // reached yet.
    const Rgb left = At(slide, 150, 960), right = At(slide, 1000, 960);
    EXPECT_EQ(left.r, was.r);  // still the screen behind
    EXPECT_EQ(left.b, was.b);
    EXPECT_LT(right.g + 20, was.g);  // pastel pink cloth, not the blue screen
    // On the screen green is above red, so green below red can only be the cloth.
    EXPECT_LT(right.g, right.r);

    // 1.2 s after the start the slide is over and the curtain still covers the screen.
    d.Advance(1.0);
    const eng::Pixels covered = app->Draw().Capture();
    ASSERT_TRUE(eng::image::SavePNG(covered, (shots / "shell_transition_covered.png").string()));
    // Points close to both edges and in the middle, so a curtain that stops short on either side
    // is caught.
    for (int x : {5, 540, 1075}) {
        const Rgb c = At(covered, x, 300);
        EXPECT_GT(c.r, 180) << x;  // no screen left showing anywhere
        EXPECT_NE(c.b, was.b) << x;
    }
}
