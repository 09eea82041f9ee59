// Command-line parsing: every option, and clear errors for unknown options and bad values.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/launch_options.h"

using namespace pellavine;

namespace {

using pellavine::LaunchOptions;

// Feeds hand-written argument lists to the option parser and checks the returned bool, the filled
// options and the error text. The cases share one helper, which puts a program name in front,
// since the parser expects an argv whose first entry is not an option. The helper takes the list
// by value, so the insertion leaves the caller's copy alone, while options and error text are
// written into the caller's objects.
bool Parse(std::vector<const char*> args, LaunchOptions& o, std::string& err) {
    args.insert(args.begin(), "pellavine");
    return LaunchOptions::Parse(static_cast<int>(args.size()), const_cast<char**>(args.data()), o,
                                err);
}

TEST(LaunchOptions, ParsesEveryOption) {
    LaunchOptions o;
    std::string err;
    ASSERT_TRUE(
        Parse({"--headless",         "--frames", "60",           "--screen",     "1080x2400",
               "--screenshot",       "out.png",  "--automation", "--prefs",      "--doll",
               "default,02_Hair/h1", "--out",    "d.png",        "--assets-dir", "/a",
               "--data-dir",         "/d",       "--offline",    "--vsync",      "--demo"},
              o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 2400);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_TRUE(o.automation);
    EXPECT_TRUE(o.prefs);
    EXPECT_EQ(o.doll, "default,02_Hair/h1");
    EXPECT_EQ(o.out, "d.png");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(o.vsync);
    // Reusing the same object shows that a parse with no options puts back the defaults: frames
    // goes from 60 to -1 and the height from 2400 to 1920.
    ASSERT_TRUE(Parse({}, o, err));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    for (auto* name : {"--headless", "--frames", "--screen", "--screenshot", "--automation",
                       "--prefs", "--doll", "--assets-dir", "--data-dir", "--offline"}) {
        EXPECT_NE(LaunchOptions::Usage().find(name), std::string::npos) << name;
    }
}

TEST(LaunchOptions, ParsesTheSimulatedServicesOptions) {
    LaunchOptions o;
    std::string err;
    ASSERT_TRUE(
        Parse({"--ads", "NoFill", "--remote-config", "/r.json", "--consent", "required"}, o, err))
        << err;
    EXPECT_EQ(o.ads, "NoFill");
    EXPECT_EQ(o.remoteConfig, "/r.json");
    EXPECT_EQ(o.consent, "required");
}

TEST(LaunchOptions, RejectsUnknownOptionsAndBadValues) {
    // Each row is one whole command line. "0x100" is a width of 0 and a height of 100, not a
    // hexadecimal number.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},          {"--frames"},          {"--frames", "ten"}, {"--frames", "-3"},
        {"--screen", "1080"}, {"--screen", "0x100"}, {"--screen", "axb"}, {"--screen", "99999x100"},
        {"--screenshot"},     {"--data-dir"},        {"--ads", "always"}, {"--ads"},
        {"--consent", "yes"}, {"--remote-config"},
    };
    for (auto& args : bad) {
        // Fresh objects for each row, so that the message of an earlier row cannot satisfy the
        // check for a non-empty error.
        LaunchOptions o;
        std::string err;
        EXPECT_FALSE(Parse(args, o, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
