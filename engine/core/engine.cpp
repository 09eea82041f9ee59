/*
 * Runs the frame loop over a list of live components, sorted phase hooks and queued destroys. Tick
 * drives it all: hooks and component callbacks may enable, disable, add or destroy things at any
 * point, so the loops walk by index, slots are emptied rather than erased, and removal waits until
 * no loop depends on it. Scene changes come last in a frame, after the queued destroys.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guarded_hook.h"
#include "engine/core/log.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

}  // namespace

Engine* Engine::Current() {
    return g_engine;
}

Engine::Engine(Clock* clock) : scheduler_(time_) {
    if (g_engine) log::Warn("a second Engine was created; the newest becomes current");
    static uint64_t s_serial = 0;
    serial_ = ++s_serial;
    g_engine = this;
    if (!clock) {
        ownedClock_ = std::make_unique<RealClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
    startTime_ = lastTime_ = clock_->Now();
    root_ = std::make_unique<SceneObject>("<root>");
    root_->isEngineRoot_ = true;
    root_->transform.sizeDelta = {0, 0};
}

Engine::~Engine() {
    // Hooks and destructors that run during teardown reach the engine through Current(), so it has
    // to point here first.
    g_engine = this;
    // Scene first (components may still reach services in OnDestroy), then services, newest first.
    root_.reset();
    // Erased one by one because the map has no order; a service created from another's constructor
    // is recorded before it and so goes after it.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    g_engine = nullptr;
}

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    return (parent ? parent : root_.get())->CreateChild(std::move(name));
}

SceneObject* Engine::Find(std::string_view path) const {
    return root_->Find(path);
}

void Engine::ForEachComponent(const std::function<bool(Component*)>& fn,
                              bool includeInactive) const {
    // An explicit stack gives a depth-first walk, parents before children. Children are pushed in
    // reverse so that the first one is popped first, and skipping an object skips its whole
    // subtree.
    std::vector<const SceneObject*> stack{root_.get()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyRequested()) continue;
        if (!includeInactive && !o->ActiveSelf()) continue;
        for (auto& c : o->Components()) {
            if (c->IsDestroyRequested()) continue;
            if (!fn(c.get())) return;
        }
        auto& ch = o->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
}

// --- scenes ---

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    scenes_[index] = SceneEntry{std::move(name), std::move(builder)};
}

bool Engine::LoadScene(int index) {
    if (!scenes_.count(index)) {
        log::Error("LoadScene: no scene with index " + std::to_string(index));
        return false;
    }
    pendingScene_ = index;
    // Marks the old objects at once, so from here on ForEachComponent passes over them although
    // they are freed only at the end of the frame.
    for (auto& ch : root_->Children()) {
        if (!ch->dontDestroyOnLoad) ch->Destroy();
    }
    return true;
}

bool Engine::LoadSceneAsync(int index) {
    if (!scenes_.count(index)) {
        log::Error("LoadSceneAsync: no scene with index " + std::to_string(index));
        return false;
    }
    // The old scene stays up for one more frame, as an asynchronous load would.
    pendingScene_ = -2 - index;  // encoded: swap at the end of the next frame
    return true;
}

// --- live list ---

void Engine::OnComponentLive(Component* c) {
    c->liveIndex_ = static_cast<int32_t>(live_.size());
    live_.push_back(c);
    ++liveEpoch_;
    // A component disabled before its Start is queued again when it next goes live, since started_
    // is still false.
    if (!c->started_) pendingStart_.emplace_back(c);
}

void Engine::OnComponentUnlive(Component* c) {
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int32_t>(live_.size()) &&
        live_[c->liveIndex_] == c) {
        // The slot is emptied, not erased, so a ForEachLive in progress keeps its indices;
        // compaction waits for the outermost loop.
        live_[c->liveIndex_] = nullptr;
        ++liveHoles_;
    }
    c->liveIndex_ = -1;
    if (iterating_ == 0) CompactLive();
}

void Engine::CompactLive() {
    if (liveHoles_ == 0) return;
    // Slides the survivors down in order and renews their slots: [A, null, C] becomes [A, C], with
    // C moving from slot 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<int32_t>(w);
            live_[w++] = c;
        }
    }
    live_.resize(w);
    liveHoles_ = 0;
}

size_t Engine::LiveComponentCount() const {
    return live_.size() - liveHoles_;
}

template <class Fn>
void Engine::ForEachLive(Fn&& fn) {
    ++iterating_;
    // The count is taken up front, so components that go live during the pass wait for the next
    // one. Access is by index because their push_back may reallocate the vector.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->live_) fn(c);
    }
    --iterating_;
    if (iterating_ == 0) CompactLive();
}

// --- destroy ---

void Engine::QueueDestroy(SceneObject* o) {
    destroyObjects_.emplace_back(o);
}
void Engine::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
}

void Engine::ProcessDestroys() {
    // The size is read again each round, so a component queued by a hook in this loop is handled
    // in the same pass.
    for (size_t i = 0; i < destroyComponents_.size(); ++i) {
        Component* c = destroyComponents_[i].Get();
        if (!c || !c->owner_) continue;
        if (c->live_) {
            // Cleared first, so the hook sees an inactive component and cannot start new routines.
            c->live_ = false;
            OnComponentUnlive(c);
            GuardedHook("OnDisable", c, [&] { c->OnDisable(); });
            if (c->hasRoutines_) c->StopAllRoutines();
        }
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            GuardedHook("OnDestroy", c, [&] { c->OnDestroy(); });
        }
        // Also set when Awake never ran and OnDestroy was skipped; from here SetEnabled no longer
        // fires hooks.
        c->destroyed_ = true;
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    destroyComponents_.clear();

    for (size_t i = 0; i < destroyObjects_.size(); ++i) {
        SceneObject* o = destroyObjects_[i].Get();
        if (!o || !o->parent_) continue;
        if (o->InScene() && o->ActiveInHierarchy()) {
            // The subtree is still active in the tree here, so disable it by hand: every
            // component gets OnDisable (and loses its routines) before any gets OnDestroy.
            std::vector<Ref<Component>> comps;
            o->CollectComponents(comps, false);
            for (auto& r : comps) {
                Component* c = r.Get();
                if (!c || !c->live_) continue;
                c->live_ = false;
                OnComponentUnlive(c);
                GuardedHook("OnDisable", c, [&] { c->OnDisable(); });
                if (c->hasRoutines_) c->StopAllRoutines();
            }
        }
        o->RunDestroyHooks();
        if (!o->parent_) continue;  // a hook may have detached it
        auto self = o->Detach();
        self.reset();
    }
    destroyObjects_.clear();
}

// --- frame ---

int Engine::AddPhaseHook(Phase phase, std::function<void()> fn, int order) {
    int id = ++nextHookId_;
    Hook h{id, phase, order, std::move(fn)};
    if (runningHooks_ > 0) {
        // Inserting now would shift the hooks being run (one would run twice, one not at all).
        addedHooks_.push_back(std::move(h));
        return id;
    }
    InsertHook(std::move(h));
    return id;
}

void Engine::InsertHook(Hook h) {
    // upper_bound places a hook after those of equal phase and order, so ties run in the order
    // they were inserted.
    auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(it, std::move(h));
}

void Engine::RemovePhaseHook(int id) {
    // Only the function is cleared, which keeps the indices of a running phase steady; Tick erases
    // the empty entries at the end of the frame.
    for (auto& h : hooks_) {
        if (h.id == id) h.fn = nullptr;
    }
    for (auto& h : addedHooks_) {
        if (h.id == id) h.fn = nullptr;
    }
}

void Engine::RunPhase(Phase p) {
    ++runningHooks_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != p || !hooks_[i].fn) continue;
        try {
            // Runs a copy, because a hook that removes itself clears the stored function while it
            // is still executing.
            auto fn = hooks_[i].fn;
            fn();
        } catch (const std::exception& ex) {
            log::Error(std::string("engine phase hook failed: ") + ex.what());
        }
    }
    if (--runningHooks_ == 0 && !addedHooks_.empty()) {
        // Hooks added meanwhile join now: a later phase of this frame already runs them.
        for (auto& h : addedHooks_) {
            if (h.fn) InsertHook(std::move(h));
        }
        addedHooks_.clear();
    }
}

void Engine::ProcessStarts() {
    startScratch_.clear();
    // Components that go live during a Start land in the emptied list and are started by the next
    // call.
    std::swap(startScratch_, pendingStart_);
    for (auto& r : startScratch_) {
        Component* c = r.Get();
        // Enabling, disabling and enabling again queues a component twice; started_ makes the
        // second entry a no-op.
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            GuardedHook("Start", c, [&] { c->Start(); });
        }
    }
}

void Engine::SendApplicationFocus(bool hasFocus) {
    ForEachLive([&](Component* c) {
        GuardedHook("OnApplicationFocus", c, [&] { c->OnApplicationFocus(hasFocus); });
    });
}

void Engine::SendApplicationPause(bool paused) {
    ForEachLive([&](Component* c) {
        GuardedHook("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    });
}

void Engine::Tick() {
    g_engine = this;
    const double now = clock_->Now();
    // A clock that steps back counts as no time passed. The cap below then limits the deltas after
    // a long stall, while realtimeSinceStartup keeps the true elapsed time.
    const double raw = std::max(0.0, now - lastTime_);
    lastTime_ = now;
    const float udt = static_cast<float>(std::min<double>(raw, time_.maximumDeltaTime));
    time_.unscaledDeltaTime = udt;
    time_.deltaTime = udt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += udt;
    time_.realtimeSinceStartup = now - startTime_;
    ++time_.frameCount;

    RunPhase(Phase::Input);
    ProcessStarts();

    if (time_.fixedDeltaTime > 0) {
        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        // With a step of 0.02 and a delta of 0.05, two steps run and about 0.01 is carried into
        // the next frame.
        while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
            ForEachLive(
                [](Component* c) { GuardedHook("FixedUpdate", c, [&] { c->FixedUpdate(); }); });
            RunPhase(Phase::FixedUpdate);
            fixedAccumulator_ -= time_.fixedDeltaTime;
            ++steps;
        }
        // At the step cap the whole steps still owed are dropped and just the fraction is kept, so
        // a slow frame does not pile up work for later ones.
        if (steps == time_.maxFixedStepsPerFrame)
            fixedAccumulator_ = std::fmod(fixedAccumulator_, time_.fixedDeltaTime);
    }

    ForEachLive([](Component* c) { GuardedHook("Update", c, [&] { c->Update(); }); });
    scheduler_.ResumeUpdateWaits();
    RunPhase(Phase::AfterUpdate);
    ForEachLive([](Component* c) { GuardedHook("LateUpdate", c, [&] { c->LateUpdate(); }); });
    RunPhase(Phase::Late);
    RunPhase(Phase::Draw);
    scheduler_.ResumeEndOfFrame();
    ForEachLive([](Component* c) { GuardedHook("OnEndOfFrame", c, [&] { c->OnEndOfFrame(); }); });
    RunPhase(Phase::EndOfFrame);
    ProcessDestroys();

    // Index 3 was stored as -5, which leaves -1 free to mean nothing pending. This frame turns it
    // back into 3, and the end of the next frame takes the branch below.
    if (pendingScene_ <= -2) {
        // Async: swap at the end of the next frame; until then the old scene stays whole
        // (findable, not marked for destroy).
        pendingScene_ = -2 - pendingScene_;
    } else if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Reset before any hook or builder runs, so a load requested by one of them is kept for a
        // later frame.
        pendingScene_ = -1;
        for (auto& ch : root_->Children()) {  // LoadScene marked them already; async did not
            if (!ch->dontDestroyOnLoad) ch->Destroy();
        }
        // Destroys the old scene's objects before the builder creates new ones.
        ProcessDestroys();
        activeScene_ = index;
        auto it = scenes_.find(index);
        if (it != scenes_.end() && it->second.builder) it->second.builder(*this);
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

}  // namespace eng
