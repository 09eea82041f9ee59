/*
 * Checks how the asset store turns a path and an asset kind into a file, decodes and caches it,
 * and hands pictures over to a renderer as textures. The fixture tests write small files into a
 * folder of their own, make that folder the store's data root and then load by path. Work that
 * waits for a frame, such as async requests and textures for pictures decoded earlier, happens
 * when the engine ticks, so those tests advance a manual clock and look before and after. Failures
 * are checked through the returned null and the captured log. The last test uses the build's real
 * data folder instead.
 */
#include "engine/assets/asset_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/test_data_dir.h"
#include "engine/core/engine.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"

namespace {

using eng::AssetKind;
using pvtest::LogCatcher;
using pvtest::TestDataDir;

// Member order matters: the engine takes the clock's address and the store is a reference to a
// service inside the engine, so clock, engine and store must be declared in that order.
// Destruction runs the other way, which ends the engine while its clock and the data folder still
// exist.
class AssetStoreTest : public ::testing::Test {
  protected:
    AssetStoreTest() : engine(&clock), store(engine.GetService<eng::AssetStore>()) {
        store.SetDataRoot(dir.Path());
    }
    // One engine tick, 1/60 s later on the manual clock. No time passes otherwise, so a test
    // decides exactly when deferred work may run.
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    TestDataDir dir;
    eng::ManualClock clock;
    eng::Engine engine;
    eng::AssetStore& store;
};

// One row of the path table: the path as a caller writes it, the kind asked for, and the file it
// must lead to.
struct LookupCase {
    const char* path;
    AssetKind kind;
    const char* expect;  // file found, relative to the data root; "" for none
};

TEST_F(AssetStoreTest, ResolvesPathsWithAndWithoutExtensionsAndRefusesUnsafeOnes) {
    dir.WritePicture("Avatars/3.png", 2, 2, 255, 0, 0);
    dir.WritePicture("Thumbnails/08_Shirt_shirt5.jpg", 2, 2, 0, 255, 0, true);
    dir.WritePicture("TabIcons/02_Hair.png", 2, 2, 0, 0, 255);
    dir.WritePicture("Mixed/Case.png", 2, 2, 9, 9, 9);
    dir.Write("Texts/list.txt", "a\nb\n");
    dir.Write("RemoteConfig/RemoteConfigData.json", "{}");
    dir.Write("Texts/bare", "raw");
    dir.WriteWav("Sounds/Tap.wav", 0.1f);
    // The rows cover three outcomes: found, absent for that kind, and refused. "./Avatars//3" is
    // tidied to "Avatars/3" and "mixed/case" finds "Mixed/Case.png" despite its letters, but a
    // ".." is refused even in "Avatars/../Avatars/3", which would end inside the root again.
    const LookupCase cases[] = {
        {"Avatars/3", AssetKind::Sprite, "Avatars/3.png"},
        {"Avatars/3.png", AssetKind::Sprite, "Avatars/3.png"},
        {"Thumbnails/08_Shirt_shirt5", AssetKind::Sprite, "Thumbnails/08_Shirt_shirt5.jpg"},
        // named .png but shipped as .jpg: the stem is tried with the other picture extensions
        {"Thumbnails/08_Shirt_shirt5.png", AssetKind::Sprite, "Thumbnails/08_Shirt_shirt5.jpg"},
        {"TabIcons/02_Hair.png", AssetKind::Sprite, "TabIcons/02_Hair.png"},
        {"./Avatars//3", AssetKind::Sprite, "Avatars/3.png"},
        {"mixed/case", AssetKind::Sprite, "Mixed/Case.png"},
        {"Texts/list", AssetKind::Text, "Texts/list.txt"},
        {"RemoteConfig/RemoteConfigData", AssetKind::Text, "RemoteConfig/RemoteConfigData.json"},
        {"Texts/bare", AssetKind::Text, "Texts/bare"},
        {"Sounds/Tap", AssetKind::Audio, "Sounds/Tap.wav"},
        {"Avatars/9", AssetKind::Sprite, ""},
        {"Avatars/3", AssetKind::Audio, ""},  // a picture is not a sound
        {"Sounds/Tap", AssetKind::Sprite, ""},
        {"../Avatars/3", AssetKind::Sprite, ""},
        {"Avatars/../Avatars/3", AssetKind::Sprite, ""},
        {"/etc/passwd", AssetKind::Text, ""},
        {"Avatars\\3", AssetKind::Sprite, ""},
        {"", AssetKind::Sprite, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty expectation starts with the terminating zero, so want stays empty, which is
        // also what Resolve returns for a path it does not find or refuses.
        const std::string want = *c.expect ? dir.File(c.expect) : "";
        EXPECT_EQ(store.Resolve(c.path, c.kind), want);
    }
}

TEST_F(AssetStoreTest, DecodesPicturesByContentSoAJpegNamedPngLoads) {
    dir.WritePicture("Pics/photo.png", 8, 4, 200, 30, 40, /*jpeg=*/true);
    const eng::Sprite* s = store.LoadSprite("Pics/photo");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 8);
    EXPECT_EQ(s->Height(), 4);
    EXPECT_EQ(s->name, "Pics/photo");
    const eng::Pixels* px = store.PixelsOf(s);
    ASSERT_NE(px, nullptr);
    // JPEG is lossy, so the colours may be off by up to 12 steps (200 passes as 188 to 212). The
    // format has no alpha, so the decoded picture must be fully opaque.
    EXPECT_NEAR(px->rgba[0], 200, 12);
    EXPECT_NEAR(px->rgba[1], 30, 12);
    EXPECT_NEAR(px->rgba[2], 40, 12);
    EXPECT_EQ(px->rgba[3], 255);
}

TEST_F(AssetStoreTest, MissingOrBrokenPicturesLogAndReturnNothing) {
    dir.Write("Bad/broken.png", "this is not a picture");
    dir.Write("Bad/empty.png", "");
    // A picture format the store does not read, under a picture name: refused like a broken one
    dir.Write("Bad/huge.png", R"(<svg width="30000" height="30000"></svg>)");
    LogCatcher log;
    EXPECT_EQ(store.LoadSprite("Avatars/9"), nullptr);
    EXPECT_TRUE(log.Has("Avatars/9", "missing"));
    // The count after the first miss is the baseline: a second request may return null again but
    // must not add a line.
    const size_t lines = log.lines.size();
    EXPECT_EQ(store.LoadSprite("Avatars/9"), nullptr);  // asked again (every frame, say)
    EXPECT_EQ(log.lines.size(), lines);                 // said once
    EXPECT_EQ(store.LoadSprite("Bad/broken"), nullptr);
    EXPECT_TRUE(log.Has("Bad/broken", "cannot be decoded"));
    EXPECT_EQ(store.LoadSprite("Bad/empty"), nullptr);
    EXPECT_EQ(store.LoadSprite("Bad/huge"), nullptr);
    EXPECT_TRUE(log.Has("not a PNG or JPEG"));
    EXPECT_TRUE(log.Has("Bad/huge", "cannot be decoded"));
    EXPECT_EQ(store.LoadSprite("../../etc/hosts"), nullptr);
    EXPECT_TRUE(log.Has("../../etc/hosts", "refused"));
    // None of the failures above may leave an entry that counts as loaded.
    EXPECT_EQ(store.LoadedCount(), 0u);
}

TEST_F(AssetStoreTest, CachesUntilReleasedThenReadsTheFileAgain) {
    dir.WritePicture("Avatars/1.png", 4, 4, 1, 2, 3);
    const eng::Sprite* a = store.LoadSprite("Avatars/1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(store.LoadSprite("Avatars/1.png"), a);  // same file, same asset
    EXPECT_EQ(store.LoadedCount(), 1u);

    // The new width, 6 instead of 4, tells a cached answer from a fresh read of the same path.
    dir.WritePicture("Avatars/1.png", 6, 2, 1, 2, 3);
    EXPECT_EQ(store.LoadSprite("Avatars/1")->Width(), 4);  // still the cached one
    EXPECT_TRUE(store.Release("Avatars/1", AssetKind::Sprite));
    EXPECT_FALSE(store.IsLoaded("Avatars/1", AssetKind::Sprite));
    // A second release finds nothing to drop and says so with false.
    EXPECT_FALSE(store.Release("Avatars/1", AssetKind::Sprite));
    EXPECT_EQ(store.LoadSprite("Avatars/1")->Width(), 6);
}

TEST_F(AssetStoreTest, TextsDropTheByteOrderMarkAndBrokenJsonIsReported) {
    // The three escaped bytes are the UTF-8 byte order mark. A hex escape runs on over any hex
    // digits that follow; it ends here because "l" is not one.
    dir.Write("Outfits/defaultItems.txt", "\xEF\xBB\xBFline1\nline2");
    dir.Write("Config/good.json", R"({"a": [1, 2]})");
    dir.Write("Config/bad.json", R"({"a": [1, )");
    const std::string* t = store.LoadText("Outfits/defaultItems");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(*t, "line1\nline2");
    auto good = store.LoadJson("Config/good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["a"][1], 2);
    LogCatcher log;
    EXPECT_FALSE(store.LoadJson("Config/bad").has_value());
    EXPECT_TRUE(log.Has("Config/bad", "not valid JSON"));
}

TEST_F(AssetStoreTest, AsyncLoadsCompleteOnALaterFrameAndReportFailure) {
    dir.WritePicture("Avatars/5.png", 3, 3, 5, 5, 5);
    auto ok = store.LoadAsync(AssetKind::Sprite, "Avatars/5");
    auto missing = store.LoadAsync(AssetKind::Sprite, "Avatars/6");
    int calls = 0;
    const eng::Sprite* fromCallback = nullptr;
    // The returned handle is not kept, yet the callback must still run; a request without a
    // callback is cancelled when its handle goes.
    store.LoadAsync(AssetKind::Sprite, "Avatars/5", [&](eng::AssetRequest& r) {
        ++calls;
        fromCallback = r.sprite;
    });
    EXPECT_FALSE(ok->IsDone());
    EXPECT_FALSE(store.IsLoaded("Avatars/5", AssetKind::Sprite));  // nothing read yet
    EXPECT_EQ(calls, 0);

    // Installed before the tick, because the missing file is only noticed, and logged, when the
    // requests are carried out.
    LogCatcher log;
    Frame();
    EXPECT_TRUE(ok->Succeeded());
    ASSERT_NE(ok->sprite, nullptr);
    EXPECT_EQ(ok->sprite->Width(), 3);
    EXPECT_TRUE(missing->Failed());
    EXPECT_EQ(missing->sprite, nullptr);
    EXPECT_NE(missing->error.find("Avatars/6"), std::string::npos);
    EXPECT_TRUE(log.Has("Avatars/6", "missing"));
    EXPECT_EQ(calls, 1);
    // Two requests for one path end in the same cached sprite.
    EXPECT_EQ(fromCallback, ok->sprite);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.PendingRequests(), 0u);
}

TEST_F(AssetStoreTest, ARequestDroppedBeforeItsFrameIsCancelled) {
    dir.WritePicture("Avatars/2.png", 3, 3, 5, 5, 5);
    auto r = store.LoadAsync(AssetKind::Sprite, "Avatars/2");
    EXPECT_EQ(store.PendingRequests(), 1u);
    // Letting go of the only handle takes the request off the pending count at once, without a
    // tick.
    r.reset();
    EXPECT_EQ(store.PendingRequests(), 0u);
    Frame();
    EXPECT_FALSE(store.IsLoaded("Avatars/2", AssetKind::Sprite));
}

TEST_F(AssetStoreTest, TexturesAreMadeOnceARendererExistsAndDroppedOnRequest) {
    dir.WritePicture("Avatars/4.png", 5, 7, 10, 20, 30);
    const eng::Sprite* early = store.LoadSprite("Avatars/4");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->texture, nullptr);  // decoded without a renderer

    auto& draw = engine.GetService<eng::DrawSystem>();
    draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(64, 64));
    ASSERT_NE(draw.GetRenderer(), nullptr);
    // This tick gives the sprite loaded before the renderer existed its texture; the sprite object
    // stays the same.
    Frame();
    ASSERT_NE(early->texture, nullptr);
    EXPECT_EQ(early->texture->width, 5);
    EXPECT_EQ(early->texture->height, 7);
    EXPECT_EQ(store.PixelsOf(early), nullptr);  // the texture holds the pixels now

    dir.WritePicture("Avatars/7.png", 2, 2, 0, 0, 0);
    const eng::Sprite* late = store.LoadSprite("Avatars/7");
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late->texture, nullptr);  // at once

    store.DropTextures();
    EXPECT_EQ(early->texture, nullptr);
    // The decoded pixels were given up when the texture was made, so the store has to go back to
    // the picture file.
    EXPECT_EQ(store.TextureFor(early, *draw.GetRenderer())->width, 5);  // decoded again

    // A new renderer replaces the old one (whose textures died with it): new textures follow.
    draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(32, 32));
    Frame();
    ASSERT_NE(early->texture, nullptr);
    ASSERT_NE(late->texture, nullptr);
    EXPECT_EQ(store.TextureFor(late, *draw.GetRenderer()), late->texture);
}

// Replacing the renderer drops the store's textures while the old renderer still lives (no
// sprite points at a dead texture, even before the next frame), and the next draw makes them
// on the new renderer, which draws them right.
TEST_F(AssetStoreTest, ReplacingTheRendererDropsTexturesAtOnceAndRemakesThemOnTheNewOne) {
    dir.WritePicture("Avatars/5.png", 4, 4, 200, 40, 60);
    auto& draw = engine.GetService<eng::DrawSystem>();
    draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(64, 64));
    draw.SetLogicalSize({64, 64});
    const eng::Sprite* s = store.LoadSprite("Avatars/5");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->texture, nullptr);

    draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(64, 64));
    EXPECT_EQ(s->texture, nullptr);  // dropped with the old renderer, not left dangling
    // Fetched again after the swap, since a reference to the earlier renderer would no longer be
    // valid. No frame runs in between, so TextureFor itself must make the new texture.
    eng::Renderer& r = *draw.GetRenderer();
    eng::Texture* t = store.TextureFor(s, r);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->texture, t);
    r.Clear(eng::Color(0, 0, 0, 1));
    eng::Quad q;
    q.texture = t;
    q.source = {0, 0, 4, 4};
    // Spans -32 to 32 on both axes, which stretches the 4 x 4 picture 16 times to fill the 64 x 64
    // view.
    q.local = {-32, -32, 64, 64};
    r.DrawQuad(q);
    eng::Pixels px = r.ReadPixels();
    ASSERT_FALSE(px.Empty());
    // Byte offset of the middle pixel at four bytes a pixel: for 64 x 64 it is (32 * 64 + 32) * 4
    // = 8320.
    const size_t mid = (static_cast<size_t>(px.height / 2) * px.width + px.width / 2) * 4;
    EXPECT_EQ(px.rgba[mid], 200);
    EXPECT_EQ(px.rgba[mid + 1], 40);
    EXPECT_EQ(px.rgba[mid + 2], 60);
}

TEST(AssetStoreDefaults, TheBuildsDataFolderHoldsTheBakedProofPictures) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto& store = engine.GetService<eng::AssetStore>();
    // The environment variable can point the store at another folder, so the built-in default is
    // compared only when it is unset. The pictures below must be there in both cases.
    if (!std::getenv("PELLAVINE_ASSETS_DIR")) {
        EXPECT_EQ(store.DataRoot(), PV_DEFAULT_DATA_DIR);
    }
    const eng::Sprite* button = store.LoadSprite("UI/round_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Width(), 128);
    const eng::Sprite* sparkle = store.LoadSprite("UI/sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->Width(), 48);  // sized by UI/bake.json
}

}  // namespace
