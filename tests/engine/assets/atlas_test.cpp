// The doll's pictures in an atlas pack: nothing decoded until a doll draws it, only the worn
// pictures decoded, onto one live page, taken off when nothing drew them, a trimmed region drawn
// as its picture alone, a bad pack or entry refused.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/core/engine.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"

namespace {

using pvtest::LogCatcher;
using pvtest::TestDataDir;

// One bone, two slots: BODY shows "Rig/body" in the setup pose, the "hat" skin puts "Rig/hat"
// on HAT. One skeleton unit is one picture pixel.
constexpr const char* kRig = R"({
  "pixelsPerUnit": 1,
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "BODY", "bone": "root", "attachment": "BODY" },
             { "name": "HAT", "bone": "root", "attachment": "HAT" } ],
  "skins": [ { "name": "default", "attachments": { "BODY": { "BODY": { "path": "Rig/body" } } } },
             { "name": "hat", "attachments": { "HAT": { "HAT": { "path": "Rig/hat", "y": 4 } } } } ]
})";

// A 16 x 16 picture, transparent but for a 6 x 5 block at (5, 4) whose pixels all differ.
eng::Pixels Patterned() {
    eng::Pixels p{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0)};
    for (int y = 4; y < 9; ++y) {
        for (int x = 5; x < 11; ++x) {
            uint8_t* px = &p.rgba[(y * 16 + x) * 4];
            px[0] = static_cast<uint8_t>(40 * x);
            px[1] = static_cast<uint8_t>(50 * y);
            px[2] = static_cast<uint8_t>(255 - 20 * x);
            px[3] = static_cast<uint8_t>(y == 4 ? 128 : 255);
        }
    }
    return p;
}

class AtlasTest : public ::testing::Test {
  protected:
    AtlasTest() : engine(&clock), store(engine.GetService<eng::AssetStore>()) {
        store.SetDataRoot(dir.Path());
        auto& draw = engine.GetService<eng::DrawSystem>();
        draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(64, 64));
        renderer = draw.GetRenderer();
        renderer->SetLogicalSize({64, 64});
    }
    static std::string Png(const eng::Pixels& p) {
        auto bytes = eng::image::EncodePNG(p);
        return std::string(bytes.begin(), bytes.end());
    }
    void WritePng(const std::string& rel, const eng::Pixels& p) { dir.Write(rel, Png(p)); }
    // The pack holds the body's trimmed block with its transparent ring, then the hat (4 x 4
    // red, untrimmed, its edges repeated into its ring).
    void WriteAtlas() {
        const eng::Pixels body = Patterned();
        // Trimmed to the block plus one transparent pixel: (4, 3) to (12, 10), 8 x 7, and a ring.
        eng::Pixels kept{10, 9, std::vector<uint8_t>(10 * 9 * 4, 0)};
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 10; ++x) {
                const uint8_t* src = &body.rgba[((y + 2) * 16 + (x + 3)) * 4];
                std::copy(src, src + 4, &kept.rgba[(y * 10 + x) * 4]);
            }
        }
        eng::Pixels hat{6, 6, std::vector<uint8_t>(6 * 6 * 4, 0)};
        for (size_t i = 0; i < hat.rgba.size(); i += 4) hat.rgba[i] = hat.rgba[i + 3] = 255;
        const std::string bodyPng = Png(kept), hatPng = Png(hat);
        dir.Write("doll/atlas.pack", bodyPng + hatPng);
        WritePng("Rig/body.png", body);  // the same picture alone, for comparing
        nlohmann::json d;
        d["pack"] = {{"file", "doll/atlas.pack"}, {"bytes", bodyPng.size() + hatPng.size()}};
        d["regions"]["Rig/body"] = {{"at", 0},      {"bytes", bodyPng.size()},
                                    {"w", 8},       {"h", 7},
                                    {"offsetX", 4}, {"offsetY", 3},
                                    {"width", 16},  {"height", 16}};
        d["regions"]["Rig/hat"] = {
            {"at", bodyPng.size()}, {"bytes", hatPng.size()}, {"w", 4},     {"h", 4},
            {"offsetX", 0},         {"offsetY", 0},           {"width", 4}, {"height", 4}};
        dir.Write("doll/atlas.json", d.dump());
    }
    void LoadRig() {
        rig = eng::SkeletonData::LoadText(
            kRig, [this](const std::string& p) { return store.LoadSprite(p); }, "test rig");
        ASSERT_TRUE(rig);
        doll.SetData(rig.get());
    }
    void Wear(bool hat) {
        eng::Skeleton& sk = doll.GetSkeleton();
        sk.SetSkin(hat ? rig->FindSkin("hat") : rig->DefaultSkin());
        sk.SetSlotsToSetupPose();
        doll.Refresh();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    // The doll drawn 2 px per picture pixel, centred (or as `m` says).
    eng::Pixels Draw(const eng::Mat2D& m = eng::Mat2D::ScaleBy({2, 2})) {
        renderer->Clear(eng::Color::Black());
        doll.DrawWith(*renderer, m);
        return renderer->ReadPixels();
    }
    const eng::Sprite* Region(const char* name) {
        return rig->FindSkin(name == std::string("Rig/hat") ? "hat" : "default")
            ->GetAttachment(rig->FindSlotIndex(name == std::string("Rig/hat") ? "HAT" : "BODY"),
                            name == std::string("Rig/hat") ? "HAT" : "BODY")
            ->sprite;
    }

    TestDataDir dir;
    eng::ManualClock clock;
    eng::Engine engine;
    eng::AssetStore& store;
    eng::Renderer* renderer = nullptr;
    std::unique_ptr<eng::SkeletonData> rig;
    eng::SkeletonAnimation doll;
};

TEST_F(AtlasTest, APictureIsNotDecodedUntilWornAndItsCpuCopyGoesOnceItIsATexture) {
    WriteAtlas();
    ASSERT_TRUE(store.AddAtlas("doll/atlas"));
    LoadRig();
    const eng::Sprite* body = Region("Rig/body");
    const eng::Sprite* hat = Region("Rig/hat");
    ASSERT_TRUE(body && hat);
    // Resolved at load with their whole size, nothing decoded.
    EXPECT_EQ(body->Width(), 16);
    EXPECT_EQ(body->Height(), 16);
    EXPECT_EQ(store.Memory().decodes, 0u);
    EXPECT_FALSE(store.IsResident(body));

    Draw();
    EXPECT_TRUE(store.IsResident(body));
    EXPECT_FALSE(store.IsResident(hat)) << "the hat is not worn";
    EXPECT_EQ(store.Memory().decodes, 1u);

    Wear(true);
    Draw();
    EXPECT_TRUE(store.IsResident(hat));
    const eng::AssetStore::PictureMemory m = store.Memory();
    EXPECT_EQ(m.decodes, 2u);
    EXPECT_EQ(m.cpuBytes, 0u) << "no decoded pixels kept once the textures exist";
    EXPECT_EQ(m.textures, 1u) << "the doll draws from one live page";
    EXPECT_EQ(body->texture, hat->texture);
    EXPECT_EQ(store.LivePages(), 1u);
}

TEST_F(AtlasTest, ReleaseFreesPagesNothingDrewAndADrawBringsThemBack) {
    WriteAtlas();
    ASSERT_TRUE(store.AddAtlas("doll/atlas"));
    LoadRig();
    Wear(true);
    Draw();
    const eng::Sprite* body = Region("Rig/body");
    const eng::Sprite* hat = Region("Rig/hat");
    EXPECT_EQ(store.ReleaseUnusedPictures(), 0) << "both were drawn this frame";

    Wear(false);  // the hat comes off; the body is drawn on every frame
    for (int i = 0; i < 3; ++i) {
        Frame();
        Draw();
    }
    EXPECT_EQ(store.ReleaseUnusedPictures(), 1);
    EXPECT_TRUE(store.IsResident(body));
    EXPECT_FALSE(store.IsResident(hat));
    EXPECT_EQ(hat->texture, nullptr);

    // A prefetched page is decoded at the next frame's start and kept until it is drawn.
    store.Prefetch(hat);
    EXPECT_EQ(store.ReleaseUnusedPictures(), 0);
    Frame();
    EXPECT_TRUE(store.IsResident(hat));
    EXPECT_EQ(store.Memory().decodes, 3u);
    Wear(true);
    eng::Pixels shot = Draw();
    const uint8_t* px = &shot.rgba[(static_cast<size_t>(32 - 8 - 2) * 64 + 32) * 4];
    EXPECT_EQ(px[0], 255) << "the hat is drawn again";
}

TEST_F(AtlasTest, ATrimmedRegionDrawsExactlyAsItsPictureAloneAtAnyScaleAndTurn) {
    WriteAtlas();
    const eng::Mat2D placements[] = {
        eng::Mat2D::ScaleBy({2, 2}),
        eng::Mat2D::ScaleBy({1.37f, 1.37f}),
        eng::Mat2D::Translate({0.3f, -0.45f}) * eng::Mat2D::ScaleBy({-2.6f, 2.6f}),
        eng::Mat2D::Rotate(23) * eng::Mat2D::ScaleBy({1.9f, 1.9f}),
    };
    LoadRig();  // no atlas: the single picture
    Wear(false);
    std::vector<eng::Pixels> alone;
    for (const auto& m : placements) alone.push_back(Draw(m));
    ASSERT_TRUE(store.AddAtlas("doll/atlas"));
    LoadRig();
    Wear(false);
    for (size_t k = 0; k < std::size(placements); ++k) {
        SCOPED_TRACE(k);
        const eng::Pixels atlas = Draw(placements[k]);
        ASSERT_TRUE(store.IsResident(Region("Rig/body"))) << "drawn from the live page";
        ASSERT_EQ(alone[k].rgba.size(), atlas.rgba.size());
        int differ = 0, drawn = 0;
        for (size_t i = 0; i < atlas.rgba.size(); i += 4) {
            const uint8_t* a = &alone[k].rgba[i];
            const uint8_t* b = &atlas.rgba[i];
            differ += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            drawn += a[0] != 0 || a[1] != 0 || a[2] != 0;
        }
        EXPECT_GT(drawn, 40);
        EXPECT_EQ(differ, 0) << "no blue from around the region, no shifted pixels";
    }
}

// What a pack entry holds, found when it is first drawn: that entry draws nothing, said once; the
// pack's other pictures draw.
struct BadEntry {
    const char* what;
    std::string bytes;  // the hat's entry
    const char* logged;
};

TEST_F(AtlasTest, ACorruptEntryIsRefusedWithOneLogLineAndOnlyItsPictureIsMissing) {
    eng::Pixels hat{6, 6, std::vector<uint8_t>(6 * 6 * 4, 255)};
    const std::string good = Png(hat);
    const std::string wrongSize = Png(eng::Pixels{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)});
    const BadEntry cases[] = {
        {"not a picture", std::string(good.size(), 'x'), "is not a picture"},
        {"cut short", good.substr(0, good.size() / 2), "cannot be decoded"},
        {"another size than described", wrongSize, "is 8x8, not the 6x6"},
    };
    int n = 0;
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "doll/bad" + std::to_string(++n);
        const std::string body = Png(eng::Pixels{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)});
        dir.Write(name + ".pack", body + c.bytes);
        nlohmann::json desc;
        desc["pack"] = {{"file", name + ".pack"}, {"bytes", body.size() + c.bytes.size()}};
        desc["regions"][name + "/body"] = {{"at", 0},    {"bytes", body.size()}, {"w", 2},
                                           {"h", 2},     {"offsetX", 0},         {"offsetY", 0},
                                           {"width", 2}, {"height", 2}};
        desc["regions"][name + "/hat"] = {{"at", body.size()},
                                          {"bytes", c.bytes.size()},
                                          {"w", 4},
                                          {"h", 4},
                                          {"offsetX", 0},
                                          {"offsetY", 0},
                                          {"width", 4},
                                          {"height", 4}};
        dir.Write(name + ".json", desc.dump());
        LogCatcher log;
        ASSERT_TRUE(store.AddAtlas(name));
        const eng::Sprite* hat = store.LoadSprite(name + "/hat");
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(store.DrawnTexture(hat, *renderer), nullptr);
        EXPECT_TRUE(log.Has(name + "/hat", c.logged)) << (log.lines.empty() ? "" : log.lines[0]);
        const size_t lines = log.lines.size();
        EXPECT_EQ(store.DrawnTexture(hat, *renderer), nullptr);
        EXPECT_EQ(log.lines.size(), lines) << "one report, not one a frame";
        EXPECT_NE(store.DrawnTexture(store.LoadSprite(name + "/body"), *renderer), nullptr)
            << "the pack's other pictures still draw";
        EXPECT_EQ(log.lines.size(), lines);
    }
}

// What the description and the pack say of each other, checked when the atlas is added, before
// anything is read: one line, and the pictures concerned draw nothing.
struct BadPack {
    const char* what;
    std::function<void(nlohmann::json&)> change;  // of the description of a good pack
    const char* logged;
    bool bodyDraws;  // the pack's other picture
};

TEST_F(AtlasTest, APackOrEntryOutOfBoundsIsRefusedWhenAddedAndItsPicturesAreMissing) {
    WriteAtlas();
    const nlohmann::json good = nlohmann::json::parse(*store.LoadText("doll/atlas.json"));
    const BadPack cases[] = {
        {"pack missing", [](nlohmann::json& d) { d["pack"]["file"] = "doll/none.pack"; },
         "is missing", false},
        {"pack of another size",
         [](nlohmann::json& d) { d["pack"]["bytes"] = d["pack"]["bytes"].get<int>() + 1; },
         "its atlas says", false},
        {"entry past the pack's end",
         [](nlohmann::json& d) {
             d["regions"]["Rig/hat"]["bytes"] = d["pack"]["bytes"].get<int>();
         },
         "out of the pack", true},
        {"picture larger than a live page",
         [](nlohmann::json& d) { d["regions"]["Rig/hat"]["width"] = 4096; }, "larger than a live",
         true},
    };
    int n = 0;
    for (const BadPack& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json changed = good;
        c.change(changed);
        // Each case its own picture names, so no earlier case's sprite answers for them.
        const std::string name = "doll/bounds" + std::to_string(++n);
        nlohmann::json desc = changed;
        desc["regions"] = nlohmann::json::object();
        for (const auto& [k, v] : changed["regions"].items()) desc["regions"][name + "/" + k] = v;
        dir.Write(name + ".json", desc.dump());
        LogCatcher log;
        EXPECT_TRUE(store.AddAtlas(name));
        EXPECT_TRUE(log.Has(c.logged)) << (log.lines.empty() ? "" : log.lines[0]);
        const size_t lines = log.lines.size();
        const size_t decodes = store.Memory().decodes;
        const eng::Sprite* hat = store.LoadSprite(name + "/Rig/hat");
        EXPECT_EQ(hat ? store.DrawnTexture(hat, *renderer) : nullptr, nullptr);
        EXPECT_EQ(store.Memory().decodes, decodes) << "nothing out of bounds is read";
        if (hat) {
            EXPECT_EQ(log.lines.size(), lines) << "said once, when added";
        }
        const eng::Sprite* body = store.LoadSprite(name + "/Rig/body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(store.DrawnTexture(body, *renderer) != nullptr, c.bodyDraws);
        // Dropping the textures (a renderer change) tries refused pictures again; a pack that
        // is not there stays refused.
        store.DropTextures();
        EXPECT_EQ(store.DrawnTexture(body, *renderer) != nullptr, c.bodyDraws);
    }
}

TEST_F(AtlasTest, ABrokenDescriptionIsRefusedAndThePicturesLoadAlone) {
    WriteAtlas();
    dir.Write("doll/broken.json", R"({"pack": {"file": "doll/atlas.pack"}, "regions": {}})");
    LogCatcher log;
    EXPECT_FALSE(store.AddAtlas("doll/broken"));
    EXPECT_FALSE(store.AddAtlas("doll/none"));
    EXPECT_TRUE(log.Has("doll/broken", "load alone"));
    EXPECT_TRUE(log.Has("doll/none", "missing"));
    LoadRig();
    const eng::Sprite* body = Region("Rig/body");
    ASSERT_NE(body, nullptr);
    Draw();
    EXPECT_FALSE(store.IsResident(body));
    EXPECT_NE(body->texture, nullptr) << "the single picture";
    EXPECT_EQ(store.LivePages(), 0u);
}

// Pictures of 1000 px a side (a few trimmed pixels each): four cells fill a live page. An outfit
// that changes at once takes its new pictures off the pages where the old ones were; while all
// that is worn fits on one page with room to spare, it stays one page, packed again, and only
// what does not fit gets a second.
TEST_F(AtlasTest, AnOutfitChangedAtOnceEndsOnOneLivePageWhenItFits) {
    const eng::Pixels dot{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
    const std::string png = Png(dot);
    nlohmann::json d;
    std::string pack;
    const char* names[] = {"a1", "a2", "a3", "b1", "b2", "c1", "c2", "c3"};
    for (const char* n : names) {
        d["regions"][std::string("Big/") + n] = {
            {"at", pack.size()}, {"bytes", png.size()}, {"w", 2},        {"h", 2},
            {"offsetX", 0},      {"offsetY", 0},        {"width", 1000}, {"height", 1000}};
        pack += png;
    }
    dir.Write("doll/big.pack", pack);
    d["pack"] = {{"file", "doll/big.pack"}, {"bytes", pack.size()}};
    dir.Write("doll/big.json", d.dump());
    ASSERT_TRUE(store.AddAtlas("doll/big"));
    auto wear = [&](std::initializer_list<const char*> outfit) {
        Frame();
        for (const char* n : outfit) store.Want(store.LoadSprite(std::string("Big/") + n));
        store.RealizeWanted(*renderer);
        for (const char* n : outfit) {
            EXPECT_TRUE(store.IsResident(store.LoadSprite(std::string("Big/") + n))) << n;
        }
    };
    wear({"a1", "a2", "a3"});
    ASSERT_EQ(store.LivePages(), 1u);
    const size_t decodes = store.Memory().decodes;
    // a1 stays on; b1 finds the page's last cell, b2 no room: a2 and a3 come off and the three
    // worn pictures (three quarters of a page) are packed onto one page again.
    wear({"a1", "b1", "b2"});
    EXPECT_EQ(store.LivePages(), 1u) << "not the old page and a second one";
    EXPECT_EQ(store.Memory().textures, 1u);
    EXPECT_GE(store.Memory().decodes, decodes + 2);
    // Five pictures do not fit on one page of four: a second page, as before.
    wear({"a1", "b1", "b2", "c1", "c2"});
    EXPECT_EQ(store.LivePages(), 2u);
}

}  // namespace
