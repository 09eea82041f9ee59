/*
 * Keeps one list of entries for each slot and searches it by name, so a lookup costs one index and
 * a scan. SetAttachment adds, replaces and removes entries and adjusts count_ with them; AddSkin
 * merges through it, so count_ stays the total of all list lengths.
 */
#include "engine/skeleton/skin.h"

namespace eng {

namespace {
// SlotEntries returns a reference, so it needs an empty list that outlives the call.
const std::vector<Skin::Entry> kNoEntries;
}

void Skin::SetAttachment(int slotIndex, std::string_view name, const Attachment* attachment) {
    if (slotIndex < 0) return;
    if (static_cast<size_t>(slotIndex) >= bySlot_.size()) {
        // Nothing can be stored for a slot beyond the table, so a removal must not grow it.
        if (!attachment) return;
        bySlot_.resize(slotIndex + 1);
    }
    auto& list = bySlot_[slotIndex];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            if (attachment) {
                list[i].attachment = attachment;
            } else {
                list.erase(list.begin() + static_cast<long>(i));
                --count_;
            }
            return;
        }
    }
    if (!attachment) return;
    list.push_back({slotIndex, std::string(name), attachment});
    ++count_;
}

const Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= bySlot_.size()) return nullptr;
    for (const auto& e : bySlot_[slotIndex])
        if (e.name == name) return e.attachment;
    return nullptr;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    // Growing once here spares SetAttachment a resize for each higher slot.
    if (other.bySlot_.size() > bySlot_.size()) bySlot_.resize(other.bySlot_.size());
    for (const auto& list : other.bySlot_)
        for (const auto& e : list) SetAttachment(e.slotIndex, e.name, e.attachment);
}

void Skin::Clear() {
    for (auto& list : bySlot_) list.clear();  // keeps capacity: a rebuild allocates little
    count_ = 0;
}

// The reference points into the table, so a later SetAttachment or AddSkin that grows the table
// invalidates it.
const std::vector<Skin::Entry>& Skin::SlotEntries(int slotIndex) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= bySlot_.size()) return kNoEntries;
    return bySlot_[slotIndex];
}

}  // namespace eng
