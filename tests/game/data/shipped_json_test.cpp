// The data folder's JSON files are their sources without indentation (tools/json_compact, run by
// the build): the same values in the same order, in fewer bytes; a source that is not JSON fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/test_data_dir.h"

namespace {

namespace fs = std::filesystem;
using Ordered = nlohmann::ordered_json;

const std::string kTool = std::string(PV_TEST_BIN_DIR) + "/json_compact";

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int Compact(const std::string& in, const std::string& out) {
    return WEXITSTATUS(
        std::system(("'" + kTool + "' '" + in + "' '" + out + "' 2>/dev/null").c_str()));
}

TEST(ShippedJson, EveryShippedFileHoldsItsSourceInOrderAndIsSmaller) {
    const std::pair<fs::path, fs::path> trees[] = {
        {fs::path(PV_SOURCE_DIR) / "assets/data", fs::path(PV_DEFAULT_DATA_DIR)},
        {fs::path(PV_SOURCE_DIR) / "assets/doll", fs::path(PV_DEFAULT_DATA_DIR) / "doll"},
    };
    int files = 0;
    for (const auto& [src, dst] : trees) {
        for (const auto& e : fs::recursive_directory_iterator(src)) {
            if (e.path().extension() != ".json") continue;
            const fs::path shipped = dst / fs::relative(e.path(), src);
            SCOPED_TRACE(shipped.string());
            const std::string a = Read(e.path()), b = Read(shipped);
            ASSERT_FALSE(b.empty());
            // ordered_json compares member order too: a reader that walks members sees the same.
            EXPECT_EQ(Ordered::parse(a), Ordered::parse(b));
            EXPECT_EQ(b.find("\n "), std::string::npos) << "still indented";
            EXPECT_LE(b.size(), a.size());
            ++files;
        }
    }
    EXPECT_GE(files, 2);  // the catalog and the doll rig at least
}

TEST(ShippedJson, CompactsWithoutTouchingStringsAndRefusesWhatIsNotJson) {
    if (!fs::exists(kTool)) GTEST_SKIP() << "tools not built: " << kTool;  // the web's programs
    pvtest::TestDataDir dir;
    struct Case {
        const char* in;
        const char* want;  // empty: refused, nothing written
    };
    const Case cases[] = {
        {"{\n  \"b\": 1,\n  \"a\": [1, 2.5, -3e2]\n}\n", "{\"b\":1,\"a\":[1,2.5,-300.0]}\n"},
        {"{ \"say\": \"a  b\\n \\\"c\\\" \" }", "{\"say\":\"a  b\\n \\\"c\\\" \"}\n"},
        {"[ true, false, null, {} ]", "[true,false,null,{}]\n"},
        {"{\"cut\": [1, 2", ""},
        {"1 2", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        dir.Write("in.json", c.in);
        fs::remove(dir.File("out.json"));
        const int rc = Compact(dir.File("in.json"), dir.File("out.json"));
        if (*c.want) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(Read(dir.File("out.json")), c.want);
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_FALSE(fs::exists(dir.File("out.json")));
        }
    }
}

}  // namespace
