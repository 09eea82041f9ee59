// The test driver and the automation mode, played on the engine demo scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/testing/driver.h"
#include "game/dev/demo_scene.h"
#include "support/native_only.h"

using namespace pellavine;

namespace {

// Plays the engine demo scene headless in two ways: in-process, through a driver that steps
// frames, finds objects by path and taps them, and out of process, by feeding JSON command lines
// to the game executable and parsing what it prints. The in-process tests each build their own
// application, so tap counts and the clock start fresh. A failed Init gives a null pointer, which
// has to be checked before a driver is put on the application.
std::unique_ptr<eng::Application> HeadlessDemo() {
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = 540;
    cfg.screenHeight = 960;
    auto app = std::make_unique<eng::Application>(cfg);
    if (!app->Init()) return nullptr;
    pellavine::BuildDemoScene(app->GetEngine());
    return app;
}

TEST(DriverTest, TapsCountThroughTheRealInputPath) {
    auto app = HeadlessDemo();
    ASSERT_TRUE(app);
    eng::Driver d(*app);
    d.Step(2);
    const auto before = d.Text("DemoButton/Count");
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(d.Tap("DemoButton"));
    ASSERT_TRUE(d.Tap("DemoButton"));
    EXPECT_NE(d.Text("DemoButton/Count"), before);
    EXPECT_EQ(d.Text("DemoButton/Count"), "Taps: 2");

    // A path that matches nothing, or an object that is switched off, cannot be tapped.
    EXPECT_FALSE(d.Tap("DemoButton/NoSuchChild"));
    d.Find("DemoButton")->SetActive(false);
    EXPECT_FALSE(d.Active("DemoButton"));
    EXPECT_FALSE(d.Tap("DemoButton"));
    d.Find("DemoButton")->SetActive(true);
}

TEST(DriverTest, AdvanceMovesTimeByWholeFixedFrames) {
    auto app = HeadlessDemo();
    ASSERT_TRUE(app);
    eng::Driver d(*app);
    const int64_t f0 = d.FrameCount();
    d.Advance(1.0);
    // One second is 60 frames of 1/60 s. The application is new, so its clock can be compared with
    // 1.0 directly, while the frame count is taken as a difference.
    EXPECT_EQ(d.FrameCount() - f0, 60);
    EXPECT_NEAR(app->GetEngine().GetTime().time, 1.0, 1e-6);
}

// Runs the executable through the shell with the commands redirected from a file, and returns its
// standard output. Error output is dropped so that it cannot mix with the answers, and the process
// id in both temporary names keeps parallel test processes apart.
std::string RunAutomation(const std::string& commands) {
    namespace fs = std::filesystem;
    const fs::path exe = fs::path(PV_TEST_BIN_DIR) / "pellavine";
    const fs::path in =
        fs::temp_directory_path() / ("pv_automation_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream f(in);
        f << commands;
    }
    // The demo scene, and a throwaway player folder: a test never touches the real store.
    const fs::path data =
        fs::temp_directory_path() / ("pv_automation_data_" + std::to_string(::getpid()));
    const std::string cmd = exe.string() + " --automation --demo --data-dir " + data.string() +
                            " < " + in.string() + " 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // pclose waits for the process to end, so the command file and data folder are no longer
        // in use when they are removed below.
        EXPECT_EQ(::pclose(p), 0);
    }
    fs::remove(in);
    fs::remove_all(data);
    return out;
}

TEST(AutomationModeTest, ExecutableFindsTapsAndReadsTheDemoButton) {
    PV_NATIVE_ONLY("starts the game executable");
    const std::string out = RunAutomation(
        "{\"cmd\":\"step\",\"frames\":2}\n"
        "{\"cmd\":\"tap\",\"path\":\"DemoButton\"}\n"
        "{\"cmd\":\"text\",\"path\":\"DemoButton/Count\"}\n"
        "{\"cmd\":\"find\",\"path\":\"DemoButton\"}\n"
        "this is not json\n"
        "{\"cmd\":\"tap\",\"path\":\"Nowhere/AtAll\"}\n"
        "{\"cmd\":\"quit\"}\n");
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    // Each input line gets one answer, the malformed one included, so answers[i] belongs to line
    // i: 4 is the line that is not JSON, 5 the tap on a missing path, and quit still succeeds
    // after both.
    ASSERT_EQ(answers.size(), 7u) << out;
    EXPECT_EQ(answers[1]["ok"], true);
    EXPECT_EQ(answers[2]["text"], "Taps: 1");
    EXPECT_EQ(answers[3]["active"], true);
    EXPECT_TRUE(answers[3]["position"].is_array());
    EXPECT_EQ(answers[4]["ok"], false);
    EXPECT_EQ(answers[5]["ok"], false);
    EXPECT_EQ(answers[6]["ok"], true);
}

}  // namespace
