/*
 * Keeps a tree in which objects own their components and children, and turns changes in that tree
 * into component hooks. An object counts as live when its topmost ancestor is the engine root and
 * neither it nor an ancestor is inactive. Switching, attaching, detaching and moving compare this
 * state before and after, and PropagateActivation runs the hooks when it differs. Flags on the
 * component make Awake and OnDestroy run once and pair OnEnable with OnDisable. Hooks may alter
 * the tree, so passes walk weak refs and check the state again as they go.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <deque>

#include "engine/core/engine.h"
#include "engine/core/guarded_hook.h"
#include "engine/core/log.h"

namespace eng {

void LogHookFailure(const char* what, const Component* c, const std::exception& ex) {
    log::Error(std::string(what) + " failed on '" + (c->Owner() ? c->Owner()->Name() : "?") +
               "': " + ex.what());
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Objects freed outside the deferred path (a detached tree, engine teardown) still get
    // their hooks, innermost state first.
    bool anyLive = false;
    for (auto& c : components_) anyLive |= c->live_;
    // Live components may also sit further down, so having children is enough reason to search the
    // whole subtree.
    if (anyLive || !children_.empty()) {
        std::vector<Ref<Component>> comps;
        CollectComponents(comps, false);
        Engine* e = Engine::Current();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (c && c->live_) {
                // Cleared before the hook, so a nested pass started by OnDisable does not disable
                // the component again.
                c->live_ = false;
                if (e) e->OnComponentUnlive(c);
                GuardedHook("OnDisable", c, [&] { c->OnDisable(); });
                if (c->hasRoutines_) c->StopAllRoutines();
            }
        }
    }
    for (auto& c : components_) {
        // OnDestroy is owed only to components that had Awake, and destroyed_ skips those already
        // served by RunDestroyHooks.
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            Component* raw = c.get();
            GuardedHook("OnDestroy", raw, [&] { raw->OnDestroy(); });
        }
    }
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

bool SceneObject::InScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->isEngineRoot_;
}

// Under an inactive parent or outside the scene the flag changes but no hooks run; they follow
// when the object becomes live.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasLive = InScene() && ActiveInHierarchy();
    activeSelf_ = active;
    bool isLive = InScene() && ActiveInHierarchy();
    if (wasLive != isLive) PropagateActivation(isLive);
}

// Lists parents before children and components in the order they were added. With activeOnly, an
// inactive object leaves out its whole subtree.
void SceneObject::CollectComponents(std::vector<Ref<Component>>& out, bool activeOnly) const {
    if (activeOnly && !activeSelf_) return;
    for (auto& c : components_) out.emplace_back(c.get());
    for (auto& ch : children_) ch->CollectComponents(out, activeOnly);
}

void SceneObject::PropagateActivation(bool nowActive) {
    Engine* e = Engine::Current();
    if (!e) return;
    // Scratch lists reused from call to call, so that toggling pooled objects (list rows)
    // allocates nothing once warm; a deque because hooks below may activate objects again.
    static std::deque<std::vector<Ref<Component>>> scratch;
    static size_t depth = 0;
    if (scratch.size() <= depth) scratch.emplace_back();
    // Appending to a deque leaves references to its elements valid, so this list survives a nested
    // call that adds another.
    std::vector<Ref<Component>>& comps = scratch[depth];
    comps.clear();
    // Each nested call takes the next list, and the destructor gives the level back on every way
    // out.
    struct Depth {
        size_t& d;
        explicit Depth(size_t& v) : d(++v) {}
        ~Depth() { --d; }
    } guard(depth);
    // Deactivation must collect inactive objects too: SetActive(false) has already cleared this
    // object's flag, so an active-only walk would return nothing.
    CollectComponents(comps, nowActive);
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || c->destroyed_ || !c->owner_) continue;
        SceneObject* o = c->owner_;
        // Worked out again for each component, because an earlier hook may have detached or
        // switched its object.
        bool objLive = o->InScene() && o->ActiveInHierarchy();
        if (nowActive) {
            if (!objLive) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                GuardedHook("Awake", c, [&] { c->Awake(); });
            }
            // Awake may have disabled the component or taken its object out of the scene, so
            // everything is checked again before OnEnable.
            if (c->enabled_ && !c->live_ && !c->destroyed_ && o->InScene() &&
                o->ActiveInHierarchy()) {
                c->live_ = true;
                e->OnComponentLive(c);
                GuardedHook("OnEnable", c, [&] { c->OnEnable(); });
            }
        } else if (c->live_ && !objLive) {
            c->live_ = false;
            e->OnComponentUnlive(c);
            GuardedHook("OnDisable", c, [&] { c->OnDisable(); });
            // Comes after OnDisable, so routines started in that hook are stopped too.
            if (c->hasRoutines_) c->StopAllRoutines();
        }
    }
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

// Takes ownership. With three children, index 1 inserts before the second, while -1 or 3 appends.
// Hooks run before this returns if the new place is live.
SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    if (!child) return nullptr;
    SceneObject* raw = child.get();
    raw->parent_ = this;
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    if (raw->InScene() && raw->ActiveInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

// Hands ownership to the caller, or returns null if there is no parent. Liveness is read before
// the link is cut, because afterwards the object is no longer in the scene.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (!parent_) return nullptr;
    bool wasLive = InScene() && ActiveInHierarchy();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is moved out before the erase, which would otherwise free this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    if (wasLive) PropagateActivation(false);
    return self;
}

// An object without a parent is left alone, since its unique_ptr is held elsewhere and cannot be
// moved from here. With the same parent, only the sibling order changes.
void SceneObject::SetParent(SceneObject* newParent, int index) {
    if (!newParent || newParent == parent_ || !parent_) {
        if (newParent == parent_ && newParent) SetSiblingIndex(index);
        return;
    }
    // Walks up from the new parent; meeting this object there would mean a cycle cut off from the
    // root.
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            log::Warn("SetParent: '" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    }
    bool wasLive = InScene() && ActiveInHierarchy();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    sib.erase(it);
    parent_ = newParent;
    auto& dst = newParent->children_;
    if (index < 0 || index >= static_cast<int>(dst.size())) {
        dst.push_back(std::move(self));
    } else {
        dst.insert(dst.begin() + index, std::move(self));
    }
    bool isLive = InScene() && ActiveInHierarchy();
    // A move between two live parents runs no hooks, so components keep their state and routines.
    if (wasLive != isLive) PropagateActivation(isLive);
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index is the final position: moving A to 2 in A, B, C, D gives B, C, A, D. A negative or too
// large index means last.
void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    int last = static_cast<int>(sib.size()) - 1;
    if (index < 0 || index > last) index = last;
    if (index == cur) return;
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. The first
// child with a matching name is taken without backtracking: if two are called "a", the second is
// not searched for "b".
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children_) {
            if (ch->name_ == part && !ch->destroyRequested_) {
                next = ch.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

// Searches depth first, so a match inside the first child wins over a direct child that comes
// later.
SceneObject* SceneObject::FindDeep(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->destroyRequested_) continue;
        if (ch->name_ == name) return ch.get();
        if (auto* f = ch->FindDeep(name)) return f;
    }
    return nullptr;
}

// The engine root is left out, giving for example "Menu/Panel/Title".
std::string SceneObject::Path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o && !o->isEngineRoot_; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

// Outside a live tree the component is just stored, and its Awake waits for PropagateActivation.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (InScene() && ActiveInHierarchy()) {
        Engine* e = Engine::Current();
        if (!raw->awoken_) {
            raw->awoken_ = true;
            GuardedHook("Awake", raw, [&] { raw->Awake(); });
        }
        // Liveness is tested again because Awake may have switched this object off or moved it.
        if (e && raw->enabled_ && !raw->live_ && !raw->destroyed_ && InScene() &&
            ActiveInHierarchy()) {
            raw->live_ = true;
            e->OnComponentLive(raw);
            GuardedHook("OnEnable", raw, [&] { raw->OnEnable(); });
        }
    }
    return raw;
}

// Marks the whole subtree at once, so Find and FindDeep skip these objects while they still exist.
void SceneObject::MarkDestroyRequested() {
    destroyRequested_ = true;
    for (auto& c : components_) c->destroyRequested_ = true;
    for (auto& ch : children_) ch->MarkDestroyRequested();
}

void SceneObject::Destroy() {
    // Makes repeated calls harmless and keeps the engine root from being destroyed this way.
    if (destroyRequested_ || isEngineRoot_) return;
    if (!parent_) {
        log::Warn("Destroy: '" + name_ + "' is not in a tree; its owner frees it");
        return;
    }
    MarkDestroyRequested();
    if (Engine* e = Engine::Current()) e->QueueDestroy(this);
}

void SceneObject::RunDestroyHooks() {
    // Weak refs let the loop pass over components that an earlier hook has freed.
    std::vector<Ref<Component>> comps;
    CollectComponents(comps, false);
    for (auto& r : comps) {
        Component* c = r.Get();
        if (c && c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            GuardedHook("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
}

// The copy has no parent and runs no hooks until it is added to a live tree. Components already
// destroyed and children awaiting destruction are left out.
std::unique_ptr<SceneObject> SceneObject::Clone() const {
    auto copy = std::make_unique<SceneObject>(name_);
    copy->transform = transform;
    copy->layer = layer;
    copy->activeSelf_ = activeSelf_;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto cc = c->Clone()) {
            // The copy has its own life cycle, so flags taken over from a running original must
            // not suppress its Awake.
            cc->awoken_ = cc->started_ = cc->live_ = cc->hasRoutines_ = cc->destroyed_ = false;
            cc->liveIndex_ = -1;
            cc->owner_ = copy.get();
            copy->components_.push_back(std::move(cc));
        }
    }
    for (auto& ch : children_) {
        if (ch->destroyRequested_) continue;
        auto cch = ch->Clone();
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

// --- geometry ---

Vec2 SceneObject::ParentSize() const {
    // Without a parent the size is zero, so the anchors add nothing and sizeDelta alone sets the
    // size.
    return parent_ ? parent_->LocalRect().Size() : Vec2{};
}

Rect SceneObject::LocalRect() const {
    return transform.LocalRect(ParentSize());
}

Mat2D SceneObject::LocalMatrix() const {
    Rect pr = parent_ ? parent_->LocalRect() : Rect{};
    return transform.LocalMatrix(pr);
}

// Multiplies each ancestor's matrix in on the left, stopping below the engine root, whose own
// matrix is not applied.
Mat2D SceneObject::WorldMatrix() const {
    Mat2D m = LocalMatrix();
    for (const SceneObject* p = parent_; p && !p->isEngineRoot_; p = p->parent_)
        m = p->LocalMatrix() * m;
    return m;
}

Vec2 SceneObject::WorldPosition() const {
    return WorldMatrix().Apply({0, 0});
}

void SceneObject::SetWorldPosition(Vec2 p) {
    Vec2 local = p;
    // The inverse of the parent's world matrix brings the point into the parent's space; directly
    // under the root, world and local positions are the same.
    if (parent_ && !parent_->isEngineRoot_) local = parent_->WorldMatrix().Inverse().Apply(p);
    SetLocalPosition(local);
}

Vec2 SceneObject::LocalPosition() const {
    Rect pr = parent_ ? parent_->LocalRect() : Rect{};
    return transform.LocalPosition(pr);
}

void SceneObject::SetLocalPosition(Vec2 p) {
    Rect pr = parent_ ? parent_->LocalRect() : Rect{};
    transform.SetLocalPosition(pr, p);
}

}  // namespace eng
