// The contact sheet (pellavine --contact-sheet): one tall PNG of the whole wardrobe that comes out
// the same on every run (the random dolls are seeded), with dolls drawn in the bottom rows. Missing
// pictures are the wardrobe check's job. The sheet stays in the test folder (contact_sheet.png).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/image_codec.h"
#include "game/core/launch_options.h"
#include "game/dev/contact_sheet.h"
#include "support/native_only.h"

using namespace pellavine;

namespace {

// Share of the pixels in rows [y0, y1) that are neither the sheet's nor a cell's backdrop.
double DrawnShare(const eng::Pixels& p, int y0, int y1) {
    auto is = [&](size_t i, int r, int g, int b) {
        return p.rgba[i] == r && p.rgba[i + 1] == g && p.rgba[i + 2] == b;
    };
    size_t drawn = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < p.width; ++x, ++all) {
            const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
            if (!is(i, 236, 230, 242) && !is(i, 252, 249, 253)) ++drawn;
        }
    }
    return all ? static_cast<double>(drawn) / static_cast<double>(all) : 0;
}

TEST(ContactSheet, RendersTheWardrobeTheSameOnEveryRun) {
    PV_NATIVE_ONLY("forks a second run");
    const std::string a = std::string(PV_TEST_BIN_DIR) + "/contact_sheet.png";
    const std::string b = std::string(PV_TEST_BIN_DIR) + "/contact_sheet_again.png";
    // The two runs are separate processes, as two launches of the game would be (and at once).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(RenderContactSheet(b));
    ASSERT_EQ(RenderContactSheet(a), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second run, status " << status;
    eng::Pixels first, second;
    ASSERT_TRUE(eng::image::LoadFile(a, first));
    ASSERT_TRUE(eng::image::LoadFile(b, second));
    EXPECT_EQ(first.width, 2000);
    EXPECT_GT(first.height, 6000) << "icons, ~90 thumbnails, swatches and at least 12 dolls";
    ASSERT_EQ(first.width, second.width);
    ASSERT_EQ(first.height, second.height);
    EXPECT_TRUE(first.rgba == second.rgba) << "the random dolls must be seeded";
    std::filesystem::remove(b);

    // The dolls fill the last rows (each cell 600 px high): a drawn doll covers far more than
    // its label does.
    EXPECT_GT(DrawnShare(first, first.height - 1240, first.height - 40), 0.2);
}

TEST(ContactSheet, OptionParsesAndAnEmptyPathIsRefused) {
    using pellavine::LaunchOptions;
    LaunchOptions o;
    std::string err;
    const char* with[] = {"pellavine", "--contact-sheet", "sheet.png", "--offline"};
    ASSERT_TRUE(LaunchOptions::Parse(4, const_cast<char**>(with), o, err)) << err;
    EXPECT_EQ(o.contactSheet, "sheet.png");
    EXPECT_TRUE(o.offline);
    const char* without[] = {"pellavine", "--contact-sheet"};
    EXPECT_FALSE(LaunchOptions::Parse(2, const_cast<char**>(without), o, err));
    EXPECT_NE(err.find("--contact-sheet needs a path"), std::string::npos) << err;
    EXPECT_NE(LaunchOptions::Usage().find("--contact-sheet PATH"), std::string::npos);
    EXPECT_EQ(RenderContactSheet(""), 2);
}

}  // namespace
