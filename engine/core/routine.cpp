/*
 * Runs coroutines in steps, once per frame phase. Start takes over the coroutine frame and
 * ResumeAt runs it until it suspends or ends; awaiters note in the promise what they wait for, and
 * the two frame passes read that note to pick which routines to resume. Stopping marks an entry
 * dead, and Compact erases it later, when no resume is in progress. A resumed routine may start
 * others and so reallocate entries_, which is why ids and indexes, not pointers, are carried
 * across a resume.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {
namespace {
// Awaiters are given no scheduler or clock, so they reach both through these globals, which
// CurrentGuard sets for the length of a resume.
Scheduler* g_current = nullptr;
const Time* g_time = nullptr;

// Puts the previous values back on scope exit, so an outer resume finds its own scheduler and
// clock after a nested one.
struct CurrentGuard {
    Scheduler* prev;
    const Time* prevTime;
    CurrentGuard(Scheduler* s, const Time* t) : prev(g_current), prevTime(g_time) {
        g_current = s;
        g_time = t;
    }
    ~CurrentGuard() {
        g_current = prev;
        g_time = prevTime;
    }
};

const Time& Now() {
    static const Time kNone{};
    return g_time ? *g_time : kNone;
}
}  // namespace

Scheduler* Scheduler::Current() {
    return g_current;
}

// --- waits ---

void WaitFrames::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::Frames;
    // One frame awaited in frame 10 is due from frame 11 on.
    p.frame = Now().frameCount + frames;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().kind = WaitKind::EndOfFrame;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::Seconds;
    // Stored as an absolute time: 0.5 seconds awaited at 2.0 is due once the clock reaches 2.5.
    p.until = Now().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = WaitKind::RealSeconds;
    p.until = Now().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    // The condition must live in the promise, where ShouldResume calls it in later passes.
    p.predicate = std::move(condition);
}

// An empty routine has nothing to run, so the parent goes straight on.
bool Routine::ChildAwaiter::await_ready() {
    return !child;
}

// Returning false resumes the parent at once; true leaves it suspended until the child ends.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Scheduler* s = Scheduler::Current();
    if (!s) {  // not under a scheduler: run nothing, do not hang the parent
        child.destroy();
        return false;
    }
    const uint64_t parentId = s->currentId_;
    childId = s->StartHandle(s->currentOwner_, child);
    if (childId == 0) return false;  // finished at once: carry on without suspending
    // Looked up by id after the start, because the child's first run may have moved the entries.
    if (Scheduler::Entry* c = s->FindEntry(childId)) c->parent = parentId;
    auto& p = parent.promise();
    p.kind = WaitKind::Child;
    p.child = childId;
    return true;
}

// --- scheduler ---

Scheduler::~Scheduler() {
    for (auto& e : entries_) {
        if (!e.dead && e.handle) e.handle.destroy();
    }
}

RoutineHandle Scheduler::Start(ObjectId owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    return RoutineHandle{StartHandle(owner, h)};
}

// Ids rise and entries are appended, which keeps the list sorted for FindEntry. Returns 0 if the
// routine ended or was stopped during its first run.
uint64_t Scheduler::StartHandle(ObjectId owner, Routine::Handle h) {
    uint64_t id = ++nextId_;
    entries_.push_back(Entry{id, owner, h});
    ResumeAt(entries_.size() - 1);
    const Entry* e = FindEntry(id);
    return (e && !e->dead) ? id : 0;
}

void Scheduler::ResumeAt(size_t index) {
    CurrentGuard guard(this, &time_);
    Entry& e0 = entries_[index];
    uint64_t id = e0.id;
    ObjectId prevOwner = currentOwner_;
    const uint64_t prevId = currentId_;
    currentOwner_ = e0.owner;
    currentId_ = id;
    e0.running = true;
    // Clears the previous wait, so that Kill does not take an old child id for one still awaited.
    e0.handle.promise().kind = WaitKind::Ready;
    auto h = e0.handle;
    ++depth_;
    h.resume();
    --depth_;
    currentOwner_ = prevOwner;
    currentId_ = prevId;
    Entry* e = FindEntry(id);  // the vector may have grown meanwhile
    if (!e) return;
    e->running = false;
    // Stays 0 when the routine was stopped rather than finished; its parent then goes on in a
    // later update pass, when ShouldResume sees the child gone.
    uint64_t parent = 0;
    if (h.done()) parent = e->parent;
    // A routine stopped during its own run was only marked dead, and its frame is destroyed here.
    if (h.done() || e->dead) {
        if (h.done() && h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                log::Error(std::string("routine failed: ") + ex.what());
            } catch (...) {
                log::Error("routine failed with an unknown exception");
            }
        }
        e->dead = false;  // let Kill do the work once
        Kill(*e);
    }
    // A parent waiting on this child goes on at once, as after a function call, not a frame later.
    Entry* p = FindEntry(parent);
    if (p && p->handle && !p->dead && !p->running) {
        const Routine::promise_type& pp = p->handle.promise();
        if (pp.kind == WaitKind::Child && pp.child == id)
            ResumeAt(static_cast<size_t>(p - entries_.data()));
    }
}

void Scheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    needsCompact_ = true;
    // A coroutine must not be destroyed while it is executing.
    if (e.running) return;  // destroyed when its resume returns
    // A routine waiting for a child takes the child with it: the child is part of its body.
    uint64_t child = 0;
    // The child id is read first, because the promise is destroyed along with the frame.
    if (e.handle && e.handle.promise().kind == WaitKind::Child) child = e.handle.promise().child;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    if (Entry* c = FindEntry(child)) Kill(*c);
}

void Scheduler::Stop(RoutineHandle h) {
    if (Entry* e = FindEntry(h.id)) Kill(*e);
    // Inside a resume the erasing is left to the end of the pass, since callers further up still
    // hold indexes.
    if (depth_ == 0) Compact();
}

void Scheduler::StopAll(ObjectId owner) {
    for (auto& e : entries_) {
        if (e.owner == owner) Kill(e);
    }
    if (depth_ == 0) Compact();
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    const Entry* e = FindEntry(h.id);
    return e && !e->dead;
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

Scheduler::Entry* Scheduler::FindEntry(uint64_t id) {
    if (id == 0) return nullptr;
    // ids grow with the index, so a binary search finds the entry
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

const Scheduler::Entry* Scheduler::FindEntry(uint64_t id) const {
    return const_cast<Scheduler*>(this)->FindEntry(id);
}

bool Scheduler::ShouldResume(const Routine::promise_type& p) const {
    switch (p.kind) {
        case WaitKind::Ready:
            return true;
        case WaitKind::Frames:
            return time_.frameCount >= p.frame;
        case WaitKind::Seconds:
            return time_.time >= p.until;
        case WaitKind::RealSeconds:
            return time_.realtimeSinceStartup >= p.until;
        case WaitKind::Until: {
            // Calling an empty std::function would throw, so a missing condition counts as met.
            if (!p.predicate) return true;
            try {
                return p.predicate();
            } catch (const std::exception& ex) {
                log::Error(std::string("routine wait condition failed: ") + ex.what());
                // A condition that throws counts as met; otherwise it would fail and log again in
                // each pass.
                return true;
            }
        }
        case WaitKind::Child:
            return !IsRunning(RoutineHandle{p.child});
        case WaitKind::EndOfFrame:
            // These are resumed by ResumeEndOfFrame alone.
            return false;
    }
    return false;
}

void Scheduler::ResumeUpdateWaits() {
    const size_t n = entries_.size();  // routines started during this pass wait for the next
    // Goes by index because ResumeAt may grow the vector and invalidate iterators and references.
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running) continue;
        // A condition may stop routines; the list must not be compacted under this loop.
        ++depth_;
        const bool due = ShouldResume(e.handle.promise());
        --depth_;
        if (due) ResumeAt(i);
    }
    Compact();
}

// Gathers ids before resuming anything, so a routine that waits for the end of frame again is not
// resumed twice in one pass.
void Scheduler::ResumeEndOfFrame() {
    const size_t n = entries_.size();
    std::vector<uint64_t>& due = scratch_;  // reused: an idle frame allocates nothing
    due.clear();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.dead && !e.running && e.handle.promise().kind == WaitKind::EndOfFrame)
            due.push_back(e.id);
    }
    for (uint64_t id : due) {
        Entry* e = FindEntry(id);
        if (!e || e->dead || e->running) continue;
        // An earlier resume in this loop may have moved this routine on to another wait.
        if (e->handle.promise().kind != WaitKind::EndOfFrame) continue;
        ResumeAt(static_cast<size_t>(e - entries_.data()));
    }
    Compact();
}

void Scheduler::Compact() {
    if (!needsCompact_ || depth_ > 0) return;
    // erase_if keeps the remaining order, so the ids stay sorted for the binary search.
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.running; });
    needsCompact_ = false;
}

}  // namespace eng
