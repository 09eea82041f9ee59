#pragma once
// Shared by the fuzz targets: every target defines LLVMFuzzerTestOneInput, which libFuzzer calls
// (clang, scripts/fuzz) or replay_main.cpp calls over saved inputs (the normal build's tests).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace pvfuzz {

// Bad input is the point: keep the millions of warnings it earns off the terminal.
inline void QuietLog() {
    static const bool once = [] {
        eng::log::SetStderrLevel(
            static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pvfuzz
