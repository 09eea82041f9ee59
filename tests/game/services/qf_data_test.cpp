// Remote values before anything was fetched: declared defaults, cached values, undeclared keys
// and the shipped declaration asset.
#include "game/services/qf_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "platform/log_capture.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using QuenfoldSDK::DATA_TYPE;
using QuenfoldSDK::QF_Data;
using QuenfoldSDK::QF_RemoteConfig;
using QuenfoldSDK::RemoteConfigData;

namespace {

// Gives each test a preference store of its own in a temporary folder. QF_Data keeps its
// declarations in static state, so they are reset on both sides of a test; otherwise one test's
// list would still answer the next.
class QFDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir / "p.db"));
        QF_Data::ResetRemoteConfig();
    }
    void TearDown() override {
        QF_Data::ResetRemoteConfig();
        plat::PreferenceStore::SetDefault(nullptr);
    }
    // Hands QF_Data a list built in the test, and its ownership with the unique_ptr. A test that
    // skips this and asks for a remote value gets what QF_Data loads from the asset store instead.
    void Declare(std::vector<RemoteConfigData> list) {
        auto cfg = std::make_unique<QF_RemoteConfig>();
        for (auto& d : list) cfg->Add(d);
        QF_Data::SetRemoteConfig(std::move(cfg));
    }
    plat::PreferenceStore& Store() { return plat::PreferenceStore::Default(); }
    TempDir dir;
};

}  // namespace

TEST_F(QFDataTest, DeclaredDefaultsAreReadAsTheirTypesSay) {
    // Defaults are declared as text and converted on reading. For a boolean the word true counts
    // in any letter case, and "1" reads as false.
    Declare({{"upper", DATA_TYPE::BOOLEAN, "TRUE"},
             {"one", DATA_TYPE::BOOLEAN, "1"},
             {"mixed", DATA_TYPE::BOOLEAN, "tRuE"},
             {"off", DATA_TYPE::BOOLEAN, "false"},
             {"interval", DATA_TYPE::NUMBER, "30"},
             {"negative", DATA_TYPE::NUMBER, "-5"},
             {"text", DATA_TYPE::STRING, "{\"a\":1}"}});
    EXPECT_TRUE(QF_Data::GetBoolData("upper"));
    EXPECT_FALSE(QF_Data::GetBoolData("one"));
    EXPECT_TRUE(QF_Data::GetBoolData("mixed"));
    EXPECT_FALSE(QF_Data::GetBoolData("off"));
    EXPECT_EQ(QF_Data::GetIntData("interval"), 30);
    EXPECT_EQ(QF_Data::GetIntData("negative"), -5);
    EXPECT_EQ(QF_Data::GetStringData("text"), "{\"a\":1}");
    EXPECT_TRUE(Store().List().empty());  // reading writes nothing
}

TEST_F(QFDataTest, CachedValuesWinAndOnlyAnIntegerOneIsTrue) {
    Declare({{"flag", DATA_TYPE::BOOLEAN, "true"},
             {"n", DATA_TYPE::NUMBER, "30"},
             {"s", DATA_TYPE::STRING, "default"}});
    // The declared default is true, so a false here can come only from the cached 2, which is not
    // 1.
    Store().SetInt("flag", 2);
    EXPECT_FALSE(QF_Data::GetBoolData("flag"));
    Store().SetInt("flag", 1);
    EXPECT_TRUE(QF_Data::GetBoolData("flag"));
    // A cached 0 is a value and not a sign of absence, so the default 30 must not come back.
    Store().SetInt("n", 0);
    EXPECT_EQ(QF_Data::GetIntData("n"), 0);
    Store().SetString("s", "");
    EXPECT_EQ(QF_Data::GetStringData("s"), "");
}

TEST_F(QFDataTest, UndeclaredKeysWarnAndReadAsNothing) {
    Declare({{"n", DATA_TYPE::NUMBER, "30"}});
    Store().SetInt("ghost", 1);  // cached but not declared: still unknown
    LogCapture logs;
    EXPECT_EQ(QF_Data::GetIntData("ghost"), 0);
    EXPECT_FALSE(QF_Data::GetBoolData("ghost"));
    EXPECT_EQ(QF_Data::GetStringData("ghost"), "");
    EXPECT_EQ(QF_Data::GetIntData("N"), 0);  // names are case-sensitive
    // Each getter warns on its own: one int, one bool and one string read of ghost make 3.
    EXPECT_EQ(
        logs.Count(eng::LogLevel::Warning, "Fetching Remote Config Data Key ghost not found!"), 3);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Key N not found!"), 1);
}

TEST_F(QFDataTest, ABrokenNumberDefaultReadsZeroWithAWarning) {
    // Trailing letters spoil the whole number, so "30s" gives 0 and not 30, while the spaces
    // around 12 are accepted. Only n adds to the warning count.
    Declare({{"n", DATA_TYPE::NUMBER, "30s"}, {"m", DATA_TYPE::NUMBER, " 12 "}});
    LogCapture logs;
    EXPECT_EQ(QF_Data::GetIntData("n"), 0);
    EXPECT_EQ(QF_Data::GetIntData("m"), 12);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "not an integer"), 1);
}

TEST_F(QFDataTest, TheDeclarationReaderSkipsBadRecords) {
    // Type may be a number, as in a, or a name, as in b and d. Of the seven records three are kept
    // and four are skipped with one warning each, among them the unknown Type 9 and the bare 42.
    const auto doc = nlohmann::json::parse(R"({"_data": [
        {"VariableName": "a", "Type": 0, "DefaultValue": "7"},
        {"VariableName": "", "Type": 1},
        {"Type": 2, "DefaultValue": "x"},
        {"VariableName": "b", "Type": "BOOLEAN", "DefaultValue": "TRUE"},
        {"VariableName": "c", "Type": 9, "DefaultValue": "x"},
        42,
        {"VariableName": "d", "Type": "STRING"}]})");
    LogCapture logs;
    std::string why;
    auto cfg = QF_RemoteConfig::FromJson(doc, &why);
    ASSERT_NE(cfg, nullptr);
    ASSERT_EQ(cfg->Data().size(), 3u);
    EXPECT_EQ(cfg->Data()[0].VariableName, "a");
    EXPECT_EQ(cfg->Data()[1].Type, DATA_TYPE::BOOLEAN);
    EXPECT_EQ(cfg->Data()[2].DefaultValue, "");
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning), 4);
    EXPECT_EQ(QF_RemoteConfig::FromJson(nlohmann::json::parse("[1,2]"), &why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST_F(QFDataTest, TheShippedAssetDeclaresEveryCachedKey) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    const QF_RemoteConfig* cfg = QF_Data::RemoteConfig();
    ASSERT_NE(cfg, nullptr) << "RemoteConfig/RemoteConfigData missing from the data folder";
    const std::pair<const char*, DATA_TYPE> keys[] = {
        {"ads_interval", DATA_TYPE::NUMBER},
        {"resume_ads", DATA_TYPE::BOOLEAN},
        {"show_loading_resume_inter", DATA_TYPE::BOOLEAN},
        {"hide_inter_ads", DATA_TYPE::BOOLEAN},
        {"rating_popup", DATA_TYPE::BOOLEAN},
        {"rating_location", DATA_TYPE::NUMBER},
        {"show_mrec_admob", DATA_TYPE::BOOLEAN},
        {"show_collapsible_banner", DATA_TYPE::BOOLEAN},
        {"show_open_ads", DATA_TYPE::BOOLEAN},
        {"show_open_ads_first_open", DATA_TYPE::BOOLEAN},
        {"collap_interval", DATA_TYPE::NUMBER},
        {"collapsible_banner_reload_time", DATA_TYPE::NUMBER},
        {"hien_qc", DATA_TYPE::BOOLEAN},
    };
    // The count and the lookups below work together: 13 declarations, with each of the 13 distinct
    // names found, leave no room for an extra one in the asset.
    EXPECT_EQ(cfg->Data().size(), std::size(keys));
    LogCapture logs;
    for (auto [key, type] : keys) {
        const RemoteConfigData* d = cfg->Find(key);
        ASSERT_NE(d, nullptr) << key;
        EXPECT_EQ(d->Type, type) << key;
        // Nothing is cached in this test's store, so the getter returns the declared default, and
        // an unparsable one would show up as 0.
        if (type == DATA_TYPE::NUMBER) {
            EXPECT_GT(QF_Data::GetIntData(key), 0) << key;
        }
        // The text itself is checked because a default such as "1" would read as false, just like
        // a deliberate "false".
        if (type == DATA_TYPE::BOOLEAN) {
            const std::string v = d->DefaultValue;
            EXPECT_TRUE(v == "true" || v == "false") << key << ": " << v;
        }
    }
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning), 0);
    // Read straight from the service, never cached: not declared.
    for (const char* key : {"data_item", "bg_remote_config", "draw_theme"})
        EXPECT_EQ(cfg->Find(key), nullptr) << key;
}

TEST_F(QFDataTest, AMissingAssetMakesEveryKeyUnknown) {
    TempDir emptyData;
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    // The folder has to change before the first read, since that read is what triggers loading.
    engine.GetService<eng::AssetStore>().SetDataRoot(emptyData.Path());
    LogCapture logs;
    EXPECT_FALSE(QF_Data::GetBoolData("resume_ads"));
    EXPECT_EQ(QF_Data::GetIntData("ads_interval"), 0);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Remote Config not set"), 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "not found!"), 2);
}

TEST_F(QFDataTest, ADeeplyNestedDefaultIsRefusedNotRecursedInto) {
    TempDir data;
    std::filesystem::create_directories(data / "RemoteConfig");
    // A parser that makes a call per level could run out of stack on 200,000 levels, so the depth
    // limit has to act before that.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');  // 400 KB
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(data / "RemoteConfig/RemoteConfigData.json")
        << R"({"_data": [{"VariableName": "ads_interval", "Type": 0, "DefaultValue": )" << deep
        << "}]}";
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    engine.GetService<eng::AssetStore>().SetDataRoot(data.Path());
    LogCapture logs;
    // One bad default costs the whole list, and the getter call after it adds no second depth
    // warning.
    EXPECT_EQ(QF_Data::RemoteConfig(), nullptr);
    EXPECT_EQ(QF_Data::GetIntData("ads_interval"), 0);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "nested deeper than"), 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Remote Config not set"), 1);
}

TEST_F(QFDataTest, InterstitialCounterDefaultsToZero) {
    EXPECT_EQ(QF_Data::AFInterDisplayedTime(), 0);
    QF_Data::SetAFInterDisplayedTime(3);
    // The fallback -1 differs from the stored 3, so a write that never reached this key would be
    // noticed.
    EXPECT_EQ(Store().GetInt("af_inters_displayed_times", -1), 3);
    EXPECT_EQ(QF_Data::AFInterDisplayedTime(), 3);
}
