/*
 * Pins down the order in which a frame calls component hooks, phase hooks and routines, and how
 * time feeds the fixed steps. A probe component and one hook per tested phase write to the same
 * log, so a single comparison shows how they interleave. The manual frame lengths make the number
 * of fixed steps exact. The remaining tests cover the time counters and hooks that are added,
 * removed or throw while the engine runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"

namespace {

using Log = std::vector<std::string>;

// Writes every hook call into a shared log.
struct Probe : eng::Component {
    // The log is borrowed and has to outlive the component, whose last hooks run when it is
    // destroyed.
    explicit Probe(Log* l) : log(l) {}
    Log* log;
    bool destroyInUpdate = false;
    void Note(const char* what) { log->push_back(what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // The routine runs at once up to its first co_await, so "routine starts" comes right after
        // "Start" in the log.
        StartRoutine(Body());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Destroying is only a request here: the probe still gets LateUpdate and OnEndOfFrame, and
        // its routine still resumes, before OnDisable and OnDestroy close the frame.
        if (destroyInUpdate) Owner()->Destroy();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    eng::Routine Body() {
        Note("routine starts");
        co_await eng::NextFrame();
        Note("routine after a frame");
        co_await eng::WaitForEndOfFrame{};
        Note("routine at end of frame");
    }
};

// The log outlives the engine: a probe still writes to it while the engine tears down.
struct LogHolder {
    Log log;
};

// LogHolder has to stay the first base. Bases are destroyed in reverse order, so the log is still
// there while FrameTest takes the engine down.
class FrameOrderTest : public LogHolder, public coretest::FrameTest {
  protected:
    FrameOrderTest() {
        using eng::Phase;
        const std::pair<Phase, const char*> phases[] = {
            {Phase::Input, "input hooks"},
            {Phase::FixedUpdate, "fixed hooks"},
            {Phase::AfterUpdate, "after-update hooks"},
            {Phase::Late, "late hooks"},
            {Phase::Draw, "draw hooks"},
            {Phase::EndOfFrame, "end-of-frame hooks"},
        };
        for (auto& [phase, name] : phases) {
            // The hook copies the name pointer out of the loop's binding, which is gone by the
            // time the hook runs; the string literal it points to stays valid.
            engine.AddPhaseHook(phase, [this, name = name] { log.push_back(name); });
        }
    }
};

TEST_F(FrameOrderTest, HooksRoutinesAndPhasesRunInTheDocumentedOrder) {
    auto* probe = engine.CreateObject("Probe")->AddComponent<Probe>(&log);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));  // before the first frame
    log.clear();

    Frame(0.02);  // exactly one fixed step (50 Hz)
    EXPECT_EQ(log, (Log{"input hooks", "Start", "routine starts", "FixedUpdate", "fixed hooks",
                        "Update", "after-update hooks", "LateUpdate", "late hooks", "draw hooks",
                        "OnEndOfFrame", "end-of-frame hooks"}));
    log.clear();

    probe->destroyInUpdate = true;
    Frame(0.02);
    // Start is missing because it ran in the first frame. The routine resumes between Update and
    // the after-update hooks, and its end-of-frame part runs before OnEndOfFrame.
    EXPECT_EQ(log, (Log{"input hooks", "FixedUpdate", "fixed hooks", "Update",
                        "routine after a frame", "after-update hooks", "LateUpdate", "late hooks",
                        "draw hooks", "routine at end of frame", "OnEndOfFrame",
                        "end-of-frame hooks", "OnDisable", "OnDestroy"}));
    log.clear();
    Frame(0.02);
    // The probe is gone, and the phase hooks, which belong to the engine, carry on without it.
    EXPECT_EQ(log, (Log{"input hooks", "fixed hooks", "after-update hooks", "late hooks",
                        "draw hooks", "end-of-frame hooks"}));
}

TEST_F(FrameOrderTest, FixedStepsFollowTheAccumulatedScaledTime) {
    engine.CreateObject("Probe")->AddComponent<Probe>(&log);
    // Reading the count also empties the log, so each call reports only the steps since the one
    // before.
    auto fixedCalls = [&] {
        int n = 0;
        for (auto& l : log) n += l == "FixedUpdate";
        log.clear();
        return n;
    };
    // These lengths are exact in binary, so no rounding can shift a step. Two frames of 0.0625 add
    // up to one step of 0.125, and a frame of 0.25 then gives two.
    time().fixedDeltaTime = 0.125f;
    Frame(0.0625);
    EXPECT_EQ(fixedCalls(), 0);
    Frame(0.0625);
    EXPECT_EQ(fixedCalls(), 1);
    Frame(0.25);
    EXPECT_EQ(fixedCalls(), 2);
    // With a scale of 0 no scaled time builds up, so even a long frame makes no fixed step.
    time().timeScale = 0;
    Frame(0.25);
    EXPECT_EQ(fixedCalls(), 0);
}

TEST_F(FrameOrderTest, TimeCountsScaledUnscaledAndFrames) {
    Frame(0.25);
    time().timeScale = 0.5f;
    Frame(0.25);
    EXPECT_EQ(time().frameCount, 2);
    EXPECT_FLOAT_EQ(time().deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, 0.25f);
    // The first frame counts in full and the second at half speed: 0.25 + 0.125 = 0.375, against
    // 0.5 unscaled.
    EXPECT_DOUBLE_EQ(time().time, 0.375);
    EXPECT_DOUBLE_EQ(time().unscaledTime, 0.5);
    Frame(5.0);  // a stall: deltas are clamped, real time is not
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, time().maximumDeltaTime);
    // Real time keeps the whole stall: 0.25 + 0.25 + 5 = 5.5.
    EXPECT_DOUBLE_EQ(time().realtimeSinceStartup, 5.5);
}

TEST_F(FrameOrderTest, HookAddedWhileHooksRunDoesNotRerunOrSkipOthers) {
    int a = 0, b = 0, added = 0;
    engine.AddPhaseHook(
        eng::Phase::Draw,
        [&] {
            ++a;
            // The Input phase of this frame is already over, so the new hook first runs in the
            // next frame. The condition keeps the second frame from adding another one.
            if (a == 1) engine.AddPhaseHook(eng::Phase::Input, [&] { ++added; });
        },
        0);
    engine.AddPhaseHook(
        eng::Phase::Draw, [&] { ++b; }, 1);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(added, 0);
    Frame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(added, 1);
}

TEST_F(FrameOrderTest, RemovedHookStopsAtOnceAndFailingHookIsLogged) {
    coretest::LogCatcher catcher;
    int calls = 0;
    int id = engine.AddPhaseHook(eng::Phase::Late, [&] { ++calls; });
    // This hook throws in an early phase of both frames, so the Late hook's single call also shows
    // that the phases after a failure still run.
    engine.AddPhaseHook(eng::Phase::Input, [] { throw std::runtime_error("input broke"); });
    Frame();
    engine.RemovePhaseHook(id);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(catcher.Has("input broke"));
    // Both frames are counted although a hook threw in each.
    EXPECT_EQ(time().frameCount, 2);
}

}  // namespace
