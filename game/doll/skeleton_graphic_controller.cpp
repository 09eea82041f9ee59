/*
 * Sets skins and plays animations on a skeleton that may not be built yet. Skin, animation and
 * reset calls go through Character(), which finds the skeleton on demand and returns null until it
 * is valid, so early calls are dropped, not queued. Deferred actions go straight to DelayActions
 * without that check.
 */
#include "game/doll/skeleton_graphic_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/delay_actions.h"

namespace pellavine {

void SkeletonGraphicController::Awake() {
    if (!characterUI) characterUI = GetComponent<eng::SkeletonAnimation>();
}

eng::SkeletonAnimation* SkeletonGraphicController::Character() {
    if (!characterUI) characterUI = GetComponent<eng::SkeletonAnimation>();
    eng::SkeletonAnimation* c = characterUI.Get();
    return c && c->Valid() ? c : nullptr;
}

bool SkeletonGraphicController::SetSkin(const std::string& skin_name) {
    std::string name = skin_name;
    // Drops all whitespace, not just spaces. The lambda takes unsigned char because isspace is
    // undefined for negative char values.
    name.erase(
        std::remove_if(name.begin(), name.end(), [](unsigned char ch) { return std::isspace(ch); }),
        name.end());
    eng::SkeletonAnimation* c = Character();
    if (!c) return false;
    eng::Skeleton& sk = c->GetSkeleton();
    sk.SetToSetupPose();
    bool found = sk.SetSkin(name);
    if (!found) eng::log::Warn("SkeletonGraphicController: no skin \"" + name + "\"");
    // Repeated after the change so that the slots start from the setup pose under the new skin.
    sk.SetToSetupPose();
    c->Refresh();
    // Reached for an unknown skin too, so the character is shown although the result is false.
    if (eng::SceneObject* o = c->Owner()) o->SetActive(true);
    return found;
}

void SkeletonGraphicController::Play(const std::string& name, int layer, bool loop) {
    if (eng::SkeletonAnimation* c = Character())
        c->GetAnimationState().SetAnimation(layer, name, loop);
}

void SkeletonGraphicController::PlayAnimationNoLoop(const std::string& animation_name, int layer) {
    Play(animation_name, layer, false);
}

void SkeletonGraphicController::PlayAnimationLooped(const std::string& animation_name, int layer) {
    Play(animation_name, layer, true);
}

void SkeletonGraphicController::StartDelayAction(float time, std::function<void()> act) {
    DelayActions::Start(*this, time, std::move(act));
}

// The argument type picks the overload: 2 waits by frames, 2.0f by seconds.
void SkeletonGraphicController::StartDelayAction(int frame, std::function<void()> act) {
    DelayActions::Start(*this, frame, std::move(act));
}

void SkeletonGraphicController::ResetAnim() {
    eng::SkeletonAnimation* c = Character();
    if (!c) return;
    // Tracks go first, or a running animation could pose the skeleton again on a later update.
    c->GetAnimationState().ClearTracks();
    c->GetSkeleton().SetToSetupPose();
    c->Refresh();
}

}  // namespace pellavine
