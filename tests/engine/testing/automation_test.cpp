/*
 * Sends JSON command lines to an AutomationSession and checks both the JSON answers and what
 * happened to the scene behind it. The session works on a fake scene held in maps and a frame
 * counter, so taps and steps can be counted exactly. Single commands go through Handle, while Run
 * reads a whole stream and writes an answer per command. Refused commands are checked for an error
 * text and for leaving the scene as it was.
 */
#include "engine/testing/automation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

namespace {

using nlohmann::json;

// A tiny scene: paths with an active flag and an optional text; taps count per path.
class FakeTarget : public eng::AutomationTarget {
  public:
    // Home/Later exists but has no entry in texts, so reading its text fails for a reason other
    // than an unknown path.
    std::map<std::string, bool> active{{"Home/Play", true}, {"Home/Later", false}};
    std::map<std::string, std::string> texts{{"Home/Play", "PLAY"}};
    std::map<std::string, int> taps;
    int64_t frame = 0;
    // The default -1 never matches, because StepFrames raises frame from 0 before comparing.
    int activateLaterAt = -1;  // frame at which Home/Later becomes active

    bool Exists(const std::string& p) override { return active.count(p) > 0; }
    bool Tap(const std::string& p, std::string& error) override {
        if (!Exists(p)) {
            error = "no object at '" + p + "'";
            return false;
        }
        ++taps[p];
        return true;
    }
    // Returns nothing and leaves the error text unset, yet the bad-command test wants a non-empty
    // error, so the session has to supply one itself.
    std::optional<std::string> ReadText(const std::string& p, std::string&) override {
        auto it = texts.find(p);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<bool> IsActive(const std::string& p, std::string&) override {
        // This check must come before the lookup: operator[] on the map would insert an unknown
        // path, and Exists would then report it as present.
        if (!Exists(p)) return std::nullopt;
        return active[p];
    }
    json Describe(const std::string& p) override { return json{{"path", p}}; }
    void StepFrames(int n) override {
        for (int i = 0; i < n; ++i) {
            // Counting before comparing makes the object active at the end of step 30 when
            // activateLaterAt is 30.
            ++frame;
            if (frame == activateLaterAt) active["Home/Later"] = true;
        }
    }
    // Treats a second as 60 frames and adds 0.5 to round to the nearest frame: 1 s gives 60, 0.01
    // s gives 1.
    void AdvanceSeconds(double s) override { StepFrames(static_cast<int>(s * 60 + 0.5)); }
    int64_t FrameCount() const override { return frame; }
    // Fails every time, so a well-formed screenshot command can stand among the bad ones and show
    // that a target's error reaches the answer.
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no renderer";
        return false;
    }
    json Tree() override { return json::array({"Home", "Home/Play"}); }
};

// The lines fail at different stages: not JSON, not an object, a missing or mistyped field, an
// unknown verb, and finally errors that come from the target.
TEST(AutomationTest, BadCommandsGetAnErrorAnswer) {
    FakeTarget t;
    eng::AutomationSession s(t);
    const char* bad[] = {
        "not json at all",
        "[1,2]",
        "{}",
        R"({"cmd":42})",
        R"({"cmd":"fly"})",
        R"({"cmd":"tap"})",
        R"({"cmd":"tap","path":7})",
        R"({"cmd":"tap","path":"Nowhere"})",
        R"({"cmd":"step","frames":-1})",
        R"({"cmd":"step","frames":1.5})",
        R"({"cmd":"step","frames":"x"})",
        R"({"cmd":"advance"})",
        R"({"cmd":"text","path":"Home/Later"})",
        R"({"cmd":"screenshot","path":"a.png"})",
    };
    for (const char* line : bad) {
        json a = s.Handle(line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
    }
    // A refused command must have no side effect, so no tap is counted and no frame has passed.
    EXPECT_TRUE(t.taps.empty());
    EXPECT_EQ(t.frame, 0);
}

TEST(AutomationTest, VerbsReachTheTarget) {
    FakeTarget t;
    eng::AutomationSession s(t);
    EXPECT_EQ(s.Handle(R"({"cmd":"tap","path":"Home/Play"})")["ok"], true);
    EXPECT_EQ(t.taps["Home/Play"], 1);
    EXPECT_EQ(s.Handle(R"({"cmd":"text","path":"Home/Play"})")["text"], "PLAY");
    EXPECT_EQ(s.Handle(R"({"cmd":"active","path":"Home/Later"})")["active"], false);
    EXPECT_EQ(s.Handle(R"({"cmd":"step","frames":5})")["frame"], 5);
    // The 5 frames stepped before plus 60 for the second give 65; the answer carries the running
    // total, not the frames just added.
    EXPECT_EQ(s.Handle(R"({"cmd":"advance","seconds":1})")["frame"], 65);
    EXPECT_EQ(s.Handle(R"({"cmd":"find","path":"Home/Play"})")["path"], "Home/Play");
}

TEST(AutomationTest, WaitUntilStepsUntilActiveOrGivesUp) {
    FakeTarget t;
    t.activateLaterAt = 30;
    eng::AutomationSession s(t);
    // The limit of 10 runs out before frame 30. The frames spent waiting are not taken back, so
    // the next wait starts at frame 10.
    json late = s.Handle(R"({"cmd":"wait_until","path":"Home/Later","frames":10})");
    EXPECT_EQ(late["ok"], false);
    EXPECT_EQ(t.frame, 10);
    // Stops after 20 more frames, as soon as the object is active, rather than using up its limit
    // of 100.
    json ok = s.Handle(R"({"cmd":"wait_until","path":"Home/Later","frames":100})");
    EXPECT_EQ(ok["ok"], true);
    EXPECT_EQ(t.frame, 30);
}

TEST(AutomationTest, RunAnswersEachLineAndStopsAtQuit) {
    FakeTarget t;
    eng::AutomationSession s(t);
    // The step after quit would show up as a fourth answer and a higher frame count if the session
    // read on.
    std::istringstream in(
        "{\"cmd\":\"step\",\"frames\":2}\n\ngarbage\n{\"cmd\":\"quit\"}\n{\"cmd\":\"step\"}\n");
    std::ostringstream out;
    s.Run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<json> got;
    while (std::getline(answers, line)) got.push_back(json::parse(line));
    ASSERT_EQ(got.size(), 3u);  // the blank line is skipped, nothing after quit runs
    EXPECT_EQ(got[0]["ok"], true);
    EXPECT_EQ(got[1]["ok"], false);
    EXPECT_EQ(got[2]["ok"], true);
    EXPECT_EQ(t.frame, 2);
}

TEST(AutomationTest, InvalidUtf8GetsAnErrorAnswerAndTheSessionGoesOn) {
    FakeTarget t;
    // 0xC3 opens a two-byte UTF-8 character whose second byte never comes. The JSON library's
    // default dump throws on such text, so the answer needs the byte replaced before it can be
    // written.
    t.texts["Home/Play"] = "PL\xc3";  // an object's text cut inside a character
    eng::AutomationSession s(t);
    std::istringstream in(
        "{\"cmd\":\"tap\",\"path\":\"Home/Play\xff\"}\n"  // invalid byte in a string
        "{\"cmd\":\"fly\xe2\x82\"}\n"                     // a character cut short
        "\xff\xfe\n"
        "{\"cmd\":\"text\",\"path\":\"Home/Play\"}\n"
        "{\"cmd\":\"step\",\"frames\":3}\n");
    std::ostringstream out;
    s.Run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<json> got;
    while (std::getline(answers, line)) got.push_back(json::parse(line));  // each one is JSON
    ASSERT_EQ(got.size(), 5u);
    // The first line would be a valid tap but for its stray byte; it is refused as a whole, which
    // is why taps is still empty at the end.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i]["error"], "not JSON") << i;
    EXPECT_EQ(got[3]["ok"], true);
    EXPECT_EQ(got[3]["text"], "PL\xef\xbf\xbd");  // the broken byte shown as U+FFFD
    EXPECT_EQ(got[4]["frame"], 3);
    EXPECT_TRUE(t.taps.empty());
}

TEST(AutomationTest, OverlongOrDeepCommandsAreRefused) {
    FakeTarget t;
    eng::AutomationSession s(t);
    // Balanced brackets make this valid JSON, so only its depth of 20000 can be the reason for
    // refusing it.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    json a = s.Handle(deep);
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("nested deeper"), std::string::npos);
    // The path alone fills the limit, so the command text around it is sure to push the line over.
    const std::string longPath(eng::AutomationSession::kMaxLineBytes, 'x');
    a = s.Handle(R"({"cmd":"tap","path":")" + longPath + R"("})");
    EXPECT_NE(a["error"].get<std::string>().find("over the limit"), std::string::npos);
}

}  // namespace
