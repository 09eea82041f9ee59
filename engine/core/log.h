#pragma once
// The engine log. Lines go to stderr and to an optional sink (tests capture with LogCapture).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

namespace log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view t) {
    Write(LogLevel::Info, t);
}
inline void Warn(std::string_view t) {
    Write(LogLevel::Warning, t);
}
inline void Error(std::string_view t) {
    Write(LogLevel::Error, t);
}

using Sink = std::function<void(LogLevel, const std::string&)>;
// Installs a sink that sees every line; returns the previous one. Pass nullptr to remove.
Sink SetSink(Sink sink);
// Lines below this level are not printed to stderr (the sink still sees them).
void SetStderrLevel(LogLevel level);
}  // namespace log

}  // namespace eng
