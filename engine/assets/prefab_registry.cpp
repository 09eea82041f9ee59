/*
 * Builds object trees from registered builder functions and tracks each attempt under a numbered
 * handle. Instantiate writes a record first, runs the builder, then stores either the root or an
 * error there, and the queries only read that record. A prefab that owns its assets also gets an
 * owner token from the asset store, pushed just for the build and handed back on failure or in
 * Release.
 */
#include "engine/assets/prefab_registry.h"

#include <algorithm>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"

namespace eng {

namespace {
const std::string kEmpty;
}

PrefabRegistry::PrefabRegistry(Engine& engine)
    : engine_(engine), assets_(engine.GetService<AssetStore>()) {}

void PrefabRegistry::Register(std::string reference, PrefabBuilder builder, bool ownsAssets) {
    builders_[std::move(reference)] = Entry{std::move(builder), ownsAssets};
}

bool PrefabRegistry::Has(std::string_view reference) const {
    return builders_.count(std::string(reference)) > 0;
}

PrefabHandle PrefabRegistry::Instantiate(std::string_view reference, SceneObject* parent) {
    // Ids start at 1, so 0 stays the empty handle. The record exists before any check, which lets
    // a failed handle still give its error and reference.
    PrefabHandle h{++lastId_};
    Record& rec = records_[h.id];
    rec.reference = std::string(reference);
    auto fail = [&](const std::string& why) {
        rec.error = "prefab '" + rec.reference + "': " + why;
        log::Error(rec.error);
        return h;
    };
    auto it = builders_.find(rec.reference);
    if (it == builders_.end()) return fail("no such asset reference");
    SceneObject& under = parent ? *parent : engine_.Root();
    if (under.IsDestroyRequested()) return fail("the parent is being destroyed");

    // Children that exist before the build; anything else under the parent afterwards is ours.
    std::vector<ObjectId> before;
    // Ids are noted, not a count: with children 4 and 7 before and 4, 7, 9 after a failed build,
    // only 9 is destroyed.
    for (auto& c : under.Children()) before.push_back(c->Id());
    auto cleanUp = [&] {
        for (auto& c : under.Children()) {
            if (std::find(before.begin(), before.end(), c->Id()) == before.end()) c->Destroy();
        }
    };

    const bool owns = it->second.ownsAssets;
    if (owns) {
        rec.owner = assets_.NewOwner();
        assets_.PushOwner(rec.owner);
    }
    SceneObject* root = nullptr;
    std::string error;
    try {
        root = it->second.build(under);
    } catch (const std::exception& ex) {
        error = std::string("the builder failed: ") + ex.what();
    }
    // Popped before the result is judged, so later loads are not charged to this instance.
    if (owns) assets_.PopOwner();
    if (error.empty() && !root) error = "the builder made nothing";
    if (error.empty() && root->Parent() != &under)
        error = "the builder's root is not a child of the parent";
    if (!error.empty()) {
        cleanUp();
        // Zeroing the token keeps a later Release of the failed handle from releasing this owner
        // twice.
        if (rec.owner) assets_.ReleaseOwner(rec.owner);
        rec.owner = 0;
        return fail(error);
    }
    rec.instance = root;
    return h;
}

bool PrefabRegistry::Succeeded(PrefabHandle h) const {
    auto it = records_.find(h.id);
    return it != records_.end() && it->second.error.empty();
}

bool PrefabRegistry::Failed(PrefabHandle h) const {
    auto it = records_.find(h.id);
    return it != records_.end() && !it->second.error.empty();
}

SceneObject* PrefabRegistry::Instance(PrefabHandle h) const {
    auto it = records_.find(h.id);
    if (it == records_.end()) return nullptr;
    SceneObject* o = it->second.instance.Get();
    // An object awaiting destruction already counts as gone.
    return o && !o->IsDestroyRequested() ? o : nullptr;
}

const std::string& PrefabRegistry::Error(PrefabHandle h) const {
    auto it = records_.find(h.id);
    return it == records_.end() ? kEmpty : it->second.error;
}

const std::string& PrefabRegistry::Reference(PrefabHandle h) const {
    auto it = records_.find(h.id);
    return it == records_.end() ? kEmpty : it->second.reference;
}

bool PrefabRegistry::Release(PrefabHandle h) {
    auto it = records_.find(h.id);
    if (it == records_.end()) return false;
    if (auto* o = it->second.instance.Get(); o && !o->IsDestroyRequested()) o->Destroy();
    // Runs even when the instance died some other way, since its assets are still held under the
    // token.
    if (it->second.owner) assets_.ReleaseOwner(it->second.owner);
    records_.erase(it);
    return true;
}

size_t PrefabRegistry::InstanceCount(std::string_view reference) const {
    size_t n = 0;
    for (auto& [id, r] : records_) {
        // Failed records hold no instance: three handles with one failed and one being destroyed
        // count as 1.
        if (r.reference == reference && Instance(PrefabHandle{id})) ++n;
    }
    return n;
}

}  // namespace eng
