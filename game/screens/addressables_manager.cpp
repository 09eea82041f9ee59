/*
 * Builds UI instances from references, files them by group and hands the wanted component to the
 * UI manager. A request by kind answers at once if its instance is alive; otherwise KindRoutine
 * waits its turn, checks again and starts SpawnRoutine, which builds, records the handle and calls
 * back at the end of the frame. That completion notes the room, fills the UI manager's slot and
 * only then runs the caller's action. Both routines use loading_ to keep loads of one reference
 * apart, and each group's handle list is what ReleaseGroup later destroys.
 */
#include "game/screens/addressables_manager.h"

#include <exception>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/screens/ui_manager.h"

namespace pellavine {

namespace {}  // namespace

void AddressablesManager::Awake() {
    QSingleton::Awake();
    for (int k = 0; k < kUIKindCount; ++k) {
        // Only blank entries take the default, so a reference set before Awake is kept.
        if (references[k].empty()) references[k] = KindInfo(static_cast<UIKind>(k)).reference;
    }
    // Room ids start at 1 and the list at 0: id 2 gets the base reference with "2" appended, at
    // index 1.
    if (insideRooms.empty()) {
        for (int id = 1; id <= 3; ++id)
            insideRooms.push_back(std::string(KindInfo(UIKind::InsideRoom).reference) +
                                  std::to_string(id));
    }
}

eng::SceneObject* AddressablesManager::Layer(UIGroup g) const {
    switch (g) {
        case UIGroup::Screen:
            return screenTrans.Get();
        case UIGroup::Popup:
            return popupTrans.Get();
        case UIGroup::Asset:
            return assetTrans.Get();
        case UIGroup::FurnitureRoom:
            return furnitureTrans.Get();
    }
    // A group outside the cases has no layer; SpawnRoutine then logs a warning and completes with
    // null.
    return nullptr;
}

void AddressablesManager::SpawnNewScreen(const std::string& reference,
                                         eng::SceneObject* parentTrans, bool needReleaseAll,
                                         SpawnDone act) {
    SpawnNew(UIGroup::Screen, reference, parentTrans, needReleaseAll, std::move(act));
}
void AddressablesManager::SpawnNewPopup(const std::string& reference, eng::SceneObject* parentTrans,
                                        bool needReleaseAll, SpawnDone act) {
    SpawnNew(UIGroup::Popup, reference, parentTrans, needReleaseAll, std::move(act));
}
void AddressablesManager::SpawnNewAsset(const std::string& reference, eng::SceneObject* parentTrans,
                                        bool needReleaseAll, SpawnDone act) {
    SpawnNew(UIGroup::Asset, reference, parentTrans, needReleaseAll, std::move(act));
}
void AddressablesManager::SpawnNewFurnitureRoom(const std::string& reference,
                                                eng::SceneObject* parentTrans, bool needReleaseAll,
                                                SpawnDone act) {
    SpawnNew(UIGroup::FurnitureRoom, reference, parentTrans, needReleaseAll, std::move(act));
}

void AddressablesManager::SpawnNew(UIGroup group, const std::string& reference,
                                   eng::SceneObject* parentTrans, bool needReleaseAll,
                                   SpawnDone act) {
    StartRoutine(SpawnRoutine(group, reference, parentTrans, needReleaseAll, std::move(act)));
}

// The reference is taken by value because the routine outlives the call that started it; a C++
// reference to the caller's string could dangle after the first wait. Failures do not leave early:
// they fall through with a null instance, so the loading mark is still removed and the completion
// still runs.
eng::Routine AddressablesManager::SpawnRoutine(UIGroup group, std::string reference,
                                               eng::Ref<eng::SceneObject> parent,
                                               bool needReleaseAll, SpawnDone act) {
    // One load of a reference at a time.
    while (IsLoading(reference)) co_await eng::NextFrame();
    // Stays set until the end of the frame, so others asking for this reference wait until the new
    // instance has been recorded.
    loading_.insert(reference);
    eng::SceneObject* layer = parent.Get() ? parent.Get() : Layer(group);
    // A clean slate for groups that want one (a screen also clears the popups).
    if (needReleaseAll) {
        // Must come before the new handle joins the group, or the release would take the new
        // instance too. It also runs ahead of the load, so the old instances go even if the new
        // one cannot be made.
        ReleaseGroup(group);
        if (group == UIGroup::Screen) ReleaseGroup(UIGroup::Popup);
    }
    // Built now, in this frame.
    auto& prefabs = eng::Engine::Current()->GetService<eng::PrefabRegistry>();
    eng::SceneObject* instance = nullptr;
    eng::PrefabHandle h;
    if (layer && !prefabs.Has(reference)) {
        // A screen the game does not have yet: the spawn fails quietly.
        eng::log::Info("AddressablesManager: " + reference + " is not in the game yet");
    } else if (layer) {
        h = prefabs.Instantiate(reference, layer);
    } else {
        eng::log::Warn("AddressablesManager: no layer for " + reference);
    }
    if (h && prefabs.Succeeded(h)) {
        instance = prefabs.Instance(h);
        // Current and hidden until shown; UI groups on top of their layer, plain transform.
        Group& g = groups_[Index(group)];
        // Replaces only the current instance. Without needReleaseAll, earlier handles stay in the
        // list and are still released with the group.
        g.current = instance;
        instance->SetActive(false);
        // Free assets keep the order and transform they were built with.
        if (group != UIGroup::Asset) {
            instance->SetAsLastSibling();
            instance->transform.localScale = {1, 1, 1};
            instance->transform.localEulerAngles = {0, 0, 0};
        }
        g.loaded.push_back(h);
    } else if (h) {
        prefabs.Release(h);  // a failed handle holds nothing
    }
    // The completion runs at the end of this frame, after the instance is in its slot.
    co_await eng::WaitForEndOfFrame{};
    // Removed before the completion runs, so an action that asks for the same reference again does
    // not find it still loading.
    loading_.erase(reference);
    eng::Ref<eng::SceneObject> made = instance;
    Guarded("AddressablesManager: a spawn completion", [&] {
        if (act) act(made.Get());
    });
}

// Empties one group: each instance is hidden and its handle released, then the list and the
// current instance are forgotten.
void AddressablesManager::ReleaseGroup(UIGroup group) {
    auto& prefabs = eng::Engine::Current()->GetService<eng::PrefabRegistry>();
    Group& g = groups_[Index(group)];
    for (eng::PrefabHandle h : g.loaded) {
        if (eng::SceneObject* o = prefabs.Instance(h)) o->SetActive(false);  // gone from view now
        prefabs.Release(h);
    }
    g.loaded.clear();
    g.current.Reset();
    // Forgetting the room as well makes LoadedInsideRoomId return 0, so the next request loads a
    // room instead of reusing this one.
    if (group == UIGroup::FurnitureRoom) {
        roomId_ = 0;
        room_.Reset();
    }
    // Runs once per group, so a screen spawn with release adds two requests, one for screens and
    // one for popups.
    ReleaseMemory();
}

void AddressablesManager::ReleaseAllScreen() {
    ReleaseGroup(UIGroup::Screen);
}
void AddressablesManager::ReleaseAllPopup() {
    ReleaseGroup(UIGroup::Popup);
}
void AddressablesManager::ReleaseAllAsset() {
    ReleaseGroup(UIGroup::Asset);
}
void AddressablesManager::ReleaseAllFurnitureRoom() {
    ReleaseGroup(UIGroup::FurnitureRoom);
}

void AddressablesManager::ReleaseMemory() {
    ++releaseMemoryRequests;
    // Atlas pages no doll drew in the last frame (outfits taken off, a doll gone) go now.
    if (eng::Engine* e = eng::Engine::Current())
        e->GetService<eng::AssetStore>().ReleaseUnusedPictures();
}

size_t AddressablesManager::LiveCount(UIGroup group) const {
    eng::Engine* e = eng::Engine::Current();
    if (!e) return 0;
    auto& prefabs = e->GetService<eng::PrefabRegistry>();
    size_t n = 0;
    for (eng::PrefabHandle h : groups_[Index(group)].loaded) {
        eng::SceneObject* o = prefabs.Instance(h);
        // A handle can stay listed after its object is gone or about to go, so objects are
        // counted, not handles: three handles with one object marked for destruction give 2.
        n += o && !o->IsDestroyRequested() ? 1 : 0;
    }
    return n;
}

int AddressablesManager::LoadedInsideRoomId() const {
    eng::SceneObject* r = room_.Get();
    // The id alone can outlast its room, so it counts only while the object is alive.
    return r && !r->IsDestroyRequested() ? roomId_ : 0;
}

// Puts the instance's component for this kind into the UI manager's slot. After a failed load the
// slot is set to null, except for kinds whose table row says to keep it.
void AddressablesManager::Store(UIKind kind, eng::SceneObject* instance) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    eng::Component* c = nullptr;
    if (instance) {
        c = eng::Engine::Current()->GetService<UIKindRegistry>().Find(kind, *instance);
    }
    if (!instance && KindInfo(kind).whenNotMade == WhenNotMade::KeepSlotAndGoOn) return;
    ui->SetSlot(kind, c);
}

void AddressablesManager::Spawn(UIKind kind, Action act) {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsAlive(kind)) {
        Guarded("AddressablesManager: a spawn completion", act);
        return;
    }
    StartRoutine(KindRoutine(kind, references[static_cast<int>(kind)], 0, std::move(act)));
}

void AddressablesManager::SpawnInsideRoom(int id, Action act) {
    // The lower bound matters: with no room alive the loaded id is 0, and a request for 0 would
    // otherwise pass as already loaded.
    if (id >= 1 && id == LoadedInsideRoomId()) {
        Guarded("AddressablesManager: a spawn completion", act);
        return;
    }
    if (id < 1 || id > static_cast<int>(insideRooms.size())) {
        // No such room: like a failed load, nothing is made and the caller goes on.
        eng::log::Warn("AddressablesManager: no furniture room " + std::to_string(id));
        Guarded("AddressablesManager: a spawn completion", act);
        return;
    }
    StartRoutine(KindRoutine(UIKind::InsideRoom, insideRooms[id - 1], id, std::move(act)));
}

eng::Routine AddressablesManager::KindRoutine(UIKind kind, std::string reference, int roomId,
                                              Action act) {
    // Two requests in one frame: the second waits for the first and then reuses its instance
    // instead of making a second one.
    while (IsLoading(reference)) co_await eng::NextFrame();
    UIManager* ui = UIManager::Instance();
    // Checked again after the wait, because the load just finished may have made what this request
    // wants. Rooms share one kind, so they are compared by id: with room 1 alive, a request for
    // room 2 still loads.
    const bool reuse =
        kind == UIKind::InsideRoom ? (roomId == LoadedInsideRoomId()) : (ui && ui->IsAlive(kind));
    if (reuse) {
        Guarded("AddressablesManager: a spawn completion", act);
        co_return;
    }
    const UIKindInfo& info = KindInfo(kind);
    // Captures by value, since it runs after this routine has ended.
    SpawnDone done = [this, kind, roomId, act](eng::SceneObject* instance) {
        // Noted before Store and the action, so the action already sees the new room id.
        if (kind == UIKind::InsideRoom && instance) {
            roomId_ = roomId;
            room_ = instance;
        }
        Store(kind, instance);
        // For kinds marked Stop, a failed load ends here and the caller's action is dropped.
        if (!instance && KindInfo(kind).whenNotMade == WhenNotMade::Stop) return;
        Guarded("AddressablesManager: a spawn completion", act);
    };
    // Started as a routine of its own (not awaited): the completion ends the request.
    StartRoutine(SpawnRoutine(info.group, reference, eng::Ref<eng::SceneObject>{},
                              info.needReleaseAll, std::move(done)));
}

}  // namespace pellavine
