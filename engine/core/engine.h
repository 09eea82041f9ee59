#pragma once
// The engine: owns the scene tree, time, the routine scheduler and the frame loop.
//
// One frame (Tick), in this order:
//   1. time        clock read, deltas computed, frameCount + 1
//   2. Input       phase hooks (pointer, keys, focus)
//   3. Start       for components enabled since the last frame
//   4. FixedUpdate zero or more fixed steps (scaled time), then FixedUpdate phase hooks
//   5. Update      every live component
//   6. routines    frame, second, condition and child waits resume; then AfterUpdate hooks (tweens)
//   7. LateUpdate  every live component, then Late phase hooks (layout)
//   8. Draw        phase hooks (renderer)
//   9. end of frame: routines waiting for it, OnEndOfFrame of live components, EndOfFrame hooks
//  10. destroys    deferred destroys run (OnDisable, OnDestroy, free)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace eng {

enum class Phase { Input, FixedUpdate, AfterUpdate, Late, Draw, EndOfFrame };

// Long-lived engine systems (tweens, renderer, input, assets, ...) reached through the engine.
class Service {
  public:
    virtual ~Service() = default;
};

class Engine {
  public:
    // The clock is borrowed; a null clock means a real clock owned by the engine.
    explicit Engine(Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();  // the engine alive now (one at a time)
    // Distinct for every engine created in this process: one engine is one run of the game.
    uint64_t Serial() const { return serial_; }

    // --- scene ---
    SceneObject& Root() { return *root_; }
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Find(std::string_view path) const;  // "Top/Child/Leaf"
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent(
            [&](Component* c) {
                if (!found) found = dynamic_cast<T*>(c);
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent(
            [&](Component* c) {
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    // Visits live components (not destroyed or awaiting destroy); stop by returning false.
    void ForEachComponent(const std::function<bool(Component*)>& fn, bool includeInactive) const;

    // Scenes: a builder creates a scene's objects. Loading destroys every root object that is not
    // marked dontDestroyOnLoad (at the end of the frame), then builds the new scene.
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    bool LoadScene(int index);
    // Loads at the end of the next frame; the old scene stays up and findable until then.
    bool LoadSceneAsync(int index);
    int ActiveSceneIndex() const { return activeScene_; }

    // --- time ---
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Clock& GetClock() { return *clock_; }
    int targetFrameRate = 60;  // cap for real-clock loops; <= 0 means no cap
    bool vsync = false;

    // --- routines ---
    Scheduler& Routines() { return scheduler_; }

    // --- frame ---
    void Tick();
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    int AddPhaseHook(Phase phase, std::function<void()> fn, int order = 0);
    void RemovePhaseHook(int id);
    // Delivers focus / pause to every live component.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);

    // --- services ---
    template <class T>
    T& GetService() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto s = std::make_unique<T>(*this);
            T* raw = s.get();
            services_.emplace(typeid(T), std::move(s));
            serviceOrder_.push_back(typeid(T));
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- internals used by SceneObject and Component ---
    void OnComponentLive(Component* c);
    void OnComponentUnlive(Component* c);
    void QueueDestroy(SceneObject* o);
    void QueueDestroy(Component* c);
    size_t LiveComponentCount() const;
    // Counts components going live: unchanged, no component has gone live since it was read.
    uint64_t LiveEpoch() const { return liveEpoch_; }

  private:
    template <class Fn>
    void ForEachLive(Fn&& fn);
    void RunPhase(Phase p);
    void ProcessStarts();
    void ProcessDestroys();
    void CompactLive();

    uint64_t serial_ = 0;
    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_;
    double startTime_ = 0;
    double lastTime_ = 0;
    double fixedAccumulator_ = 0;
    Time time_;
    Scheduler scheduler_;
    std::unique_ptr<SceneObject> root_;

    std::vector<Component*> live_;
    uint64_t liveEpoch_ = 0;
    size_t liveHoles_ = 0;
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    struct Hook {
        int id;
        Phase phase;
        int order;
        std::function<void()> fn;
    };
    void InsertHook(Hook h);
    std::vector<Hook> hooks_;
    std::vector<Hook> addedHooks_;  // added while hooks run; they join when the phase ends
    int runningHooks_ = 0;
    int nextHookId_ = 0;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::unordered_map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool quit_ = false;

    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<std::type_index> serviceOrder_;
};

}  // namespace eng
