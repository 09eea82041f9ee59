// Thumbnails and avatars drawn from the doll rig at build time (tools/rig_thumbs), and the bake
// report's check that a thumbnail fills its cell (bake_svg --min-cover), run as the build runs
// them on a small rig of their own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/test_data_dir.h"
#include "engine/render/image_codec.h"

namespace {

const std::string kTool = std::string(PV_TEST_BIN_DIR) + "/rig_thumbs";
const std::string kBaker = std::string(PV_TEST_BIN_DIR) + "/bake_svg";

int RunTool(const std::string& cmd) {
    return WEXITSTATUS(std::system((cmd + " >/dev/null 2>&1").c_str()));
}

// A square of 1 x 1 unit in grey (so a tint shows), and a face disc of 3 units.
const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="100" height="100" fill="#808080"/></svg>)";
const char* kFace =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">)"
    R"(<circle cx="150" cy="150" r="150" fill="#ffffff"/></svg>)";

// Bounds of the pixels with cover, as a share of the picture's area; and the colour at its centre.
struct Drawn {
    double cover = 0;
    int r = 0, g = 0, b = 0, a = 0;
};

Drawn Measure(const std::string& png) {
    eng::Pixels p;
    Drawn d;
    if (!eng::image::LoadFile(png, p)) return d;
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[(y * p.width + x) * 4 + 3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) d.cover = (x1 - x0 + 1.0) * (y1 - y0 + 1.0) / (p.width * p.height);
    const size_t c = ((p.height / 2) * p.width + p.width / 2) * 4;
    d.r = p.rgba[c], d.g = p.rgba[c + 1], d.b = p.rgba[c + 2], d.a = p.rgba[c + 3];
    return d;
}

class RigThumbsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kTool) || !std::filesystem::exists(kBaker))
            GTEST_SKIP() << "tools not built: " << kTool;
        dir.Write("art/DollArt/Square.svg", kSquare);
        dir.Write("art/DollArt/Face.svg", kFace);
        // head bone up high; a hair slot (tinted by the upper hair colour) and a bag slot
        dir.Write("rig.json",
                  R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 8}],
          "slots": [{"name": "HEAD", "bone": "head", "attachment": "HEAD"},
                    {"name": "FrontHair_01", "bone": "head", "attachment": "FrontHair_01"},
                    {"name": "BAG", "bone": "root", "attachment": "BAG"}],
          "skins": [{"name": "default", "attachments": {"HEAD": {"HEAD": {"path": "DollArt/Face"}}}},
                    {"name": "02_Hair/Tuft01", "attachments": {"FrontHair_01": {"FrontHair_01":
                        {"path": "DollArt/Square", "x": 1, "y": 0.5}}}},
                    {"name": "16_Bag/Box01", "attachments": {"BAG": {"BAG":
                        {"path": "DollArt/Square", "x": 3, "y": 2, "width": 2, "height": 0.5}}}},
                    {"name": "16_Bag/Drawn01", "attachments": {"BAG": {"BAG": {"path": "DollArt/Square"}}}}]})");
        dir.Write("catalog.json", R"([
          {"categoryName": "02_Hair", "listItem": [{"itemName": "Tuft01", "categoryName": "02_Hair"}]},
          {"categoryName": "03_HairColor", "listItem": [
            {"itemName": "00_L", "colorData": ["255,0,0,255"], "posCell": "LEFT", "categoryName": "03_HairColor"},
            {"itemName": "00_R", "colorData": ["0,0,255,255"], "posCell": "RIGHT", "categoryName": "03_HairColor"}]},
          {"categoryName": "16_Bag", "listItem": [{"itemName": "Box01", "categoryName": "16_Bag"},
                                                  {"itemName": "Drawn01", "categoryName": "16_Bag"}]}])");
        dir.Write("art/Thumbnails/16_Bag_Drawn01.svg", kSquare);  // drawn by hand: left alone
        dir.Write("cameras.json", R"({"size": 128, "categories": {
          "02_Hair": {"context": ["HEAD"], "fill": 0.5}, "16_Bag": {"fill": 0.8}}})");
        dir.Write("looks.json", R"({"size": 64, "box": [-2, 6, 2, 10],
          "looks": [{"outfit": "02_Hair/Tuft01,19_HairUpColor/00_R"}]})");
    }
    std::string Args(const std::string& extra = "") const {
        return kTool + " --rig " + dir.File("rig.json") + " --catalog " + dir.File("catalog.json") +
               " --art-root " + dir.File("art") + " --cameras " + dir.File("cameras.json") +
               " --data " + dir.File("data") + extra;
    }
    pvtest::TestDataDir dir;
};

TEST_F(RigThumbsTest, FramesEachItemOnWhatItDrawsWithItsCategorysContextAndTints) {
    ASSERT_EQ(RunTool(Args(" --looks " + dir.File("looks.json"))), 0);
    // a wide, flat bag at the side of the rig fills 80 % of the cell's width, centred
    const Drawn bag = Measure(dir.File("data/Thumbnails/16_Bag_Box01.png"));
    EXPECT_NEAR(bag.cover, 0.8 * 0.2, 0.03);
    EXPECT_EQ(bag.a, 255);
    // the hair on its face: the face is drawn around it
    const Drawn hair = Measure(dir.File("data/Thumbnails/02_Hair_Tuft01.png"));
    EXPECT_GT(hair.cover, 0.6);  // the square alone would cover a quarter
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/Thumbnails/16_Bag_Drawn01.png")));
    // the avatar wears the look's colours and is round: its corners are empty
    eng::Pixels avatar;
    ASSERT_TRUE(eng::image::LoadFile(dir.File("data/Avatars/1.png"), avatar));
    EXPECT_EQ(avatar.width, 64);
    EXPECT_EQ(avatar.rgba[3], 0);
    EXPECT_EQ(avatar.rgba[(64 * 64 - 1) * 4 + 3], 0);
}

TEST_F(RigThumbsTest, TheHairTakesTheSlotsColour) {
    dir.Write("cameras.json", R"({"size": 64, "categories": {"02_Hair": {"fill": 0.8}}})");
    ASSERT_EQ(RunTool(Args()), 0);
    const Drawn hair = Measure(dir.File("data/Thumbnails/02_Hair_Tuft01.png"));
    EXPECT_NEAR(hair.r, 128, 3);  // grey x red
    EXPECT_EQ(hair.g, 0);
    EXPECT_EQ(hair.b, 0);
}

TEST_F(RigThumbsTest, AnItemWhoseSkinDrawsNothingFailsTheBake) {
    dir.Write("catalog.json", R"([{"categoryName": "16_Bag", "listItem": [
          {"itemName": "Ghost01", "categoryName": "16_Bag"}]}])");
    EXPECT_EQ(RunTool(Args()), 1);
}

TEST_F(RigThumbsTest, TheBakeReportFailsAThumbnailLostInItsCell) {
    ASSERT_EQ(RunTool(Args()), 0);
    const std::string check =
        kBaker + " --check " + dir.File("data") + " --report " + dir.File("report.txt");
    EXPECT_EQ(RunTool(check + " --min-cover Thumbnails=0.4"), 1);  // the flat bag covers 16 %
    EXPECT_FALSE(std::filesystem::exists(dir.File("report.txt")));
    EXPECT_EQ(RunTool(check + " --min-cover Thumbnails=0.1"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("report.txt")));
}

}  // namespace
