// Texts: the rendered picture is cached (made again only when what it shows changes), best fit
// shrinks to the rect, upper case is a display choice, wrapping follows the width.
#include <gtest/gtest.h>

#include "../frame_fixture.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

class TextTest : public pvtest::UiTest {};

TEST_F(TextTest, PictureIsMadeOnceAndAgainOnlyWhenTheTextOrItsShapeChanges) {
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {600, 100});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("Hello");
    Frames(3);
    EXPECT_EQ(t->RenderCount(), 1);
    t->color = eng::Color(1, 0, 0, 0.5f);  // a tint: no new picture
    o->transform.anchoredPosition = {100, 50};
    Frames(2);
    EXPECT_EQ(t->RenderCount(), 1);
    t->SetText("Hello");  // same text
    Frame();
    EXPECT_EQ(t->RenderCount(), 1);
    t->SetText("Hello there");
    Frame();
    EXPECT_EQ(t->RenderCount(), 2);
    t->fontSize = 30;
    Frame();
    EXPECT_EQ(t->RenderCount(), 3);
    o->transform.sizeDelta = {500, 100};  // wrap width changed
    Frame();
    EXPECT_EQ(t->RenderCount(), 4);
}

TEST_F(TextTest, BestFitShrinksALongTextIntoItsRectAndUpperCaseIsOnlyShown) {
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {300, 80});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("a rather long caption that cannot fit at full size");
    t->fontSize = 80;
    t->bestFit = true;
    t->minFontSize = 8;
    Frame();
    EXPECT_LT(t->ResolvedFontSize(), 80);
    EXPECT_GE(t->ResolvedFontSize(), 8);
    // At the chosen size it fits: the wrapped block is no taller than the rect.
    t->bestFit = false;
    t->fontSize = t->ResolvedFontSize();
    EXPECT_LE(t->PreferredSize(300).y, 80.5f);
    t->fontSize = t->ResolvedFontSize() + 4;
    EXPECT_GT(t->PreferredSize(300).y, 80.0f);

    t->SetText("Loading");
    t->upperCase = true;
    EXPECT_EQ(t->DisplayText(), "LOADING");
    EXPECT_EQ(t->GetText(), "Loading");
}

TEST_F(TextTest, WrappingBreaksAtTheWidthAndKeepsNewlines) {
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {2000, 100});
    auto* t = o->AddComponent<eng::Text>();
    t->fontSize = 40;
    t->SetText("one two three four five six");
    const eng::Vec2 oneLine = t->PreferredSize(2000);
    const eng::Vec2 narrow = t->PreferredSize(oneLine.x / 2);
    EXPECT_LE(narrow.x, oneLine.x / 2 + 0.5f);
    EXPECT_GT(narrow.y, oneLine.y * 1.5f);
    t->SetText("one\ntwo");
    EXPECT_GT(t->PreferredSize(2000).y, oneLine.y * 1.5f);
    t->wrap = false;
    t->SetText("one two three four five six");
    EXPECT_FLOAT_EQ(t->PreferredSize(10).y, oneLine.y);
}

}  // namespace

namespace {

TEST_F(TextTest, FontsComeFromTheDataFolderAndAnUnknownOneFallsBackWithOneLogLine) {
    coretest::LogCatcher log;
    auto& fonts = engine.GetService<eng::FontLibrary>();
    const std::string dataFonts = engine.GetService<eng::AssetStore>().DataRoot() + "/Fonts/";
    EXPECT_EQ(fonts.ResolvedPath(eng::FontLibrary::kDefaultFont), dataFonts + "Quicksand-Bold.ttf");
    EXPECT_NE(fonts.Get("NoSuchFont-Bold", 30), nullptr);
    EXPECT_NE(fonts.Get("NoSuchFont-Bold", 40), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has("'NoSuchFont-Bold' not in " + dataFonts.substr(0, dataFonts.size() - 1) +
                        "; using Quicksand-Bold"));
    // A text in that font still draws.
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {600, 100});
    auto* t = o->AddComponent<eng::Text>();
    t->font = "NoSuchFont-Bold";
    t->SetText("Still here");
    Frame();
    EXPECT_EQ(t->RenderCount(), 1);
    EXPECT_GT(t->PreferredSize(600).x, 50);
}

TEST_F(TextTest, ADataFolderWithoutFontsDrawsNoTextAndSaysSoOnce) {
    // No system folder is read: a phone has none, so the build must ship the fonts.
    pvtest::TestDataDir empty;
    engine.GetService<eng::AssetStore>().SetDataRoot(empty.Path());
    coretest::LogCatcher log;
    auto& fonts = engine.GetService<eng::FontLibrary>();
    EXPECT_EQ(fonts.ResolvedPath(eng::FontLibrary::kDefaultFont), "");
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {600, 100});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("Nothing to draw with");
    Frames(3);
    EXPECT_EQ(t->PreferredSize(600).x, 0);  // nothing to measure with, nothing drawn
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Has("no font can be opened for 'Quicksand-Bold' (not in " + empty.Path() +
                        "/Fonts); texts are not drawn"));

    // A file that is there but is no font takes the same way as a missing one.
    empty.Write("Fonts/Odd.ttf", "not a font");
    EXPECT_EQ(fonts.Get("Odd", 30), nullptr);
    EXPECT_TRUE(log.Has("'Odd' (cannot be read: " + empty.Path() + "/Fonts/Odd.ttf)"));
}

}  // namespace

namespace {

class TextFitTest : public pvtest::UiTest {};

// Best fit without wrapping: the single line shrinks until it fits the width (not only the
// height), and a line that cannot fit even at the smallest size stays at the smallest size.
TEST_F(TextFitTest, BestFitWithoutWrapShrinksTheLineToTheWidth) {
    MakeRenderer(1080, 1920);  // one device pixel a logical pixel: sizes compare exactly
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {300, 200});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("a caption far too wide for its box");
    t->fontSize = 80;
    t->wrap = false;
    t->bestFit = true;
    t->minFontSize = 8;
    Frame();
    const int fitted = t->ResolvedFontSize();
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, 8);
    t->bestFit = false;
    t->fontSize = fitted;
    EXPECT_LE(t->PreferredSize(300).x, 300.5f);
    t->fontSize = fitted + 1;
    EXPECT_GT(t->PreferredSize(300).x, 300.0f);

    t->bestFit = true;
    t->fontSize = 80;
    t->minFontSize = 30;  // cannot fit at 30: stays at the minimum
    Frame();
    EXPECT_EQ(t->ResolvedFontSize(), 30);
}

}  // namespace

namespace {

class TextRendererTest : public pvtest::UiTest {};

// A new renderer: the text's picture is freed with the old one and made again on the new one,
// which shows it (white glyphs on the black clear colour).
TEST_F(TextRendererTest, ANewRendererGetsTheTextPictureAgain) {
    eng::SceneObject* o = Box(Root(), "Label", {0, 0}, {800, 200});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("WWWWWW");
    t->fontSize = 120;
    draw().clearColor = eng::Color(0, 0, 0, 1);
    Frame();
    EXPECT_EQ(t->RenderCount(), 1);
    MakeRenderer(540, 960);  // same pixel scale: only the renderer changed
    eng::Pixels shot = draw().Capture();
    EXPECT_EQ(t->RenderCount(), 2);
    ASSERT_FALSE(shot.Empty());
    int bright = 0;
    for (size_t i = 0; i < shot.rgba.size(); i += 4) bright += shot.rgba[i] > 200;
    EXPECT_GT(bright, 500);  // glyph pixels drawn
}

}  // namespace
