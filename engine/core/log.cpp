/*
 * Prints a line to stderr when its level reaches the threshold, then hands a string copy to the
 * sink if one is set. Both settings are function-local statics, so they exist from first use.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
LogLevel& StderrLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
    static const char* kTags[] = {"info", "warning", "error"};
    if (level >= StderrLevel()) {
        // A string_view need not be null-terminated, so the precision bounds the read.
        std::fprintf(stderr, "[%s] %.*s\n", kTags[static_cast<int>(level)],
                     static_cast<int>(text.size()), text.data());
    }
    if (auto& sink = CurrentSink()) sink(level, std::string(text));
}

Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void SetStderrLevel(LogLevel level) {
    StderrLevel() = level;
}

}  // namespace eng::log
