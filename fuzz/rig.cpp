// The skeleton reader (assets/doll/doll.json), then a pose of every animation it read.
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    auto rig = eng::SkeletonData::LoadText(pvfuzz::Text(data, size), {}, "fuzz");
    if (!rig) return 0;
    eng::Skeleton skeleton(*rig);
    eng::AnimationState state(*rig);
    for (const auto& a : rig->Animations()) {
        state.SetAnimation(0, a.name, /*loop=*/true);
        // No time, half a second, then a jump of a million seconds. The state and skeleton are
        // shared by all the animations, so each one after the first starts from what the one
        // before it left.
        for (float dt : {0.0f, 0.5f, 1e6f}) {
            state.Update(dt);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
        }
    }
    return 0;
}
