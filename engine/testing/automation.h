#pragma once
// Automation mode: JSON commands, one a line, each answered by one JSON line.
//
//   {"cmd":"tap","path":"HomeScreen/BattleBtn"}   ->  {"ok":true}
//   {"cmd":"text","path":"Demo/Count"}            ->  {"ok":true,"text":"3"}
//   {"cmd":"nope"}                                ->  {"ok":false,"error":"unknown command 'nope'"}
//
// The protocol is documented in docs/automation.md. The session drives whatever implements
// AutomationTarget (the test driver in the game; a fake in tests).
#include <istream>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace eng {

class AutomationTarget {
  public:
    virtual ~AutomationTarget() = default;
    // Each returns false and fills `error` when the path matches nothing (or the action fails).
    virtual bool Exists(const std::string& path) = 0;
    virtual bool Tap(const std::string& path, std::string& error) = 0;
    virtual std::optional<std::string> ReadText(const std::string& path, std::string& error) = 0;
    virtual std::optional<bool> IsActive(const std::string& path, std::string& error) = 0;
    // Extra facts about an object for "find": position, size, colour...
    virtual nlohmann::json Describe(const std::string& path) = 0;
    virtual void StepFrames(int frames) = 0;
    virtual void AdvanceSeconds(double seconds) = 0;
    virtual int64_t FrameCount() const = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual nlohmann::json Tree() = 0;  // the active object tree
};

class AutomationSession {
  public:
    explicit AutomationSession(AutomationTarget& target) : target_(target) {}

    // Handles one command line and returns the answer (never throws). A line longer than
    // kMaxLineBytes, nested deeper than kMaxDepth or not valid UTF-8 gets an error answer.
    nlohmann::json Handle(const std::string& line);
    // Reads lines until "quit" or end of input; writes one answer line each, flushed.
    void Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit_; }

    static constexpr size_t kMaxLineBytes = 64 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxStepFrames = 1'000'000;         // one command, at most
    static constexpr double kMaxAdvanceSeconds = 24 * 3600;  // one command, at most

  private:
    nlohmann::json Dispatch(const nlohmann::json& cmd);
    AutomationTarget& target_;
    bool quit_ = false;
};

}  // namespace eng
