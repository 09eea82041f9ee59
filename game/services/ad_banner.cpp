#include "game/services/ad_banner.h"

#include "engine/core/scene_object.h"

namespace QuenfoldSDK {

using namespace pellavine;

void AdBanner::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void AdBanner::ReloadBanner() {
    ++reloadRequests;
}

void AdBanner::ReloadNormalBanner() {
    ++normalReloadRequests;
}

}  // namespace QuenfoldSDK
