#pragma once
// One doll's skeleton: its own bone pose, slot colours and attachments, skin and per-doll
// attachment tints, over shared SkeletonData.
//
// Usage (an outfit):
//   eng::Skeleton& sk = anim->GetSkeleton();
//   eng::Skin* outfit = sk.CreateSkin("Character");     // same name again: same skin, emptied
//   for (auto& name : skinNames)
//       if (const eng::Skin* s = sk.Data().FindSkin(name)) outfit->AddSkin(*s);
//   sk.SetSkin(outfit);
//   sk.SetSlotsToSetupPose();
//   if (eng::Slot* hair = sk.FindSlot("FrontHair_01")) hair->color = eng::Color(0.9f, 0.4f, 0.5f);
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

struct Bone {
    const BoneData* data = nullptr;
    Vec2 position;  // current local pose (skeleton units, relative to the parent)
    float rotation = 0;
    Vec2 scale{1, 1};
    Mat2D world;  // bone space -> skeleton space, after UpdateWorldTransform
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::White();
    const Attachment* attachment = nullptr;  // what it shows now; nullptr = nothing
    const std::string& Name() const { return data->name; }
    int Index() const { return data->index; }
};

class Skeleton {
  public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& Data() const { return *data_; }

    // --- skins ---
    // An empty skin owned by this skeleton (lives as long as it). Asking again for a name that
    // this skeleton already made returns that skin, emptied.
    Skin* CreateSkin(const std::string& name);
    // Shows `skin` (a data skin or one made by CreateSkin; nullptr = none). Slots that show an
    // attachment take the new skin's attachment of the same name; slots with nothing stay empty
    // unless no skin was set before, in which case they take their setup attachment.
    void SetSkin(const Skin* skin);
    // By name from the data; false (and no change) when the data has no such skin.
    bool SetSkin(std::string_view name);
    const Skin* GetSkin() const { return skin_; }

    // --- setup pose ---
    void SetToSetupPose();  // bones and slots
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // setup colours, setup attachments through the skin

    // --- slots and attachments ---
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    // Attachment `name` of a slot: the current skin first, then the data's "default" skin.
    const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
    // Shows attachment `name` on a slot (empty name = nothing); false when slot or name is unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    // Per-doll tint of an attachment, multiplied with the slot colour when drawn. Only region
    // attachments take a colour; false for any other kind or a null attachment.
    bool SetAttachmentColor(const Attachment* attachment, Color color);
    Color AttachmentColor(
        const Attachment* attachment) const;  // the attachment's own colour if none set
    void ClearAttachmentColors();

    // --- bones ---
    Bone* FindBone(std::string_view name);
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    // Recomputes every bone's world matrix from the local pose (parents come before children).
    void UpdateWorldTransform();

    Color color = Color::White();  // tint of the whole skeleton

  private:
    const SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
    std::vector<std::unique_ptr<Skin>> ownSkins_;
    std::unordered_map<const Attachment*, Color> attachmentColors_;
};

}  // namespace eng
