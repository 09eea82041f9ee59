/*
 * Feeds small inline JSON texts to the leaderboard parser, then holds the shipped table against
 * the item catalog in the source tree. The parser cases pair the returned steps with the captured
 * log, so a dropped step has to show up both as a missing entry and as one matching message. The
 * last case goes further than the parser does: it also asks that hearts rise strictly, that
 * unlocks don't repeat, and that costumes fill their slots with catalog items.
 */
#include "game/data/leaderboard_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/data/config.h"
#include "platform/log_capture.h"
#include "platform/paths.h"

using namespace pellavine;

namespace {

// A well-formed step to put in front of a bad one.
const char* kGoodStep =
    R"({"id": 1, "heart": 100, "coin": 300, "targetBg": 3, "fullItems": "a,b", "items": ["x"]})";

// An empty part between two separators is kept, but one after a final separator is not: "a,,b"
// gives three parts, "a,b," gives two, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, sep)) out.push_back(part);
    return out;
}

}  // namespace

TEST(LeaderboardData, ReadsEveryFieldOfAStep) {
    auto steps = ParseLeaderboard(
        R"([{"id": 4, "heart": 1500, "coin": 1100, "targetBg": 5,
             "fullItems": "01_Pose/00,default", "items": ["07_Dress_X", "12_Socks_Y"]}])",
        "test");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 4);
    EXPECT_EQ(steps[0].heart, 1500);
    EXPECT_EQ(steps[0].coin, 1100);
    EXPECT_EQ(steps[0].targetBg, 5);
    EXPECT_EQ(steps[0].fullItems, "01_Pose/00,default");
    EXPECT_EQ(steps[0].items, (std::vector<std::string>{"07_Dress_X", "12_Socks_Y"}));
}

TEST(LeaderboardData, SkipsMalformedStepsWithAWarningAndKeepsTheRest) {
    // The records that have an id use 9, and most have 100 hearts, the same as the good step, so
    // neither the repeated-id rule nor the order rule would drop them; the malformed field has to.
    const char* bad[] = {
        R"("just text")",
        R"({"heart": 100, "coin": 1, "targetBg": 1, "fullItems": "", "items": []})",  // no id
        R"({"id": 9, "heart": "100", "coin": 1, "targetBg": 1, "fullItems": "", "items": []})",
        R"({"id": 9, "heart": 1.5, "coin": 1, "targetBg": 1, "fullItems": "", "items": []})",
        R"({"id": 9, "heart": 99999999999, "coin": 1, "targetBg": 1, "fullItems": "", "items": []})",
        R"({"id": 9, "heart": -1, "coin": 1, "targetBg": 1, "fullItems": "", "items": []})",
        R"({"id": 9, "heart": 100, "coin": 1, "targetBg": 11, "fullItems": "", "items": []})",
        R"({"id": 9, "heart": 100, "coin": 1, "targetBg": 1, "items": []})",
        R"({"id": 9, "heart": 100, "coin": 1, "targetBg": 1, "fullItems": "", "items": "x"})",
        R"({"id": 9, "heart": 100, "coin": 1, "targetBg": 1, "fullItems": "", "items": [3]})",
    };
    for (const char* record : bad) {
        // A new capture for each record keeps the count below to that record's own warning.
        LogCapture log;
        std::string text = "[";
        text += kGoodStep;
        text += ", ";
        text += record;
        text += "]";
        auto steps = ParseLeaderboard(text, "test");
        EXPECT_EQ(steps.size(), 1u) << record;
        // The number in the message is the zero-based position in the array, not the id: the good
        // step is 0, so the bad one is step 1 even when its id is 9 or missing.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "skipping step 1"), 1) << record;
    }
}

TEST(LeaderboardData, SkipsRepeatedIdsAndStepsOutOfOrder) {
    LogCapture log;
    auto steps = ParseLeaderboard(R"([
        {"id": 1, "heart": 100, "coin": 1, "targetBg": 1, "fullItems": "", "items": []},
        {"id": 1, "heart": 200, "coin": 1, "targetBg": 1, "fullItems": "", "items": []},
        {"id": 2, "heart": 50, "coin": 1, "targetBg": 0, "fullItems": "", "items": []},
        {"id": 3, "heart": 100, "coin": 1, "targetBg": -1, "fullItems": "", "items": []}])",
                                  "test");
    // The second id 1 is a repeat, and id 2 asks for 50 hearts after 100. Id 3 is then measured
    // against the last step kept, 100, not against the dropped 200, so it stays. Its targetBg of
    // -1 is accepted here too, though the shipped table must use 1 to 10.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].id, 1);
    EXPECT_EQ(steps[1].id, 3);  // an equal threshold keeps the order
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "used twice"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "below the step before"), 1);
}

TEST(LeaderboardData, UnreadableTextGivesAnEmptyLadder) {
    // The object and null are valid JSON but not arrays; they end in the same error and empty
    // result as text that doesn't parse.
    for (const char* text : {"", "{", "{\"id\": 1}", "[1, 2", "null"}) {
        LogCapture log;
        EXPECT_TRUE(ParseLeaderboard(text, "test").empty()) << text;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "not a JSON array"), 1) << text;
    }
}

// The shipped table: a ladder a player climbs in a sensible number of battles, whose costumes
// and unlocks name items the catalog really has.
TEST(LeaderboardData, ShippedLadderIsPlayableAndNamesRealItems) {
    LogCapture log;
    auto steps = LoadShippedLeaderboard();
    // The parser drops bad steps with a warning, so a silent load means that no shipped step was
    // lost on the way.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    // Stops the test on a short table, which also keeps front() and back() at the end from being
    // called on an empty one.
    ASSERT_GE(steps.size(), 12u);

    std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/data/data_default.json");
    ASSERT_TRUE(in.good());
    auto catalog = nlohmann::json::parse(in);
    std::map<std::string, std::map<std::string, int>> items;  // category -> item -> cost
    for (const auto& c : catalog) {
        for (const auto& i : c["listItem"]) {
            // An item without a cost counts as 0, so the check for free items below rejects it as
            // an unlock.
            items[c["categoryName"]][i["itemName"]] = i.value("cost", 0);
        }
    }

    std::set<int> themes;
    std::set<std::string> unlocked;
    for (size_t n = 0; n < steps.size(); ++n) {
        const LeaderboardData& s = steps[n];
        SCOPED_TRACE("step id " + std::to_string(s.id));
        if (n > 0) {
            // Stricter than the parser, which lets two steps share a threshold.
            EXPECT_GT(s.heart, steps[n - 1].heart);
        }
        EXPECT_GT(s.coin, 0);
        EXPECT_GE(s.targetBg, 1);
        EXPECT_LE(s.targetBg, 10);
        themes.insert(s.targetBg);
        EXPECT_FALSE(s.items.empty());
        for (const std::string& key : s.items) {
            // For "08_Shirt_Tee01" the search starts past the underscore at 2 and finds the one at
            // 8, giving "08_Shirt" and "Tee01". Later underscores stay in the name.
            size_t cut = key.find('_', 3);  // "08_Shirt_Tee01": after the category's own "_"
            ASSERT_NE(cut, std::string::npos) << key;
            std::string category = key.substr(0, cut), name = key.substr(cut + 1);
            // An unknown category becomes an empty map here, so it fails as a missing item. This
            // has to come before the cost check, whose lookup would add the name with cost 0.
            ASSERT_TRUE(items[category].contains(name)) << key << " is not in the catalog";
            EXPECT_GT(items[category][name], 0) << key << " is free already";
            // The set lives across all steps, so an item repeated in a later step is caught as
            // well.
            EXPECT_TRUE(unlocked.insert(key).second) << key << " is unlocked twice";
        }
        auto slots = Split(s.fullItems, ',');
        ASSERT_EQ(slots.size(), 20u) << s.fullItems;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] == CONFIG::DEFAULT_NAME) continue;
            size_t slash = slots[i].find('/');
            ASSERT_NE(slash, std::string::npos) << slots[i];
            std::string category = slots[i].substr(0, slash), name = slots[i].substr(slash + 1);
            // stoi stops at the underscore, so "01_Pose" reads as 1 and belongs in index 0. The
            // hair colour slots must carry their own numbers too; only their catalog lookup
            // differs.
            EXPECT_EQ(std::stoi(category), static_cast<int>(i) + 1) << slots[i] << " in slot " << i;
            // Slots 19 and 20 name hair colours of "03_HairColor".
            const std::string lookIn = i >= 18 ? CONFIG::TAB_HAIR_COLOR : category;
            EXPECT_TRUE(items[lookIn].contains(name)) << slots[i] << " is not in the catalog";
        }
        // Each costume's own unlocks are part of it.
        for (const std::string& key : s.items) {
            std::string skin = key;
            // Turns the unlock form into the slot form, "08_Shirt_Tee01" into "08_Shirt/Tee01".
            // The underscore is sure to be there, since the loop above ends the test on a key
            // without one.
            skin[key.find('_', 3)] = '/';
            EXPECT_NE(s.fullItems.find(skin), std::string::npos) << skin;
        }
    }
    // Each target was checked to be 1 to 10, so ten distinct values cover the whole range.
    EXPECT_EQ(themes.size(), 10u) << "every theme is some step's target";
    // First step after one win; the top within 150 battles won (fewer at a win rate below 1
    // is fine: a loss still pays 20).
    EXPECT_LE(steps.front().heart, CONFIG::WIN_HEART_VALUE);
    EXPECT_LE(steps.back().heart, 150 * CONFIG::WIN_HEART_VALUE);
    EXPECT_GE(steps.back().heart, 50 * CONFIG::WIN_HEART_VALUE);
}
