/*
 * Runs the cover shown before an interstitial as one chain: hide the banners, reset, fade in,
 * wait, then ask MediationManager for the ad. ShowInter() and ShowResume() differ only in the flag
 * carried down to that request. Hide() can break the chain at either timed stage, because the fade
 * is tied to myGroup and the wait is held in wait_.
 */
#include "game/screens/spam_ads_controller.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_shapes.h"
#include "game/services/ad_banner.h"
#include "game/services/mediation_manager.h"

namespace pellavine {

using QuenfoldSDK::AdBanner;
using QuenfoldSDK::MediationManager;

bool SpamAdsController::IsUp() const {
    const eng::SceneObject* o = Owner();
    return o && o->ActiveSelf();
}

void SpamAdsController::ShowInter() {
    ShowFor(false);
}

void SpamAdsController::ShowResume() {
    ShowFor(true);
}

void SpamAdsController::ShowFor(bool resume) {
    if (MediationManager* m = MediationManager::Instance()) m->ShowBanner(false);
    if (AdBanner* b = AdBanner::Instance()) b->ShowCollap(false);
    // Clears any earlier showing first, so a second call during the fade or the wait starts over
    // instead of running two chains side by side.
    Hide();
    eng::SceneObject* o = Owner();
    if (!o) return;
    // Both variants show the cover's own object: the return one has no other way to appear.
    (void)resume;
    o->SetActive(true);
    o->SetAsLastSibling();
    eng::CanvasGroup* g = myGroup.Get();
    if (!g) return;
    g->alpha = 1e-4f;
    eng::Ref<SpamAdsController> self = this;
    eng::Tweens()
        .Alpha(
            g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.0f, kFade)
        .OnComplete([self, resume] {
            if (SpamAdsController* c = self.Get(); c && c->IsActiveAndEnabled())
                c->wait_ = c->StartRoutine(c->WaitThenAsk(resume));
        });
}

eng::Routine SpamAdsController::WaitThenAsk(bool resume) {
    co_await eng::WaitRealSeconds{kWait};
    // The handle is dropped before the request, so a Hide() caused by it does not try to stop the
    // routine that is still running.
    wait_ = {};
    ++requests;
    if (MediationManager* m = MediationManager::Instance()) m->ShowInterstitials(resume, nullptr);
}

void SpamAdsController::Hide() {
    if (wait_) StopRoutine(wait_);
    wait_ = {};
    if (eng::CanvasGroup* g = myGroup.Get()) eng::Tweens().KillTweensOf(g);
    if (eng::SceneObject* o = Owner()) o->SetActive(false);
}

SpamAdsController* BuildSpamAdsCover(eng::SceneObject& top) {
    using namespace shell_art;
    eng::SceneObject* o = ui::Fill(&top, "SpamAdsCover");
    auto* veil = o->AddComponent<eng::Image>();
    veil->color = kDim;
    // The veil's own strength at full fade: the group's alpha goes to 1 and this 0.82 remains.
    veil->color.a = 0.82f;
    auto* group = o->AddComponent<eng::CanvasGroup>();
    eng::Text* t = ui::Label(o, "Text", "An ad is coming up...", {0, 0}, {900, 120}, 60, kCream);
    (void)t;
    auto* c = o->AddComponent<SpamAdsController>();
    c->myGroup = group;
    o->SetActive(false);
    return c;
}

}  // namespace pellavine
