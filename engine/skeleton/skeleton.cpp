/*
 * Keeps one doll's changing pose, attachments and tints over shared skeleton data. Bones and slots
 * are built in the data's order, so an index found in the data also addresses the doll's own
 * vectors. Attachment names resolve through the current skin and then the default one. Changes to
 * a bone's local pose reach its world matrix only when UpdateWorldTransform runs.
 */
#include "engine/skeleton/skeleton.h"

namespace eng {

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    bones_.resize(data.Bones().size());
    // Bones and slots point into the data's own lists, so the data must outlive the skeleton and
    // those lists must not reallocate.
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data.Bones()[i];
    slots_.resize(data.Slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data.Slots()[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Skin* Skeleton::CreateSkin(const std::string& name) {
    for (auto& s : ownSkins_) {
        if (s->Name() == name) {
            // The skin keeps its address, so pointers to it stay valid while its contents are
            // rebuilt.
            s->Clear();
            return s.get();
        }
    }
    ownSkins_.push_back(std::make_unique<Skin>(name));
    return ownSkins_.back().get();
}

void Skeleton::SetSkin(const Skin* skin) {
    // Refilling the current skin and setting it again changes nothing here; SetSlotsToSetupPose
    // looks the slots up anew.
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            for (auto& slot : slots_) {
                if (!slot.attachment) continue;
                // A slot whose attachment name is missing from the new skin goes on showing the
                // old attachment.
                if (const Attachment* a = skin->GetAttachment(slot.Index(), slot.attachment->name))
                    slot.attachment = a;
            }
        } else {
            for (auto& slot : slots_) {
                const std::string& setup = slot.data->attachmentName;
                if (setup.empty()) continue;
                if (const Attachment* a = skin->GetAttachment(slot.Index(), setup))
                    slot.attachment = a;
            }
        }
    }
    // Setting no skin leaves the slots as they are and affects only later lookups.
    skin_ = skin;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* s = data_->FindSkin(name);
    if (!s) return false;
    SetSkin(s);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) {
        b.position = b.data->position;
        b.rotation = b.data->rotation;
        b.scale = b.data->scale;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) {
        slot.color = slot.data->color;
        const std::string& setup = slot.data->attachmentName;
        slot.attachment = setup.empty() ? nullptr : GetAttachment(slot.Index(), setup);
    }
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (skin_)
        if (const Attachment* a = skin_->GetAttachment(slotIndex, name)) return a;
    if (const Skin* d = data_->DefaultSkin()) return d->GetAttachment(slotIndex, name);
    return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(slot->Index(), attachmentName);
    // An unknown name leaves the slot showing what it had; only an empty name clears it.
    if (!a) return false;
    slot->attachment = a;
    return true;
}

bool Skeleton::SetAttachmentColor(const Attachment* attachment, Color c) {
    if (!attachment || attachment->type != AttachmentType::Region) return false;
    // The key is the attachment's address, so a same-named attachment in another skin does not
    // share this tint.
    attachmentColors_[attachment] = c;
    return true;
}

Color Skeleton::AttachmentColor(const Attachment* attachment) const {
    if (!attachment) return Color::White();
    auto it = attachmentColors_.find(attachment);
    // A tint set here replaces the attachment's own colour instead of multiplying it.
    return it == attachmentColors_.end() ? attachment->color : it->second;
}

void Skeleton::ClearAttachmentColors() {
    attachmentColors_.clear();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones_) {
        Mat2D local =
            Mat2D::Translate(b.position) * Mat2D::Rotate(b.rotation) * Mat2D::ScaleBy(b.scale);
        int p = b.data->parent;
        // An unrotated, unscaled parent at (10, 0) puts a child at (5, 0) in world position (15,
        // 0). A parent placed after its child would lend it the matrix of the previous update.
        b.world = p >= 0 ? bones_[p].world * local : local;  // parents come first (load order)
    }
}

}  // namespace eng
