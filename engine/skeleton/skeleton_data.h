#pragma once
// Skeleton data loaded once from our JSON format (docs/skeleton-format.md) and shared by every
// instance: bones, slots (in draw order, back to front), skins of attachments and animations.
// Names are looked up here, at load time; instances work with indices.
//
// Usage:
//   auto data = eng::SkeletonData::LoadFile(path, [&](const std::string& res) {
//       return assets.GetSprite(res);          // nullptr when missing: logged, drawn as nothing
//   });
//   if (!data) ...;                             // unreadable file: logged, nullptr
//   eng::Skeleton doll(*data);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skin.h"

namespace eng {

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;      // index of the parent bone; -1 for the root
    Vec2 position{0, 0};  // relative to the parent, skeleton units
    float rotation = 0;   // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

struct SlotData {
    int index = 0;  // also the draw order: lower is drawn first (further back)
    std::string name;
    int boneIndex = 0;
    std::string attachmentName;    // setup attachment, looked up through the skin; empty = none
    Color color = Color::White();  // setup colour
};

// Finds the picture for a resource path; returns nullptr when there is none.
using PictureLookup = std::function<const Sprite*(const std::string& resourcePath)>;

class SkeletonData {
  public:
    // Parses a file or a text. Returns nullptr (with an error log line) when the text is not a
    // JSON object or has no bones; bad entries inside (unknown bone, slot, bad value) are logged
    // and skipped. `pictures` may be empty: pictures can be resolved later with ResolvePictures.
    static std::unique_ptr<SkeletonData> LoadFile(const std::string& path,
                                                  const PictureLookup& pictures = {});
    static std::unique_ptr<SkeletonData> LoadText(std::string_view json,
                                                  const PictureLookup& pictures = {},
                                                  const std::string& sourceName = "skeleton");

    // Looks up the picture of every attachment; logs each missing one. Returns how many are
    // missing.
    int ResolvePictures(const PictureLookup& pictures);

    std::string name;
    float pixelsPerUnit = 100;  // picture pixels per skeleton unit when an attachment has no size

    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<SlotData>& Slots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& Skins() const { return skins_; }
    const std::vector<Animation>& Animations() const { return animations_; }

    int FindBoneIndex(std::string_view name) const;  // -1 when unknown
    int FindSlotIndex(std::string_view name) const;  // -1 when unknown
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;        // nullptr when unknown
    const Skin* DefaultSkin() const { return defaultSkin_; }  // the skin named "default", if any
    const Animation* FindAnimation(std::string_view name) const;

    // Every attachment of every skin (stable addresses for the data's lifetime).
    const std::vector<std::unique_ptr<Attachment>>& Attachments() const { return attachments_; }

  private:
    friend class SkeletonDataReader;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    std::vector<Animation> animations_;
    std::vector<std::unique_ptr<Attachment>> attachments_;
    const Skin* defaultSkin_ = nullptr;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    NameMap boneIndex_, slotIndex_, skinIndex_, animationIndex_;
};

}  // namespace eng
