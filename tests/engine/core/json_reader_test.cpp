/*
 * Checks that the JSON reader turns down text that is too large, too deeply nested or malformed,
 * with a short reason and one log line. The in-memory tests also cover the quiet mode and the key
 * filter, which can drop entries while the text is parsed. The file test goes through the same
 * kind of limits, but with files in a temporary folder.
 */
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/test_data_dir.h"

namespace {

using pvtest::LogCatcher;

TEST(JsonReader, RefusesWhatIsTooBigTooDeepOrNotJsonWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
        eng::JsonLimits limits;
        const char* said;
    } cases[] = {
        {"too big", "[" + std::string(100, ' ') + "]", {.maxBytes = 64}, "over the limit of 64"},
        {"too deep",
         std::string(200000, '[') + std::string(200000, ']'),
         {},
         "nested deeper than 64"},
        {"one past the depth", "[[[1]]]", {.maxDepth = 2}, "nested deeper than 2"},
        {"not JSON", "{\"a\": }", {}, "not JSON"},
        {"invalid UTF-8", "{\"a\": \"\xff\"}", {}, "not JSON"},
        {"lone surrogate", R"({"a": "\udc00"})", {}, "not JSON"},
        {"empty", "", {}, "not JSON"},
    };
    for (const Case& c : cases) {
        // A fresh catcher per case makes the count of one line hold for that case alone.
        LogCatcher log;
        std::string why;
        EXPECT_FALSE(eng::ReadJson(c.text, "test.json", c.limits, &why)) << c.what;
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_TRUE(log.Has("test.json", c.said)) << c.what;
    }
    // Brackets inside strings are not nesting; the limits are inclusive.
    EXPECT_TRUE(eng::ReadJson(R"(["[[[[[[", [[1]]])", "t", {.maxBytes = 19, .maxDepth = 3}));
    LogCatcher log;
    // Quiet mode drops the log line, and the reason pointer may be null, so the empty result is
    // the only sign of failure.
    EXPECT_FALSE(eng::ReadJson("nope", "t", {}, nullptr, /*quiet=*/true));
    EXPECT_TRUE(log.lines.empty());
}

TEST(JsonReader, AKeyFilterKeepsTheFirstOfTwoEntriesOfOneName) {
    std::vector<std::pair<int, std::string>> seen;
    auto doc = eng::ReadJson(R"({"a": {"x": 1, "x": 2}, "b": 3})", "t", {}, nullptr, false,
                             [&](int depth, const std::string& key) {
                                 seen.emplace_back(depth, key);
                                 // Returning false drops the entry. The key is recorded first, so
                                 // seen holds 2 entries at the first "x", which stays, and 3 at
                                 // the second, which goes.
                                 return !(depth == 2 && key == "x" && seen.size() > 2);
                             });
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["a"]["x"], 1);
    EXPECT_EQ((*doc)["b"], 3);
    const std::vector<std::pair<int, std::string>> want{{1, "a"}, {2, "x"}, {2, "x"}, {1, "b"}};
    EXPECT_EQ(seen, want);
}

TEST(JsonReader, FilesAreSizedBeforeTheyAreRead) {
    pvtest::TestDataDir dir;
    dir.Write("big.json", "[" + std::string(5000, ' ') + "]");
    dir.Write("ok.json", R"({"k": [1, 2]})");
    LogCatcher log;
    std::string why;
    EXPECT_FALSE(eng::ReadJsonFile(dir.File("big.json"), {.maxBytes = 4096}, &why));
    // The reason names the full size on disk: 5000 spaces and two brackets.
    EXPECT_NE(why.find("5002 bytes"), std::string::npos) << why;
    EXPECT_FALSE(eng::ReadJsonFile(dir.File("missing.json"), {}, &why));
    // The same string held the earlier reason, so exact equality shows that a failure replaces the
    // text and does not append to it.
    EXPECT_EQ(why, "cannot be read");
    auto ok = eng::ReadJsonFile(dir.File("ok.json"));
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["k"][1], 2);
}

}  // namespace
