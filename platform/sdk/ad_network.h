#pragma once
// An ad network as the game's ad code sees it: full-screen ads (interstitial, rewarded,
// app-open) that are loaded and then shown, and views (banner, collapsible banner, MREC) that
// are created, loaded, shown and hidden. Every paid impression is reported with its revenue.
//
// The simulated network fills with the game's own house ads: it decides the answers (by
// SimSettings::ads: fill, nofill, fail, slow) and the game draws the ads through the presenter
// it installs (AdNetwork::SetPresenter). The presenter reports what the player did (watched to
// the end, closed, clicked) back through the listener the network gave it.
//
//   plat::sdk::AdNetwork& net = plat::sdk::AdNetwork::Mediation();
//   net.Load(AdFormat::Interstitial, [](bool ok, const std::string& error) { ... });
//   net.Show(AdFormat::Interstitial, listener);       // false: nothing loaded
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace plat::sdk {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, CollapsibleBanner, Mrec };
const char* AdFormatName(AdFormat f);
enum class ViewPosition { Bottom, Top, Center };
const char* ViewPositionName(ViewPosition p);

enum class FullScreenEvent { Opened, Rewarded, Closed, ShowFailed, Clicked };

struct Impression {
    std::string adNetwork;          // the source that filled the ad
    std::string instanceName;       // the unit's name
    std::string instanceId;         // the unit's id
    std::string adUnit;             // the format's name
    std::optional<double> revenue;  // in `currency`; none for an unpaid impression
    std::string currency = "USD";
    int64_t valueMicros = 0;
};

using FullScreenListener = std::function<void(FullScreenEvent, const std::string& error)>;

// Draws the house ads. Installed by the game; without one a show fails.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // Puts a full-screen ad up; `report` gets Opened, then (rewarded) Rewarded when watched to
    // the end, Clicked, and Closed when the player closes it.
    virtual void ShowFullScreen(AdFormat format, FullScreenListener report) = 0;
    // A view's look and visibility; `visible` false hides it, Remove forgets it.
    virtual void SetView(int id, AdFormat format, ViewPosition position, bool visible) = 0;
    virtual void RemoveView(int id) = 0;
};

class AdNetwork {
  public:
    using LoadDone = std::function<void(bool ok, const std::string& error)>;
    // The two networks of the game: the mediation network (interstitial, rewarded, banner) and
    // the second network (collapsible banner, MREC, app-open).
    static AdNetwork& Mediation();
    static AdNetwork& Second();
    static void SetPresenter(AdPresenter* presenter);
    static AdPresenter* Presenter();

    const std::string& Name() const { return name_; }

    // Start-up: `done` once the network is up (a moment later).
    void Initialize(const std::string& appKey, std::function<void()> done);
    bool Initialized() const { return initialized_; }

    // --- full-screen ads ---
    void Load(AdFormat format, LoadDone done);
    bool IsLoaded(AdFormat format) const;
    // Shows the loaded ad (it is used up). False when none is loaded; a show that fails calls
    // `listener` with ShowFailed a moment later.
    bool Show(AdFormat format, FullScreenListener listener);

    // --- views: shown once loaded unless hidden, as a phone's banner views are ---
    int CreateView(AdFormat format, ViewPosition position);
    void LoadView(int id, LoadDone done);
    void ShowView(int id, bool visible);
    void DestroyView(int id);
    // What a tap on the view does (the network opens the advertiser's page, then tells).
    void SetViewClick(int id, std::function<void()> onClick);
    // The presenter's report of a tap on the view it drew as `presenterId`.
    static void ReportViewClick(int presenterId);
    bool ViewExists(int id) const { return views_.count(id) != 0; }
    bool ViewVisible(int id) const;
    int ViewCount() const { return static_cast<int>(views_.size()); }

    // Every paid impression of this network (set by the game).
    std::function<void(const Impression&)> onImpression;
    // Tests: forget loads, views and listeners.
    void Reset();

  private:
    explicit AdNetwork(std::string name) : name_(std::move(name)) {}
    // Made once a format and kept: a banner reloaded every few seconds reports the same one.
    const Impression& ImpressionOf(AdFormat format);
    bool CurrentRun();

    struct View {
        AdFormat format;
        ViewPosition position;
        bool loaded = false;
        bool visible = false;
        std::function<void()> onClick;
        LoadDone loadDone;  // the pending load's answer
    };
    std::string name_;
    bool initialized_ = false;
    std::map<AdFormat, bool> loaded_;
    std::map<int, View> views_;
    // The last destroyed view's entry, taken by the next view made: a banner destroyed and made
    // again at each reload reuses it instead of asking the heap.
    std::map<int, View>::node_type spareView_;
    std::map<AdFormat, Impression> impressions_;
    int nextView_ = 1;
    uint64_t run_ = 0;
};

}  // namespace plat::sdk
