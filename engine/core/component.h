#pragma once
// Behaviour attached to a scene object. The engine calls the hooks in this order:
//   Awake      once, when the object is first active in the scene (before any frame it runs in)
//   OnEnable   each time the component becomes enabled and its object active in the hierarchy
//   Start      once, at the beginning of the first frame after it was first enabled
//   FixedUpdate / Update / LateUpdate / OnEndOfFrame   every frame while enabled and active
//   OnDisable  when it stops being enabled-and-active (its routines die here)
//   OnDestroy  once, when the object or component is destroyed (end of frame), if it had awoken
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class SceneObject;
class Engine;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override;

    SceneObject* Owner() const { return owner_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Routines die with this component's disable or destroy.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Deferred to the end of the frame, like object destruction.
    void Destroy();

    // Components that can be cloned with their object override this (see PV_CLONEABLE).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool hasRoutines_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    int32_t liveIndex_ = -1;  // slot in the engine's list of live components
};

#define PV_CLONEABLE(Type)                                     \
    std::unique_ptr<::eng::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                  \
    }

}  // namespace eng
