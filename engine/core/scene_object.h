#pragma once
// A named node of the scene tree with a rect transform, an active flag, a render layer and
// components. Children and components are owned here; everything else holds a Ref.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace eng {

class Engine;

class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    RectTransform transform;         // public: layout code reads and writes it directly
    std::string layer = "UI";        // render layer name: "UI", "Character", ...
    bool dontDestroyOnLoad = false;  // survives a scene load (roots only)

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool InScene() const;  // attached under the engine's root

    // --- hierarchy ---
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    SceneObject* CreateChild(std::string name);
    // Attaches a detached tree as the last child (or at index); returns it.
    SceneObject* AddChild(std::unique_ptr<SceneObject> child, int index = -1);
    // Moves this object under another parent (keeps its rect fields as they are).
    void SetParent(SceneObject* newParent, int index = -1);
    std::unique_ptr<SceneObject> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }  // drawn first: at the back
    void SetAsLastSibling() { SetSiblingIndex(-1); }  // drawn last: at the front
    // Finds by relative path "A/B/C" (names of children, one level each); nullptr if none.
    SceneObject* Find(std::string_view path) const;
    // Finds the first descendant with this name, depth first.
    SceneObject* FindDeep(std::string_view name) const;
    std::string Path() const;  // "Root/Child/Leaf" from the top-level object

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy() && InScene()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* AttachComponent(std::unique_ptr<Component> c);

    // --- lifetime ---
    // Deferred: the object and its subtree go at the end of the frame. Refs read empty after.
    void Destroy();
    // Deep copy: names, transforms, layers, flags and cloneable components (see PV_CLONEABLE).
    std::unique_ptr<SceneObject> Clone() const;

    // --- geometry ---
    Vec2 ParentSize() const;     // size of the parent's rect (0,0 for a root)
    Rect LocalRect() const;      // own rect relative to own pivot
    Mat2D LocalMatrix() const;   // local → parent space
    Mat2D WorldMatrix() const;   // local → root space (logical pixels or world units)
    Vec2 WorldPosition() const;  // pivot in root space
    void SetWorldPosition(Vec2 p);
    Vec2 LocalPosition() const;  // pivot in parent space
    void SetLocalPosition(Vec2 p);
    Vec2 RectSize() const { return LocalRect().Size(); }

  private:
    friend class Engine;
    friend class Component;
    void PropagateActivation(bool nowActive);
    void CollectComponents(std::vector<Ref<Component>>& out, bool activeOnly) const;
    void MarkDestroyRequested();
    void RunDestroyHooks();

    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool isEngineRoot_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace eng
