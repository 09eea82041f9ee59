/*
 * Keeps the shared simulation settings and the queue of delayed answers that the simulated
 * services use. Later stamps a callback with its due time on the engine's real-time clock; a hook
 * in the engine's Input phase then runs those that are due. The queue belongs to one engine run
 * and is emptied when Later is first called in another.
 */
#include "platform/sdk/sim.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/engine.h"

namespace plat::sdk {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

struct Pending {
    double due = 0;
    uint64_t order = 0;
    std::function<void()> fn;
};

struct Queue {
    uint64_t run = 0;
    int hook = -1;
    uint64_t next = 0;
    std::vector<Pending> items;
    std::vector<Pending> due;  // scratch of RunDue, kept so an answer costs no allocation
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

double Now(eng::Engine& e) {
    return e.GetTime().realtimeSinceStartup;
}

// Due items leave the queue before any of them runs, because a callback may call Later and grow
// `items`; what it adds waits for a later pass, even with a delay of 0. Items due in the same pass
// run in the order they were queued: 0.2 s queued before 0.1 s still runs first if one long frame
// covers both. The callbacks that ran stay in `due`, with what they captured, until the next pass
// clears it.
void RunDue(eng::Engine& e) {
    Queue& q = TheQueue();
    const double now = Now(e);
    std::vector<Pending>& due = q.due;
    due.clear();
    for (auto it = q.items.begin(); it != q.items.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = q.items.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (auto& p : due) {
        if (p.fn) p.fn();
    }
}

}  // namespace

// Case is ignored but blanks are not; nullopt lets the caller keep its present setting.
std::optional<AdFill> ParseAdFill(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "fill") return AdFill::Fill;
    if (t == "nofill") return AdFill::NoFill;
    if (t == "fail") return AdFill::Fail;
    if (t == "slow") return AdFill::Slow;
    return std::nullopt;
}

const char* AdFillName(AdFill f) {
    switch (f) {
        case AdFill::Fill:
            return "fill";
        case AdFill::NoFill:
            return "nofill";
        case AdFill::Fail:
            return "fail";
        case AdFill::Slow:
            return "slow";
    }
    return "fill";
}

std::optional<ConsentMode> ParseConsentMode(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "not_required" || t == "none") return ConsentMode::NotRequired;
    if (t == "required") return ConsentMode::Required;
    if (t == "error") return ConsentMode::Error;
    return std::nullopt;
}

SimSettings& SimSettings::Current() {
    static SimSettings s;
    return s;
}

// Assigned in place, so references obtained from Current stay valid and see the defaults.
void SimSettings::Reset() {
    Current() = SimSettings{};
}

// With no engine `fn` is dropped and never called, so callers must not count on an answer then.
void Later(double seconds, std::function<void()> fn) {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return;  // no game running: nobody to answer
    Queue& q = TheQueue();
    if (q.run != e->Serial()) {
        // Drops the old run's callbacks and sets `hook` back to -1, so the new engine gets its own
        // hook below.
        q = Queue{};
        q.run = e->Serial();
    }
    if (q.hook < 0) {
        q.hook = e->AddPhaseHook(
            eng::Phase::Input, [e] { RunDue(*e); }, -100);
    }
    q.items.push_back({Now(*e) + std::max(0.0, seconds), q.next++, std::move(fn)});
}

size_t PendingCount() {
    eng::Engine* e = eng::Engine::Current();
    const Queue& q = TheQueue();
    // Callbacks left over from another run are not counted.
    return e && q.run == e->Serial() ? q.items.size() : 0;
}

}  // namespace plat::sdk
