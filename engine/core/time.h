#pragma once
// Frame time. The clock is injected: RealClock for play, ManualClock for tests and headless runs
// (time moves only when the test advances it).
#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds, monotonic
};

class RealClock final : public Clock {
  public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

// What components read each frame. All durations in seconds.
struct Time {
    float deltaTime = 0;              // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;      // clamped, not scaled
    float timeScale = 1;              // 0 stops scaled time
    double time = 0;                  // scaled time since start
    double unscaledTime = 0;          // sum of unscaled deltas
    double realtimeSinceStartup = 0;  // clock time since start, unclamped
    int64_t frameCount = 0;           // 1 in the first frame
    float fixedDeltaTime = 0.02f;     // fixed step (50 Hz unless configured)
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
};

}  // namespace eng
