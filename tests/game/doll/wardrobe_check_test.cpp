// The wardrobe bake check (tools/wardrobe_check): a table of small catalog/rig pairs with the
// findings each must give, the command's file handling, and the shipped wardrobe passing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/wardrobe_check/wardrobe_check.h"

namespace {

namespace fs = std::filesystem;
using wardrobe::Finding;
using K = Finding::Kind;

// catalog and rig hold JSON text that the loop parses. pictures holds resource names without a
// file extension, in the form the check asks for them. expected is a vector, so the order of the
// findings counts as well as their content.
struct Case {
    const char* what;
    const char* catalog;
    const char* rig;
    std::set<std::string> pictures;  // resources present in the data folder
    std::vector<Finding> expected;
};

// A matching pair that most rows start from and then break in one place. Category 08_Shirt and
// item Tee01 meet the rig as skin "08_Shirt/Tee01" (slash) and the data folder as picture
// "Thumbnails/08_Shirt_Tee01" (underscore), so a change to either name has to be made in all three
// forms.
const char* kShirtCatalog =
    R"([{"categoryName":"08_Shirt","isShow":true,"listItem":[{"itemName":"Tee01"}]}])";
// The "default" skin has no attachments and no catalog item, yet the "all in place" row expects no
// findings. That row therefore also holds the rule that "default" is exempt from the empty-skin
// and stray-skin findings.
const char* kShirtRig =
    R"({"skins":[{"name":"default","attachments":{}},
                 {"name":"08_Shirt/Tee01","attachments":{"SHIRT":{"SHIRT":{}}}}]})";

TEST(WardrobeCheck, FindsEveryMismatchOfCatalogRigAndPictures) {
    const std::vector<Case> cases = {
        {"all in place", kShirtCatalog, kShirtRig, {"Thumbnails/08_Shirt_Tee01"}, {}},
        {"item without a skin",
         kShirtCatalog,
         R"({"skins":[{"name":"default"}]})",
         {"Thumbnails/08_Shirt_Tee01"},
         {{K::NoSkin, "08_Shirt/Tee01"}}},
        {"skin that draws nothing",
         kShirtCatalog,
         R"({"skins":[{"name":"08_Shirt/Tee01","attachments":{"SHIRT":{}}}]})",
         {"Thumbnails/08_Shirt_Tee01"},
         {{K::EmptySkin, "08_Shirt/Tee01"}}},
        {"item without a thumbnail",
         kShirtCatalog,
         kShirtRig,
         {},
         {{K::NoThumbnail, "Thumbnails/08_Shirt_Tee01"}}},
        {"thumbnail named in another case does not count",
         kShirtCatalog,
         kShirtRig,
         {"Thumbnails/08_shirt_tee01"},
         {{K::NoThumbnail, "Thumbnails/08_Shirt_Tee01"}}},
        {"skin without a catalog item",
         kShirtCatalog,
         R"({"skins":[{"name":"08_Shirt/Tee01","attachments":{"SHIRT":{"SHIRT":{}}}},
                      {"name":"08_Shirt/Ghost01","attachments":{"SHIRT":{"SHIRT":{}}}}]})",
         {"Thumbnails/08_Shirt_Tee01"},
         {{K::SkinWithoutItem, "08_Shirt/Ghost01"}}},
        {"colour items need neither skin nor thumbnail",
         R"([{"categoryName":"03_HairColor","listItem":[{"itemName":"00_L","colorData":["1,2,3,255"]}]},
             {"categoryName":"18_SkinColor","listItem":[{"itemName":"Skin01"}]}])",
         R"({"skins":[{"name":"default"}]})",
         {},
         {}},
        {"a skin named like a colour item is still stray",
         R"([{"categoryName":"03_HairColor","listItem":[{"itemName":"00_L"}]}])",
         R"({"skins":[{"name":"03_HairColor/00_L","attachments":{"A":{"A":{}}}}]})",
         {},
         {{K::SkinWithoutItem, "03_HairColor/00_L"}}},
        {"hidden category: skin needed, thumbnail not",
         R"([{"categoryName":"01_Pose","isShow":false,"listItem":[{"itemName":"00"},{"itemName":"01"}]}])",
         R"({"skins":[{"name":"01_Pose/00","attachments":{"ARM":{"ARM":{}}}}]})",
         {},
         {{K::NoSkin, "01_Pose/01"}}},
        {"hidden item of a shown category still needs its thumbnail",
         R"([{"categoryName":"08_Shirt","isShow":true,"listItem":[{"itemName":"Tee01","isShow":false}]}])",
         kShirtRig,
         {},
         {{K::NoThumbnail, "Thumbnails/08_Shirt_Tee01"}}},
        {"duplicates in catalog and rig",
         R"([{"categoryName":"08_Shirt","listItem":[{"itemName":"Tee01"},{"itemName":"Tee01"}]}])",
         R"({"skins":[{"name":"08_Shirt/Tee01","attachments":{"S":{"S":{}}}},
                      {"name":"08_Shirt/Tee01","attachments":{"S":{"S":{}}}}]})",
         {"Thumbnails/08_Shirt_Tee01"},
         {{K::Duplicate, "skin 08_Shirt/Tee01"}, {K::Duplicate, "catalog item 08_Shirt/Tee01"}}},
        {"malformed entries are named, good ones still checked",
         R"([{"listItem":[]},{"categoryName":"10_Skirt"},
             {"categoryName":"08_Shirt","listItem":[{"cost":3},{"itemName":"Tee01"}]}])",
         kShirtRig,
         {},
         {{K::BadData, "catalog: category 0 has no categoryName"},
          {K::BadData, "catalog: 10_Skirt has no listItem array"},
          {K::BadData, "catalog: 08_Shirt item 0 has no itemName"},
          {K::NoThumbnail, "Thumbnails/08_Shirt_Tee01"}}},
        {"catalog that is not a list: no stray-skin flood",
         R"({"categoryName":"08_Shirt"})",
         kShirtRig,
         {},
         {{K::BadData, "catalog: not a list of categories"}}},
        {"rig without skins: every item's thumbnail still checked",
         kShirtCatalog,
         R"({"bones":[]})",
         {},
         {{K::BadData, "rig: no \"skins\" array"}, {K::NoThumbnail, "Thumbnails/08_Shirt_Tee01"}}},
    };
    for (const Case& c : cases) {
        // parse throws on text that is not JSON, so even the "malformed" rows must be valid JSON
        // of the wrong shape. Broken syntax is covered through wardrobe::Run further down.
        const auto catalog = nlohmann::json::parse(c.catalog);
        const auto rig = nlohmann::json::parse(c.rig);
        // The set lookup is exact, which is what lets the row with "Thumbnails/08_shirt_tee01"
        // expect a missing picture whatever the file system does about case.
        const auto found = wardrobe::Check(
            catalog, rig, [&](const std::string& r) { return c.pictures.count(r) > 0; });
        std::string got;
        // Joins the findings as readable text, so that a failing row shows what was found next to
        // its name.
        for (const Finding& f : found) got += wardrobe::Describe(f) + "; ";
        EXPECT_EQ(found, c.expected) << c.what << ": got " << got;
    }
}

// Gives wardrobe::Run real files, since it takes paths: two JSON files in dir and a data folder
// with an empty Thumbnails folder.
class WardrobeCheckRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(PV_TEST_BIN_DIR) / "wardrobe_check_fixture";
        // Clears what an aborted earlier run may have left, because TearDown does not run after a
        // crash and an old picture or report would change the results.
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "Thumbnails");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller gets the path. Writing the same name again replaces the old text.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

// One sequence over shared files, and its order matters: each run starts with the report and
// pictures the steps before it left behind.
TEST_F(WardrobeCheckRun, ReportOnlyWhenCleanAndClearMessagesOtherwise) {
    const std::string catalog = Write("catalog.json", kShirtCatalog);
    const std::string rig = Write("rig.json", kShirtRig);
    const std::string data = (dir / "data").string();
    const std::string report = (dir / "report.txt").string();

    // The thumbnail is missing: the finding is named and no report (build stamp) is left.
    std::ofstream(report) << "stale";
    std::ostringstream err;
    // The stale report was written just before this call, so its absence afterwards shows that a
    // failing run removes an old report and does not merely skip writing a new one.
    EXPECT_EQ(wardrobe::Run(catalog, rig, data, report, err), 1);
    EXPECT_NE(err.str().find("without a thumbnail picture: Thumbnails/08_Shirt_Tee01"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("FAILED 1 finding(s)"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(report));

    // A JPEG counts as the picture, as the asset store loads it too.
    std::ofstream(dir / "data" / "Thumbnails" / "08_Shirt_Tee01.jpg") << "x";
    // Empties the collected text. Without this, the searches below could match messages of the run
    // before.
    err.str("");
    // Only the picture was added since the failing run, so the change from 1 to 0 comes from the
    // .jpg alone.
    EXPECT_EQ(wardrobe::Run(catalog, rig, data, report, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(report));

    // Unreadable or broken inputs fail with the file named, never as a pass.
    err.str("");
    // The passing run above left a report, so the check that it is gone tests removal on an
    // unreadable catalog too.
    EXPECT_EQ(wardrobe::Run((dir / "nope.json").string(), rig, data, report, err), 1);
    EXPECT_NE(err.str().find("cannot read the catalog"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(report));
    err.str("");
    // The catalog is good and the rig text stops inside its array, so the message has to come from
    // parsing the rig.
    EXPECT_EQ(wardrobe::Run(catalog, Write("bad.json", "{\"skins\": ["), data, report, err), 1);
    EXPECT_NE(err.str().find("rig"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("is not JSON"), std::string::npos) << err.str();
    err.str("");
    // "nodata" is never created while both JSON files are good, which leaves the folder as the
    // only cause of failure.
    EXPECT_EQ(wardrobe::Run(catalog, rig, (dir / "nodata").string(), report, err), 1);
    EXPECT_NE(err.str().find("no data folder"), std::string::npos) << err.str();
}

TEST(WardrobeCheckShipped, TheShippedWardrobeHasNoFindings) {
    const std::string data = PV_DEFAULT_DATA_DIR;
    std::ostringstream err;
    // The same folder supplies the two JSON files and is the root for the pictures. On failure the
    // collected text names each finding, so a wardrobe change that breaks the match can be traced
    // from the test log.
    EXPECT_EQ(wardrobe::Run(data + "/data_default.json", data + "/doll/doll.json", data, "", err),
              0)
        << err.str();
}

}  // namespace
