// Images drawn offscreen: 9-slice borders keep their size, preserve-aspect fits inside the rect,
// filled images show a part, a plain image is its colour with alpha.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace {

using eng::Color;
using eng::SceneObject;

class ImageTest : public pvtest::UiTest {
  protected:
    void SetUp() override { MakeRenderer(1080, 1920); }  // one device pixel per logical pixel
    // A 30 x 30 sprite: red 10 px border ring, green middle.
    void MakeSprite() {
        eng::Pixels p;
        p.width = p.height = 30;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
                p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(border ? 255 : 0),
                                             static_cast<uint8_t>(border ? 0 : 255), 0, 255});
            }
        }
        tex = renderer->CreateTexture(p);
        sprite.texture = tex.get();
        sprite.region = {0, 0, 30, 30};
        for (float& b : sprite.border) b = 10;
    }
    // Colour at a logical point (y up, origin at the centre).
    Color At(const eng::Pixels& p, float x, float y) {
        const int px = static_cast<int>(x + 540), py = static_cast<int>(960 - y);
        const uint8_t* c = &p.rgba[(static_cast<size_t>(py) * p.width + px) * 4];
        return Color::FromBytes(c[0], c[1], c[2]);
    }
    std::unique_ptr<eng::Texture> tex;
    eng::Sprite sprite;
};

TEST_F(ImageTest, SlicedBordersKeepTheirSizeAndTheMiddleStretches) {
    MakeSprite();
    draw().clearColor = Color::Black();
    SceneObject* o = Box(Root(), "Panel", {0, 0}, {300, 200});  // x -150..150, y -100..100
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(sprite);
    img->type = eng::Image::Type::Sliced;
    eng::Pixels p = draw().Capture();
    EXPECT_EQ(At(p, -145, 0), Color(1, 0, 0));  // left border, 10 px wide
    EXPECT_EQ(At(p, -135, 0), Color(0, 1, 0));  // middle right after it
    EXPECT_EQ(At(p, 0, 95), Color(1, 0, 0));    // top border
    EXPECT_EQ(At(p, 0, 85), Color(0, 1, 0));
    EXPECT_EQ(At(p, 145, -95), Color(1, 0, 0));  // corner
    EXPECT_EQ(At(p, 160, 0), Color(0, 0, 0));    // outside

    // Simple: the whole sprite stretched, borders grow with it (10 of 30 px = a third).
    img->type = eng::Image::Type::Simple;
    p = draw().Capture();
    EXPECT_EQ(At(p, -60, 0), Color(1, 0, 0));
    EXPECT_EQ(At(p, -40, 0), Color(0, 1, 0));
}

TEST_F(ImageTest, PreserveAspectFilledAndPlainColour) {
    MakeSprite();
    draw().clearColor = Color::Black();
    SceneObject* o = Box(Root(), "Pic", {0, 0}, {400, 100});
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(sprite);
    img->preserveAspect = true;  // a 100 x 100 square in the middle
    eng::Pixels p = draw().Capture();
    EXPECT_EQ(At(p, 0, 0), Color(0, 1, 0));
    EXPECT_EQ(At(p, -45, 0), Color(1, 0, 0));
    EXPECT_EQ(At(p, -60, 0), Color(0, 0, 0));

    img->preserveAspect = false;
    img->type = eng::Image::Type::Filled;
    img->fillAmount = 0.25f;  // the left quarter: x -200..-100
    p = draw().Capture();
    EXPECT_EQ(At(p, -190, 0), Color(1, 0, 0));
    EXPECT_EQ(At(p, -90, 0), Color(0, 0, 0));

    img->SetSprite(nullptr);
    img->type = eng::Image::Type::Simple;
    img->color = Color(0, 0, 1, 0.5f);
    p = draw().Capture();
    EXPECT_EQ(At(p, 150, 0), Color::FromBytes(0, 0, 128));
}

// The game's pictures are decoded when first drawn: the size is known at load, the image keeps
// the picture and asks for its texture when it draws; a picture that cannot be decoded then is
// reported once and draws nothing, where a missing one gets the fallback colour at build time.
TEST_F(ImageTest, APictureDecodedOnDrawHasItsSizeAtLoadAndIsReadWhenFirstDrawn) {
    pvtest::TestDataDir dir;
    dir.WritePicture("UI/panel.png", 30, 20, 255, 0, 0);
    const std::string png = [&] {
        dir.WritePicture("UI/whole.png", 30, 20, 0, 255, 0);
        std::ifstream in(dir.File("UI/whole.png"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    dir.Write("UI/broken.png", png.substr(0, 60));  // the header, then nothing
    auto& store = engine.GetService<eng::AssetStore>();
    store.SetDataRoot(dir.Path());
    store.SetDecodeOnDraw(true);
    draw().clearColor = Color::Black();

    const eng::Sprite* s = store.LoadSprite("UI/panel");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 30);
    EXPECT_EQ(s->Height(), 20);
    EXPECT_EQ(s->texture, nullptr);
    EXPECT_EQ(store.Memory().decodes, 0u);
    auto* img = Box(Root(), "Panel", {-100, 0}, {60, 40})->AddComponent<eng::Image>();
    img->SetSprite(s);
    EXPECT_TRUE(img->HasSprite());
    EXPECT_EQ(img->GetSprite(), s);
    EXPECT_EQ(store.Memory().decodes, 0u) << "not drawn yet";

    const eng::Sprite* broken = store.LoadSprite("UI/broken");
    ASSERT_NE(broken, nullptr) << "its header is whole";
    auto* bad = Box(Root(), "Bad", {100, 0}, {60, 40})->AddComponent<eng::Image>();
    bad->SetSprite(broken);
    pvtest::LogCatcher log;
    eng::Pixels p = draw().Capture();
    EXPECT_EQ(At(p, -100, 0), Color(1, 0, 0));
    EXPECT_EQ(At(p, 100, 0), Color(0, 0, 0)) << "nothing drawn for the broken one";
    EXPECT_EQ(store.Memory().decodes, 1u);
    EXPECT_EQ(store.Memory().cpuBytes, 0u) << "the texture holds the pixels";
    p = draw().Capture();
    EXPECT_EQ(At(p, -100, 0), Color(1, 0, 0));
    int reports = 0;
    for (const auto& l : log.lines) reports += l.find("UI/broken") != std::string::npos;
    EXPECT_EQ(reports, 1) << "one line, not one a frame";

    // Not drawn for a while: the release-memory call frees its texture; a draw brings it back.
    img->Owner()->SetActive(false);
    Frames(3);
    EXPECT_GE(store.ReleaseUnusedPictures(), 1);
    EXPECT_EQ(s->texture, nullptr);
    img->Owner()->SetActive(true);
    p = draw().Capture();
    EXPECT_EQ(At(p, -100, 0), Color(1, 0, 0));
    EXPECT_EQ(store.Memory().decodes, 2u);
}

// A picture drawn once into another (the stage's still layers) is let go at once: its texture
// goes now and a later draw reads it again; a picture decoded at load, or not the store's, is
// left as it is.
TEST_F(ImageTest, APictureLetGoAtOnceIsFreedNowAndReadAgainWhenDrawnAgain) {
    pvtest::TestDataDir dir;
    dir.WritePicture("UI/panel.png", 30, 20, 255, 0, 0);
    dir.WritePicture("UI/kept.png", 30, 20, 0, 0, 255);
    auto& store = engine.GetService<eng::AssetStore>();
    store.SetDataRoot(dir.Path());
    const eng::Sprite* kept = store.LoadSprite("UI/kept");  // decoded at load
    store.SetDecodeOnDraw(true);
    const eng::Sprite* s = store.LoadSprite("UI/panel");
    ASSERT_TRUE(s && kept);
    auto* img = Box(Root(), "Panel", {-100, 0}, {60, 40})->AddComponent<eng::Image>();
    img->SetSprite(s);
    Box(Root(), "Kept", {100, 0}, {60, 40})->AddComponent<eng::Image>()->SetSprite(kept);
    draw().Capture();
    ASSERT_NE(s->texture, nullptr);
    const size_t decodes = store.Memory().decodes, textures = store.Memory().textures;

    EXPECT_TRUE(store.ReleasePicture(s));
    EXPECT_EQ(s->texture, nullptr);
    EXPECT_EQ(store.Memory().textures, textures - 1);
    EXPECT_FALSE(store.ReleasePicture(s)) << "nothing left to free";
    EXPECT_FALSE(store.ReleasePicture(kept));
    EXPECT_NE(kept->texture, nullptr);
    EXPECT_FALSE(store.ReleasePicture(&sprite)) << "not one of the store's";
    EXPECT_FALSE(store.ReleasePicture(nullptr));

    const eng::Pixels p = draw().Capture();
    EXPECT_EQ(At(p, -100, 0), Color(1, 0, 0));
    EXPECT_EQ(At(p, 100, 0), Color(0, 0, 1));
    EXPECT_EQ(store.Memory().decodes, decodes + 1) << "read again for the draw, and only it";
}

}  // namespace
