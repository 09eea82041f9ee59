#pragma once
// A skin maps (slot index, attachment name) to an attachment. An outfit is several skins merged
// into one with AddSkin. A skin only points at attachments owned by SkeletonData, so merging is
// cheap and a skin never owns pictures.
//
// Usage:
//   eng::Skin* outfit = skeleton.CreateSkin("Character");        // owned by the skeleton
//   if (const eng::Skin* s = skeleton.Data().FindSkin("08_Shirt/Blouse01")) outfit->AddSkin(*s);
//   skeleton.SetSkin(outfit);
//   skeleton.SetSlotsToSetupPose();
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/attachment.h"

namespace eng {

class Skin {
  public:
    struct Entry {
        int slotIndex = -1;
        std::string name;
        const Attachment* attachment = nullptr;
    };

    explicit Skin(std::string name = "") : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Adds or replaces the entry for (slotIndex, name). A null attachment removes it.
    void SetAttachment(int slotIndex, std::string_view name, const Attachment* attachment);
    const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
    // Copies every entry of `other` into this skin; entries of `other` win on the same key.
    void AddSkin(const Skin& other);
    void Clear();
    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Entries of one slot (any order); empty when the skin has none for it.
    const std::vector<Entry>& SlotEntries(int slotIndex) const;
    // Visits every entry in slot order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const auto& list : bySlot_)
            for (const auto& e : list) fn(e);
    }

  private:
    std::string name_;
    std::vector<std::vector<Entry>> bySlot_;  // index = slot index
    size_t count_ = 0;
};

}  // namespace eng
