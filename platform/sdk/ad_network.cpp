/*
 * Plays the part of two ad networks locally: simulation settings decide how a load or show turns
 * out, and timers deliver the load answers. Full-screen ads go through a loaded flag per format,
 * which a show uses up; banner-like views live in a map by id and carry their own callbacks. Both
 * networks draw through one shared presenter, so view ids are shifted for the second network on
 * the way out and shifted back when a click returns. Network state and presenter are tied to the
 * engine run, told apart by its serial number.
 */
#include "platform/sdk/ad_network.h"

#include "engine/core/engine.h"
#include "platform/sdk/sim.h"

namespace plat::sdk {

namespace {
AdPresenter* g_presenterSet = nullptr;
uint64_t g_presenterRun = 0;

// The presenter belongs to the engine run that installed it.
AdPresenter* CurrentPresenter() {
    // With no engine running this is null even if a presenter was set, so callers check the result
    // before drawing.
    eng::Engine* e = eng::Engine::Current();
    return e && e->Serial() == g_presenterRun ? g_presenterSet : nullptr;
}

// What a house impression pays, per format (USD): small, distinct, so logs tell them apart.
double RevenueOf(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return 0.0042;
        case AdFormat::Rewarded:
            return 0.0120;
        case AdFormat::AppOpen:
            return 0.0035;
        case AdFormat::Banner:
            return 0.0004;
        case AdFormat::CollapsibleBanner:
            return 0.0006;
        case AdFormat::Mrec:
            return 0.0011;
    }
    return 0;
}

double LoadDelay() {
    const SimSettings& s = SimSettings::Current();
    return s.ads == AdFill::Slow ? SimSettings::kSlowLoad : s.adLatency;
}

}  // namespace

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded_video";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::CollapsibleBanner:
            return "collapsible_banner";
        case AdFormat::Mrec:
            return "mrec";
    }
    return "?";
}

const char* ViewPositionName(ViewPosition p) {
    switch (p) {
        case ViewPosition::Bottom:
            return "Bottom";
        case ViewPosition::Top:
            return "Top";
        case ViewPosition::Center:
            return "Center";
    }
    return "?";
}

AdNetwork& AdNetwork::Mediation() {
    static AdNetwork n("house_mediation");
    n.CurrentRun();
    return n;
}

AdNetwork& AdNetwork::Second() {
    static AdNetwork n("house_network");
    n.CurrentRun();
    return n;
}

// Mediation() and Second() call this on every access, so the first access in a new engine run
// drops the state of the previous one. Without an engine the run counts as 0. Returns false when
// it had to reset.
bool AdNetwork::CurrentRun() {
    eng::Engine* e = eng::Engine::Current();
    const uint64_t now = e ? e->Serial() : 0;
    if (run_ == now) return true;
    Reset();
    run_ = now;
    return false;
}

// nextView_ is left as it is, so a view id from an earlier run is not handed out again. The cached
// impressions stay too, since they depend only on the network name and the format.
void AdNetwork::Reset() {
    initialized_ = false;
    loaded_.clear();
    views_.clear();
    spareView_ = {};
    onImpression = nullptr;
}

void AdNetwork::SetPresenter(AdPresenter* presenter) {
    eng::Engine* e = eng::Engine::Current();
    g_presenterSet = presenter;
    g_presenterRun = e ? e->Serial() : 0;
}

AdPresenter* AdNetwork::Presenter() {
    return CurrentPresenter();
}

void AdNetwork::Initialize(const std::string& /*appKey*/, std::function<void()> done) {
    Later(0.1, [this, done = std::move(done)] {
        // Set before the callback, so that code called from done already finds the network
        // initialized.
        initialized_ = true;
        if (done) done();
    });
}

const Impression& AdNetwork::ImpressionOf(AdFormat format) {
    if (auto it = impressions_.find(format); it != impressions_.end()) return it->second;
    Impression& imp = impressions_[format];
    imp.adNetwork = name_;
    imp.adUnit = AdFormatName(format);
    imp.instanceName = std::string("house_") + AdFormatName(format);
    imp.instanceId = name_ + "/" + AdFormatName(format);
    imp.revenue = RevenueOf(format);
    // Adding 0.5 before the cast rounds to the nearest whole micro instead of cutting off: 0.0042
    // becomes 4200 even if the product lands just below it.
    imp.valueMicros = static_cast<int64_t>(RevenueOf(format) * 1e6 + 0.5);
    return imp;
}

void AdNetwork::Load(AdFormat format, LoadDone done) {
    // The fill is read at the request, so a settings change during the delay does not alter this
    // answer. AdFill::Fail still loads here; for full-screen ads it shows up in Show().
    const AdFill fill = SimSettings::Current().ads;
    Later(LoadDelay(), [this, format, fill, done = std::move(done)] {
        if (fill == AdFill::NoFill) {
            if (done) done(false, "No fill");
            return;
        }
        loaded_[format] = true;
        if (done) done(true, {});
    });
}

bool AdNetwork::IsLoaded(AdFormat format) const {
    auto it = loaded_.find(format);
    return it != loaded_.end() && it->second;
}

// False means nothing was loaded and the listener will not be called. True means only that the
// attempt was accepted: a failure still arrives later through the listener, and the loaded ad is
// used up either way.
bool AdNetwork::Show(AdFormat format, FullScreenListener listener) {
    if (!IsLoaded(format)) return false;
    loaded_[format] = false;
    AdPresenter* p = CurrentPresenter();
    if (SimSettings::Current().ads == AdFill::Fail || !p) {
        Later(0.05, [listener = std::move(listener), p] {
            if (listener) listener(FullScreenEvent::ShowFailed, p ? "Show failed" : "No presenter");
        });
        return true;
    }
    const Impression imp = ImpressionOf(format);
    p->ShowFullScreen(format, [this, imp, listener](FullScreenEvent ev, const std::string& err) {
        // The impression is reported when the ad opens, ahead of the listener's own Opened event.
        if (ev == FullScreenEvent::Opened && onImpression) onImpression(imp);
        if (listener) listener(ev, err);
    });
    return true;
}

int AdNetwork::CreateView(AdFormat format, ViewPosition position) {
    const int id = nextView_++;
    View fresh{format, position};
    fresh.visible = true;  // views show once loaded unless hidden
    // Reuses the map node kept by DestroyView, giving it a new key and a fresh View, so replacing
    // a banner needs no new node.
    if (spareView_) {
        spareView_.key() = id;
        spareView_.mapped() = std::move(fresh);
        views_.insert(std::move(spareView_));
    } else {
        views_.emplace(id, std::move(fresh));
    }
    return id;
}

void AdNetwork::LoadView(int id, LoadDone done) {
    auto view = views_.find(id);
    if (view == views_.end()) return;
    // The answer waits in the view (a small timer, no copy of it), and goes with the view.
    view->second.loadDone = std::move(done);
    const AdFill fill = SimSettings::Current().ads;
    Later(LoadDelay(), [this, id, fill] {
        auto it = views_.find(id);
        if (it == views_.end()) return;  // destroyed meanwhile
        // Moved out of the view first, because the callback may destroy the view that holds it.
        LoadDone done = std::move(it->second.loadDone);
        it->second.loadDone = nullptr;
        if (fill == AdFill::NoFill || fill == AdFill::Fail) {
            static const std::string kNoFill = "No fill", kFailed = "Load failed";
            if (done) done(false, fill == AdFill::NoFill ? kNoFill : kFailed);
            return;
        }
        it->second.loaded = true;
        // Like a phone's banner view, a loaded view shows unless it was hidden.
        if (AdPresenter* p = CurrentPresenter()) {
            p->SetView(id + (this == &Second() ? 100000 : 0), it->second.format,
                       it->second.position, it->second.visible);
        }
        static const std::string kNoError;
        if (done) done(true, kNoError);
        // A loaded view is paid for once.
        if (auto again = views_.find(id); again != views_.end() && onImpression) {
            onImpression(ImpressionOf(again->second.format));
        }
    });
}

// The choice is remembered even before the ad has loaded. Showing an unloaded view sends false to
// the presenter, and the load later passes on the stored wish.
void AdNetwork::ShowView(int id, bool visible) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    it->second.visible = visible;
    if (AdPresenter* p = CurrentPresenter()) {
        p->SetView(id + (this == &Second() ? 100000 : 0), it->second.format, it->second.position,
                   visible && it->second.loaded);
    }
}

void AdNetwork::DestroyView(int id) {
    auto node = views_.extract(id);
    if (!node) return;
    // The callbacks are cleared because the node lives on as the spare, and would otherwise keep
    // alive whatever they captured.
    node.mapped().onClick = nullptr;
    node.mapped().loadDone = nullptr;
    spareView_ = std::move(node);
    if (AdPresenter* p = CurrentPresenter()) p->RemoveView(id + (this == &Second() ? 100000 : 0));
}

bool AdNetwork::ViewVisible(int id) const {
    auto it = views_.find(id);
    return it != views_.end() && it->second.visible && it->second.loaded;
}

}  // namespace plat::sdk

namespace plat::sdk {

void AdNetwork::SetViewClick(int id, std::function<void()> onClick) {
    if (auto it = views_.find(id); it != views_.end()) it->second.onClick = std::move(onClick);
}

// Undoes the shift applied when views are sent to the presenter: 100007 is view 7 of Second(), and
// 7 is view 7 of Mediation(). This relies on view ids staying below 100000.
void AdNetwork::ReportViewClick(int presenterId) {
    AdNetwork& net = presenterId >= 100000 ? Second() : Mediation();
    const int id = presenterId >= 100000 ? presenterId - 100000 : presenterId;
    auto it = net.views_.find(id);
    if (it == net.views_.end() || !it->second.onClick) return;
    // Called through a copy, since the handler may destroy its own view, which clears the stored
    // function while it is still running.
    auto click = it->second.onClick;
    click();
}

}  // namespace plat::sdk
