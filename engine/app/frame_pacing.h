#pragma once
// How long a real-clock frame loop sleeps after a frame, as a pure function of the frame's
// deadline and the time it ended, so that it can be tested on a fake clock.
//
//   FramePace p = PaceFrame(deadline, clock.Now(), 1.0 / 60);
//   Sleep(p.sleep);
//   deadline = p.nextDeadline;
//
// A frame that ends before its deadline sleeps until it; the next deadline is one period later,
// so a steady run keeps its phase. A frame that ends on or after its deadline does not sleep at
// all and the next deadline starts afresh one period from now: a late frame is never followed
// by a full period of sleep, and a run of late frames builds no debt to catch up. The first
// frame (no deadline yet, <= 0) does not sleep either.

namespace eng {

struct FramePace {
    double sleep = 0;         // seconds to wait before the next frame
    double nextDeadline = 0;  // the deadline to hand in after the next frame
};

constexpr FramePace PaceFrame(double deadline, double now, double period) {
    if (period <= 0) return {0, 0};
    if (deadline <= 0 || now >= deadline) return {0, now + period};
    return {deadline - now, deadline + period};
}

}  // namespace eng
