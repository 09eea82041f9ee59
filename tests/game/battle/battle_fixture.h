#pragma once
// The app shell with the battle's screens registered (the other kinds as probes that count their
// shows), the theme draw spawned and shown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/tween/tween_system.h"
#include "game/battle/random_theme_screen.h"
#include "game/battle/theme_item.h"
#include "game/screens/shell_fixture.h"

namespace battletest {

class BattleTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A renderer, so that pictures have textures to compare.
        auto r = eng::SdlRenderer::CreateOffscreen(270, 480);
        ASSERT_NE(r, nullptr);
        engine.GetService<eng::DrawSystem>().SetRenderer(std::move(r));
        RandomThemeScreen::backgroundConfig = nullptr;
        RegisterRandomThemeScreen(engine);
        Frame();
    }
    void TearDown() override {
        RandomThemeScreen::backgroundConfig = nullptr;
        ShellTest::TearDown();
    }
    void UseConfig(std::vector<ThemeConfigEntry> cfg) {
        RandomThemeScreen::backgroundConfig = [cfg] { return cfg; };
    }
    RandomThemeScreen* Draw() {
        if (!shell.ui->IsAlive(UIKind::RandomThemeScreen)) {
            shell.ui->SpawnRandomThemeScreen();
            Frame();
        }
        return shell.ui->SlotAs<RandomThemeScreen>(UIKind::RandomThemeScreen);
    }
    ThemeItem& Card(RandomThemeScreen& s, int id) { return *s.items[s.IndexOfId(id)].Get(); }
};

}  // namespace battletest
