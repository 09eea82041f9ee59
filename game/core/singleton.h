#pragma once
// The three singleton bases of the game's managers. Each T has its own static slot.
//
//   class UIManager : public QSingleton<UIManager> { void Awake() override { QSingleton::Awake();
//   ... } }; UIManager::Instance()->ShowTransition(...);
//
// Slots hold weak refs: a destroyed manager reads as empty, never as a dangling pointer.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace pellavine {

// Demangled type name; `bare` drops the namespaces ("QuenfoldSDK::MediationManager" ->
// "MediationManager"), otherwise namespaces are written with dots as the game's logs expect.
std::string TypeNameOf(const std::type_info& type, bool bare);

// Found or registered, never created. The first instance created wins.
template <class T>
class QSingleton : public eng::Component {
  public:
    static T* Instance() {
        std::lock_guard<std::mutex> lock(Lock());
        if (!Slot().Get()) {
            eng::Engine* e = eng::Engine::Current();
            Slot() = e ? e->FindObjectOfType<T>(true) : nullptr;
        }
        return Slot().Get();
    }
    void Awake() override {
        if (!Slot().Get()) Slot() = static_cast<T*>(this);
    }

  private:
    static eng::Ref<T>& Slot() {
        static eng::Ref<T> slot;
        return slot;
    }
    static std::mutex& Lock() {
        static std::mutex m;
        return m;
    }
};

// Found, or created on an object named after the type. Closed for the rest of the run once the
// instance has been destroyed (the application is quitting).
template <class T>
class QF_Singleton : public eng::Component {
  public:
    static T* Instance() {
        eng::Engine* e = eng::Engine::Current();
        if (!e) return nullptr;
        if (QuitRun() == e->Serial()) return nullptr;
        if (!Slot().Get()) {
            T* found = e->FindObjectOfType<T>(true);
            if (!found) {
                eng::SceneObject* o = e->CreateObject(pellavine::TypeNameOf(typeid(T), true));
                found = o->AddComponent<T>();
            }
            Slot() = found;
        }
        return Slot().Get();
    }
    static bool Exists() { return Slot().Get() != nullptr; }
    static void Reset() { Slot().Reset(); }
    void OnDestroy() override {
        if (eng::Engine* e = eng::Engine::Current()) QuitRun() = e->Serial();
    }

  private:
    static eng::Ref<T>& Slot() {
        static eng::Ref<T> slot;
        return slot;
    }
    static uint64_t& QuitRun() {  // serial of the engine run in which the instance died
        static uint64_t run = 0;
        return run;
    }
};

// The lazy, self-creating variant: "_SingleBehaviour_<Full.Type.Name>".
template <class T>
class Singleton : public eng::Component {
  public:
    static T* Instance() {
        if (!Slot().Get()) {
            eng::Engine* e = eng::Engine::Current();
            if (!e) return nullptr;
            T* found = e->FindObjectOfType<T>(true);
            if (!found) {
                eng::SceneObject* o = e->CreateObject(
                    "_SingleBehaviour_<" + pellavine::TypeNameOf(typeid(T), false) + ">");
                found = o->AddComponent<T>();
            }
            Slot() = found;
        }
        return Slot().Get();
    }

  private:
    static eng::Ref<T>& Slot() {
        static eng::Ref<T> slot;
        return slot;
    }
};

}  // namespace pellavine
