#pragma once
// Keyed animation data: timelines of bone rotation, translation and scale, slot colour and
// attachment switches. Values are relative to the setup pose: rotation and translation are added
// to it, scale multiplies it. Keys are either linear (interpolate to the next key) or stepped
// (hold until the next key). Times in seconds.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Skeleton;

enum class CurveType { Linear = 0, Stepped = 1 };

struct FloatKey {
    float time = 0;
    float value = 0;
    CurveType curve = CurveType::Linear;
};
struct Vec2Key {
    float time = 0;
    Vec2 value;
    CurveType curve = CurveType::Linear;
};
struct ColorKey {
    float time = 0;
    Color value;
    CurveType curve = CurveType::Linear;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // empty = show nothing
};

struct BoneTimeline {
    int boneIndex = -1;
    std::vector<FloatKey> rotate;    // degrees added to the setup rotation
    std::vector<Vec2Key> translate;  // skeleton units added to the setup position
    std::vector<Vec2Key> scale;      // multiplies the setup scale
};
struct SlotTimeline {
    int slotIndex = -1;
    std::vector<ColorKey> color;            // replaces the slot colour
    std::vector<AttachmentKey> attachment;  // resolved through the skin at apply time
};

class Animation {
  public:
    std::string name;
    float duration = 0;  // seconds; the end of the last key unless the file says otherwise
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    // Poses the skeleton at `time` (seconds, already wrapped for loops) over its current pose:
    // keyed bones are set from their setup values, keyed slots get the keyed values.
    void Apply(Skeleton& skeleton, float time) const;

    // Sampling helpers (exposed for tests): value at `time`, clamped to the first and last key.
    static float Sample(const std::vector<FloatKey>& keys, float time);
    static Vec2 Sample(const std::vector<Vec2Key>& keys, float time);
    static Color Sample(const std::vector<ColorKey>& keys, float time);
    // Index of the last key at or before `time`, or -1 before the first key.
    template <class K>
    static int KeyIndex(const std::vector<K>& keys, float time) {
        int lo = 0, hi = static_cast<int>(keys.size()) - 1, found = -1;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (keys[mid].time <= time) {
                found = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return found;
    }
};

}  // namespace eng
