/*
 * Samples keyed timelines at a given time and writes the results onto a skeleton's bones and
 * slots. The Sample overloads share one template that finds the current key by binary search, so
 * keys must be sorted by time. Apply sets only local pose values; world matrices change when the
 * skeleton's UpdateWorldTransform runs afterwards.
 */
#include "engine/skeleton/animation.h"

#include "engine/skeleton/skeleton.h"

namespace eng {

namespace {

// With linear keys of 10 at 0 s and 30 at 2 s, time 0.5 gives a fraction of 0.25 and a value of
// 15.
template <class K, class V, class LerpFn>
V SampleKeys(const std::vector<K>& keys, float time, V fallback, LerpFn lerp) {
    if (keys.empty()) return fallback;
    int i = Animation::KeyIndex(keys, time);
    if (i < 0) return keys.front().value;
    const K& k = keys[i];
    if (k.curve == CurveType::Stepped || i + 1 >= static_cast<int>(keys.size())) return k.value;
    const K& next = keys[i + 1];
    float span = next.time - k.time;
    if (span <= 0) return next.value;
    return lerp(k.value, next.value, (time - k.time) / span);
}

}  // namespace

float Animation::Sample(const std::vector<FloatKey>& keys, float time) {
    return SampleKeys(keys, time, 0.0f, [](float a, float b, float t) { return a + (b - a) * t; });
}

Vec2 Animation::Sample(const std::vector<Vec2Key>& keys, float time) {
    return SampleKeys(keys, time, Vec2{0, 0},
                      [](Vec2 a, Vec2 b, float t) { return Lerp(a, b, t); });
}

Color Animation::Sample(const std::vector<ColorKey>& keys, float time) {
    return SampleKeys(keys, time, Color::White(),
                      [](Color a, Color b, float t) { return Lerp(a, b, t); });
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.Bones();
    for (const auto& tl : this->bones) {
        if (tl.boneIndex < 0 || tl.boneIndex >= static_cast<int>(bones.size())) continue;
        Bone& bone = bones[tl.boneIndex];
        const BoneData& setup = *bone.data;
        // Starting from the setup value, not the current one, keeps repeated calls from
        // accumulating.
        if (!tl.rotate.empty()) bone.rotation = setup.rotation + Sample(tl.rotate, time);
        if (!tl.translate.empty()) bone.position = setup.position + Sample(tl.translate, time);
        // The empty check matters: sampling no keys gives (0, 0), which would collapse the bone.
        if (!tl.scale.empty()) bone.scale = Scale(setup.scale, Sample(tl.scale, time));
    }
    auto& slots = skeleton.Slots();
    for (const auto& tl : this->slots) {
        if (tl.slotIndex < 0 || tl.slotIndex >= static_cast<int>(slots.size())) continue;
        Slot& slot = slots[tl.slotIndex];
        if (!tl.color.empty()) slot.color = Sample(tl.color, time);
        if (!tl.attachment.empty()) {
            int i = KeyIndex(tl.attachment, time);
            // Before its first key the slot keeps what it shows, whereas a colour timeline already
            // takes its first key's value.
            if (i >= 0) {
                const std::string& name = tl.attachment[i].name;
                slot.attachment =
                    name.empty() ? nullptr : skeleton.GetAttachment(tl.slotIndex, name);
            }
        }
    }
}

}  // namespace eng
