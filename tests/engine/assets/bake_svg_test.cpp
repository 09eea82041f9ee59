// The art baker, run as the build runs it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/core/engine.h"
#include "engine/render/image_codec.h"

namespace {

// PV_TEST_BIN_DIR must be defined by the build as a string literal, since it is pasted straight
// into a std::string.
const std::string kTool = std::string(PV_TEST_BIN_DIR) + "/bake_svg";

// Arguments go through the shell unquoted, so the paths in them must hold no spaces or shell
// characters. The tool's own output is thrown away, and the exit code is the one result a test
// gets back.
int RunBaker(const std::string& args) {
    const std::string cmd = kTool + " " + args + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(cmd.c_str()));
}

// The rectangle fills the whole 40 x 20 view with solid red, so the first pixel is opaque red at
// whatever size it is baked, and the 2:1 shape shows whether a height was derived properly.
const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="40" height="20" fill="#ff0000"/></svg>)";

class BakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without this skip a missing tool would make the shell return a non-zero code, and the
        // test that expects failing bakes would pass for the wrong reason.
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "bake_svg not built: " << kTool;
    }
    pvtest::TestDataDir dir;
};

TEST_F(BakeTest, SizesComeFromTheSvgScaledByBakeJsonWithPerFileOverrides) {
    dir.Write("art/A/wide.svg", kDisc);
    dir.Write("art/A/B/twice.svg", kDisc);
    dir.Write("art/A/B/fixed.svg", kDisc);
    dir.Write("art/A/bake.json", R"({"scale": 0.5})");
    // The inner bake.json replaces the outer scale and does not multiply with it: twice.svg
    // becomes 80 x 40, where 0.5 times 2 would have left it at 40 x 20. For fixed.svg the width of
    // 10 wins over the scale, and the height follows from the shape, 20 * 10 / 40 = 5.
    dir.Write("art/A/B/bake.json", R"({"scale": 2, "files": {"fixed.svg": {"width": 10}}})");
    struct Case {
        const char* rel;
        int w, h;
    };
    for (const Case& c :
         {Case{"A/wide", 20, 10}, Case{"A/B/twice", 80, 40}, Case{"A/B/fixed", 10, 5}}) {
        SCOPED_TRACE(c.rel);
        // File() just joins names and nothing here creates data/, so the bake succeeds only if the
        // tool makes the output folders itself.
        const std::string out = dir.File(std::string("data/") + c.rel + ".png");
        ASSERT_EQ(RunBaker("--art-root " + dir.File("art") + " " +
                           dir.File(std::string("art/") + c.rel + ".svg") + " " + out),
                  0);
        eng::Pixels p;
        ASSERT_TRUE(eng::image::LoadFile(out, p));
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.rgba[0], 255);  // red, opaque
        EXPECT_EQ(p.rgba[3], 255);
    }
}

TEST_F(BakeTest, BordersAndPivotReachTheSpriteScaledWithThePicture) {
    dir.Write("art/UI/panel.svg", kDisc);
    dir.Write(
        "art/UI/bake.json",
        R"({"scale": 2, "files": {"panel.svg": {"border": [4, 2, 4, 3], "pivot": [0.5, 0]}}})");
    // The same command is run twice in this test, so the second bake writes over the output of the
    // first.
    const std::string bake = "--art-root " + dir.File("art") + " " + dir.File("art/UI/panel.svg") +
                             " " + dir.File("data/UI/panel.png");
    ASSERT_EQ(RunBaker(bake), 0);
    {
        // The engine lives in its own block so that it and its loaded sprite are gone before the
        // picture is baked again.
        eng::ManualClock clock;
        eng::Engine engine(&clock);
        auto& store = engine.GetService<eng::AssetStore>();
        // The store reads from the baker's output folder, which ties the two together: what one
        // writes beside the picture has to be what the other understands.
        store.SetDataRoot(dir.File("data"));
        const eng::Sprite* s = store.LoadSprite("UI/panel");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Width(), 80);
        // The border is given in SVG units and grows with the scale of 2, so 4, 2, 4, 3 arrives as
        // 8, 4, 8, 6. The pivot is a fraction of the picture and stays at 0.5, 0.
        EXPECT_EQ(s->border[0], 8);  // left, bottom, right, top, in texture pixels
        EXPECT_EQ(s->border[1], 4);
        EXPECT_EQ(s->border[2], 8);
        EXPECT_EQ(s->border[3], 6);
        EXPECT_EQ(s->pivot, eng::Vec2(0.5f, 0));
    }
    // The new settings drop the border and pivot. The rebake must then leave no .meta file by the
    // picture, or values from an earlier bake would stay in force.
    dir.Write("art/UI/bake.json", R"({"scale": 2})");
    ASSERT_EQ(RunBaker(bake), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/UI/panel.png.meta")));
}

TEST_F(BakeTest, BrokenOrUnsupportedPicturesFailTheBakeAndWriteNothing) {
    dir.Write(
        "art/text.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>Hi</text></svg>)");
    dir.Write("art/empty.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)");
    dir.Write("art/garbage.svg", "not an svg at all");
    dir.Write("art/badcfg/x.svg", kDisc);
    // The picture here is good and just the settings are wrong: a negative scale, and below it a
    // border with two numbers in place of four. Bad settings must fail the bake too, not fall back
    // to defaults.
    dir.Write("art/badcfg/bake.json", R"({"scale": -1})");
    dir.Write("art/badborder/x.svg", kDisc);
    dir.Write("art/badborder/bake.json", R"({"files": {"x.svg": {"border": [1, 2]}}})");
    // The last name has no source file at all, which covers a wrong path on the command line.
    for (const char* rel :
         {"text", "empty", "garbage", "badcfg/x", "badborder/x", "does_not_exist"}) {
        SCOPED_TRACE(rel);
        const std::string out = dir.File(std::string("data/") + rel + ".png");
        EXPECT_NE(RunBaker("--art-root " + dir.File("art") + " " +
                           dir.File(std::string("art/") + rel + ".svg") + " " + out),
                  0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(BakeTest, TheReportFailsWhenARequiredPictureIsMissing) {
    // One byte of text is enough for these files, as the check goes by whether a picture exists
    // and does not decode it. Names in the lists carry no extension, so both .png and .jpg satisfy
    // them, and comment lines and blank lines are skipped.
    dir.Write("data/Avatars/1.png", "x");
    dir.Write("data/Avatars/2.jpg", "x");
    dir.Write("ok.txt", "# avatars\nAvatars/1\n\nAvatars/2\n");
    dir.Write("missing.txt", "Avatars/1\nAvatars/3\n");
    const std::string report = dir.File("report.txt");
    EXPECT_EQ(RunBaker("--check " + dir.File("data") + " --report " + report + " --required " +
                       dir.File("ok.txt")),
              0);
    EXPECT_TRUE(std::filesystem::exists(report));
    // One list is fully met and the other lacks Avatars/3, so a single missing name fails the run.
    // The report from the passing run above is still on disk at this point, which means the
    // failing run has to delete it, not merely avoid writing it.
    EXPECT_NE(RunBaker("--check " + dir.File("data") + " --report " + report + " --required " +
                       dir.File("ok.txt") + " --required " + dir.File("missing.txt")),
              0);
    EXPECT_FALSE(std::filesystem::exists(report));  // so the build tries again
}

}  // namespace
