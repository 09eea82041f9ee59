#pragma once
// Loadable object trees (screens, popups, rooms) by asset reference (an engine service).
//
//   auto& prefabs = engine.GetService<eng::PrefabRegistry>();
//   prefabs.Register("Screens/HomeScreen", [](eng::SceneObject& parent) {
//       auto* root = parent.CreateChild("HomeScreen");
//       root->AddComponent<HomeScreen>();
//       return root;
//   });
//   eng::PrefabHandle h = prefabs.Instantiate("Screens/HomeScreen", screenLayer);
//   if (prefabs.Succeeded(h)) use(prefabs.Instance(h));
//   prefabs.Release(h);   // destroys the instance (end of frame) and lets go of its assets
//
// Instantiate builds at once, in the calling frame. A prefab registered with `ownsAssets` owns
// what its build loads from the AssetStore (the builder and the Awake/OnEnable it causes): its
// release frees, a frame later, those nothing else holds. Only use it for trees whose pictures
// nobody keeps beyond the instance (a long-lived manager that loads a picture during the build
// would be left holding a freed one). Without it, loads stay cached as direct loads do. An
// unknown reference, a builder that throws or returns nothing, or a root that is not a child of
// the parent gives a failed handle with a log line; whatever the builder made is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

class AssetStore;

// Builds the tree under `parent` and returns its root (a new child of `parent`).
using PrefabBuilder = std::function<SceneObject*(SceneObject& parent)>;

struct PrefabHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const PrefabHandle&) const = default;
};

class PrefabRegistry final : public Service {
  public:
    explicit PrefabRegistry(Engine& engine);

    // Replaces an earlier one of the same reference.
    void Register(std::string reference, PrefabBuilder builder, bool ownsAssets = false);
    bool Has(std::string_view reference) const;

    // Null parent: the scene root. The handle stays readable (also when failed) until released.
    PrefabHandle Instantiate(std::string_view reference, SceneObject* parent);

    bool Succeeded(PrefabHandle h) const;  // built, and not yet released
    bool Failed(PrefabHandle h) const;     // the build failed (see Error)
    // True while the instance is alive: built, not released, not destroyed some other way.
    bool IsValid(PrefabHandle h) const { return Instance(h) != nullptr; }
    SceneObject* Instance(PrefabHandle h) const;
    const std::string& Error(PrefabHandle h) const;
    const std::string& Reference(PrefabHandle h) const;

    // Destroys the instance (deferred to the end of the frame) and drops the handle. Releasing
    // an unknown or already released handle does nothing and returns false.
    bool Release(PrefabHandle h);
    size_t HandleCount() const { return records_.size(); }
    size_t InstanceCount(std::string_view reference) const;  // live instances of a reference

  private:
    struct Record {
        std::string reference;
        Ref<SceneObject> instance;
        uint64_t owner = 0;  // asset owner token
        std::string error;
    };
    Engine& engine_;
    AssetStore& assets_;
    struct Entry {
        PrefabBuilder build;
        bool ownsAssets = false;
    };
    std::unordered_map<std::string, Entry> builders_;
    std::unordered_map<uint64_t, Record> records_;
    uint64_t lastId_ = 0;
};

}  // namespace eng
