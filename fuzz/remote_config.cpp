// The remote-configuration declarations (RemoteConfig/RemoteConfigData.json) and their defaults
// as each reader parses them.
#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"
#include "fuzz_support.h"
#include "game/services/qf_data.h"

using QuenfoldSDK::QF_Data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    auto doc = eng::ReadJson(pvfuzz::Text(data, size), "fuzz");
    if (!doc) return 0;
    auto cfg = QuenfoldSDK::QF_RemoteConfig::FromJson(*doc, nullptr);
    if (!cfg) return 0;
    for (const auto& d : cfg->Data()) {
        // The parsed defaults are dropped; a reader only has to survive them.
        QF_Data::ParseIntDefault(d);
        QF_Data::ParseBoolDefault(d.DefaultValue);
        // Each declaration must be found by its own name. When two share a name either may come
        // back, since only null traps.
        if (cfg->Find(d.VariableName) == nullptr) __builtin_trap();
    }
    return 0;
}
