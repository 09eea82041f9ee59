/*
 * Exercises AppendBackgroundConfig, which parses JSON text and adds the entries of one version to
 * a list the caller owns. An accepted text extends that list, so entries build up over several
 * calls; a refused one returns false with a reason and adds nothing. Replacement and Entry then
 * search the list by id.
 */
#include "game/stage/background_config.h"

#include <gtest/gtest.h>

#include <string>

namespace pellavine {
namespace {

TEST(BackgroundConfigTest, EntriesOfThisVersionAreAppendedWithDefaultsForWhatIsMissing) {
    AllBackgroundConfigData cfg;
    std::string why;
    ASSERT_TRUE(AppendBackgroundConfig(
        R"({"data":[{"version":"2.0","id":4,"isReplace":true,"replaceData":{"name":"Tea",)"
        R"("itemNames":["07_Dress_Ballgown01",3,"08_Shirt_Tee01"]}},)"
        R"({"version":"2.0","id":"seven","rate":0.5},{"version":"1.9","id":5}],"other":1})",
        "2.0", cfg, &why))
        << why;
    ASSERT_EQ(cfg.data.size(), 2u);
    const BackgroundConfigData* four = cfg.Replacement(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->replaceData.name, "Tea");
    EXPECT_EQ(four->replaceData.description, "");
    // The number 3 is dropped from itemNames, and the strings around it stay in order.
    EXPECT_EQ(four->replaceData.itemNames,
              (std::vector<std::string>{"07_Dress_Ballgown01", "08_Shirt_Tee01"}));
    EXPECT_EQ(cfg.data[1].id, 0);  // a mistyped id keeps its default
    EXPECT_FLOAT_EQ(cfg.data[1].rate, 0.5f);
    EXPECT_EQ(cfg.Entry(5), nullptr);  // another version

    // A second fetch appends; nothing is replaced.
    ASSERT_TRUE(AppendBackgroundConfig(R"({"data":[{"version":"2.0","id":4,"rate":0.2}]})", "2.0",
                                       cfg, &why));
    EXPECT_EQ(cfg.data.size(), 3u);
    // Two entries now have id 4, and the lookup still finds the one that carries isReplace and its
    // data.
    ASSERT_NE(cfg.Replacement(4), nullptr);
    EXPECT_EQ(cfg.Replacement(4)->replaceData.name, "Tea");
    EXPECT_FLOAT_EQ(cfg.data[2].rate, 0.2f);
}

TEST(BackgroundConfigTest, TextsThatAreNotAConfigurationAreRefused) {
    // In turn: JSON without an object at the top, data that is not an array, malformed text, and
    // 100 brackets that are never closed.
    for (const std::string& text : {std::string("[1,2,3]"), std::string("{\"data\":5}"),
                                    std::string("{not json"), std::string(100, '[')}) {
        AllBackgroundConfigData cfg;
        std::string why;
        EXPECT_FALSE(AppendBackgroundConfig(text, "2.0", cfg, &why)) << text;
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(cfg.data.empty());
    }
}

}  // namespace
}  // namespace pellavine
