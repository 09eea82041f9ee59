/*
 * Marks its scene object to survive scene changes and answers each kind of reload request by
 * raising its counter.
 */
#include "game/services/ad_mob_banner.h"

#include "engine/core/scene_object.h"

namespace QuenfoldSDK {

using namespace pellavine;

void AdMobBanner::Awake() {
    if (eng::SceneObject* o = Owner()) o->dontDestroyOnLoad = true;
}

void AdMobBanner::ReloadBanner() {
    ++reloadRequests;
}

void AdMobBanner::ReloadNormalBanner() {
    ++normalReloadRequests;
}

}  // namespace QuenfoldSDK
