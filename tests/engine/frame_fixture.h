#pragma once
// Shared by the engine and app-shell tests: an engine on a manual clock, and a log catcher.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace coretest {

// One engine whose time moves only when a test calls Frame().
class FrameTest : public ::testing::Test {
  protected:
    void Frame(double dt = 0.25) {
        clock.Advance(dt);
        engine.Tick();
    }
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    eng::Time& time() { return engine.GetTime(); }

    eng::ManualClock clock;
    eng::Engine engine{&clock};
};

// Records every log line while alive; nothing reaches stderr meanwhile.
class LogCatcher {
  public:
    LogCatcher() {
        previous_ = eng::log::SetSink(
            [this](eng::LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
        eng::log::SetStderrLevel(
            static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
    }
    ~LogCatcher() {
        eng::log::SetSink(std::move(previous_));
        eng::log::SetStderrLevel(eng::LogLevel::Info);
    }
    int Count(eng::LogLevel level) const {
        int n = 0;
        for (auto& l : lines) n += l.first == level ? 1 : 0;
        return n;
    }
    bool Has(const std::string& part) const {
        for (auto& l : lines) {
            if (l.second.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::pair<eng::LogLevel, std::string>> lines;

  private:
    eng::log::Sink previous_;
};

}  // namespace coretest
