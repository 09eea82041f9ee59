/*
 * Swaps the engine's log sink for one that stores each line with its level, and puts the old one
 * back at the end, so overlapping captures must end in reverse order.
 */
#pragma once
// Collects engine log lines while alive.
#include <string>
#include <vector>

#include "engine/core/log.h"

class LogCapture {
  public:
    LogCapture() {
        // The sink keeps `this`, so the object must not be copied or moved while it captures.
        previous_ = eng::log::SetSink([this](eng::LogLevel level, const std::string& text) {
            lines_.push_back({level, text});
        });
    }
    ~LogCapture() { eng::log::SetSink(previous_); }

    // Lines at `level` that contain `part`.
    int Count(eng::LogLevel level, const std::string& part = "") const {
        int n = 0;
        for (const auto& l : lines_)
            n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    void Clear() { lines_.clear(); }

  private:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    eng::log::Sink previous_;
};
