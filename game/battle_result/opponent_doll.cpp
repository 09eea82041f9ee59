/*
 * Builds the opponent's doll as a hidden child with skeleton and controller, and registers that
 * builder under UIKind::Opponent so the doll can be created by kind.
 */
#include "game/battle_result/opponent_doll.h"

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "game/doll/character_controller.h"
#include "game/screens/ui_kind.h"
#include "game/stage/stage.h"
#include "platform/paths.h"

namespace pellavine {

eng::SceneObject* BuildOpponentDoll(eng::SceneObject& parent) {
    eng::SceneObject* o = parent.CreateChild("Opponent");
    o->transform.sizeDelta = {0, 0};
    o->SetActive(false);
    eng::Engine* engine = eng::Engine::Current();
    auto* skeleton = o->AddComponent<eng::SkeletonAnimation>();
    if (engine) {
        auto& lib = engine->GetService<eng::SkeletonLibrary>();
        auto& assets = engine->GetService<eng::AssetStore>();
        // The picture loader is shared by the whole skeleton library, so it is installed, and the
        // atlas added, only if nobody has done so yet. It captures the asset store by reference,
        // so the store must outlive its use.
        if (!lib.pictures) {
            assets.AddAtlas(Stage::kDollAtlas);
            lib.pictures = [&assets](const std::string& p) { return assets.LoadSprite(p); };
        }
        const std::string rig = plat::FindDataFile(Stage::kDollRig);
        const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
        // A missing rig is only logged: the skeleton gets null data and the object is still
        // returned with its controller.
        if (!data) eng::log::Error("Opponent: no doll rig in the data folder");
        skeleton->SetData(data);
    }
    skeleton->raycastTarget = false;
    o->AddComponent<CharacterController>();  // dressed at random once it is spawned
    return o;
}

void RegisterOpponentDoll(eng::Engine& engine) {
    UIKindRegistry::Register<CharacterController>(engine, UIKind::Opponent, BuildOpponentDoll);
}

}  // namespace pellavine
