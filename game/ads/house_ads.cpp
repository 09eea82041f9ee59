/*
 * Draws ads made from the game's own art on an overlay canvas, and reports what happens to them to
 * the ad network. BuildHouseAds creates the single object and registers it as presenter for ads
 * and for the consent form. A full-screen ad goes from ShowFullScreen through BuildCard to an
 * Update each frame, and ends in Finish; card_ tells whether one is up and report_ carries its
 * events. Banner and Mrec views live apart from it in views_, by id, with removed ones hidden in
 * spares_ for reuse. The consent form keeps its own object and its own pending answer.
 */
#include "game/ads/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/screens/popup_widgets.h"
#include "game/screens/ui_shapes.h"
#include "platform/sdk/consent.h"

namespace pellavine {

using namespace shell_art;
using plat::sdk::AdFormat;
using plat::sdk::AdNetwork;
using plat::sdk::FullScreenEvent;
using plat::sdk::ViewPosition;

namespace {

// The fields point to string literals, so a Feature can be copied and kept without owning
// anything.
struct Feature {
    const char* headline;
    const char* line;
    const char* icon;      // Home/ picture
    const char* backdrop;  // Backgrounds/ picture
};

Feature FeatureOf(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return {"Fashion battles!", "Dress for the theme\nand outshine your rival.",
                    "Home/IconRanking", "Backgrounds/PKCompleted"};
        case AdFormat::Rewarded:
            return {"Unlock every look", "New dresses, poses\nand backgrounds to try.",
                    "Home/Pose2", "Backgrounds/Home"};
        case AdFormat::AppOpen:
            return {"Welcome back!", "Your daily bonus\nis waiting for you.", "Home/IconDaily",
                    "Backgrounds/Leaderboard"};
        case AdFormat::Mrec:
            return {"Collect every costume", "Climb the ladder and\nunlock new characters.",
                    "Home/IconHeart", "Backgrounds/Furniture"};
        // Banner formats end up here. The empty backdrop makes Art return null, so nothing would
        // be drawn behind; SetView gives banners their own wording and uses only the Mrec entry.
        default:
            return {"Decorate your rooms", "", "Home/IconRooms", ""};
    }
}

// Null for an empty name or when no engine is current, so callers check the result before using
// it.
const eng::Sprite* Art(const std::string& name) {
    if (name.empty()) return nullptr;
    eng::Engine* e = eng::Engine::Current();
    return e ? e->GetService<eng::AssetStore>().LoadSprite(name) : nullptr;
}

GeneratedGraphic* Panel(eng::SceneObject* o, eng::Color top, eng::Color bottom, float radius,
                        eng::Color outline = kPlum) {
    auto* g = o->AddComponent<GeneratedGraphic>();
    // Captures by value because the generator is stored and runs after Panel has returned, when
    // its parameters are gone.
    g->generator = [=](int w, int h, float s) {
        PanelStyle st;
        st.top = top;
        st.bottom = bottom;
        st.outline = outline;
        st.radius = radius;
        st.outlineWidth = 8;
        st.shadow = 18;
        return PanelPixels(w, h, s, st);
    };
    return g;
}

// Returns null without creating an object when the art is missing, which lets the caller draw
// something else in its place.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const char* art, eng::Vec2 pos,
                    eng::Vec2 size) {
    const eng::Sprite* s = Art(art);
    if (!s) return nullptr;
    eng::SceneObject* o = ui::Child(parent, name, pos, size);
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(s);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

void Sparkle(eng::SceneObject* parent, const char* name, eng::Vec2 pos, float size) {
    eng::SceneObject* o = ui::Child(parent, name, pos, {size, size});
    auto* g = o->AddComponent<GeneratedGraphic>();
    g->generator = [](int w, int h, float) { return StarPixels(w, h, kGold); };
    g->raycastTarget = false;
}

// The ad's little "AD" mark, top left of every house ad.
void AdMark(eng::SceneObject* parent, eng::Vec2 anchor, eng::Vec2 pos) {
    eng::SceneObject* o = ui::Anchored(parent, "AdMark", anchor, pos, {140, 84});
    auto* g = o->AddComponent<GeneratedGraphic>();
    g->generator = [](int w, int h, float s) {
        PanelStyle st;
        st.top = st.bottom = kGold;
        st.outline = kPlum;
        st.radius = 30;
        st.outlineWidth = 5;
        st.shadow = 0;
        st.highlight = false;
        return PanelPixels(w, h, s, st);
    };
    g->raycastTarget = false;
    ui::Label(o, "Text", "AD", {0, 0}, {130, 80}, 46, kPlum);
}

}  // namespace

void HouseAds::OnDestroy() {
    // Steps down only while it is still the registered presenter, so one set later stays in place.
    if (AdNetwork::Presenter() == this) AdNetwork::SetPresenter(nullptr);
    plat::sdk::Consent::SetFormPresenter(nullptr);
}

// Starts a full-screen ad, or turns it down at once while another is up, leaving the running one
// untouched. Opened is sent by the first Update, so an accepted call returns before its listener
// hears anything.
void HouseAds::ShowFullScreen(AdFormat format, plat::sdk::FullScreenListener report) {
    if (card_.Get()) {
        // One ad at a time: the newcomer fails to show.
        if (report) report(FullScreenEvent::ShowFailed, "Another ad is showing");
        return;
    }
    // All the state of the ad is set before the card is built, because Refresh at the end reads
    // the format and the times.
    format_ = format;
    report_ = std::move(report);
    rewarded_ = false;
    openedSent_ = false;
    total_ = format == AdFormat::Rewarded  ? kRewardedSeconds
             : format == AdFormat::AppOpen ? kAppOpenCloseAfter
                                           : kInterstitialCloseAfter;
    remaining_ = total_;
    BuildCard(format);
    Refresh();
}

// Builds the card and fills the references that Refresh works on. progressFill_ is set for the
// rewarded format alone; for the others it stays empty and Refresh passes over it.
void HouseAds::BuildCard(AdFormat format) {
    eng::SceneObject* root = layer.Get();
    if (!root) return;
    const Feature f = FeatureOf(format);
    eng::SceneObject* card = ui::Fill(root, "HouseAd");
    auto* back = card->AddComponent<eng::Image>();  // takes every tap meant for the game
    // This plain colour stays when the backdrop picture cannot be loaded.
    back->color = eng::Color::FromBytes(40, 20, 52);
    if (const eng::Sprite* s = Art(f.backdrop)) {
        back->SetSprite(s);
        back->color = eng::Color(0.55f, 0.5f, 0.62f, 1);  // dimmed, so the card stands out
    }
    card_ = card;

    eng::SceneObject* panel = ui::Child(card, "Card", {0, 40}, {940, 1500});
    Panel(panel, kCream, eng::Color::FromBytes(255, 226, 236), 70, kRose);
    ui::Label(panel, "Brand", "PELLAVINE", {0, 620}, {860, 130}, 96, kRose);
    Sparkle(panel, "SparkleA", {-380, 640}, 90);
    Sparkle(panel, "SparkleB", {380, 600}, 70);
    Sparkle(panel, "SparkleC", {330, -200}, 60);
    eng::SceneObject* stage = ui::Child(panel, "Stage", {0, 170}, {760, 640});
    Panel(stage, kLilac, kBlush, 60, kPlum)->raycastTarget = false;
    // Without the icon a large star takes its place, so the stage is not left empty.
    if (!Picture(stage, "Feature", f.icon, {0, 0}, {520, 520})) Sparkle(stage, "Feature", {}, 380);
    ui::Label(panel, "Headline", f.headline, {0, -250}, {880, 120}, 78, kPlum);
    ui::Label(panel, "Line", f.line, {0, -400}, {860, 170}, 52, kPlum);
    eng::Button* cta =
        PillButton(panel, "PlayButton", format == AdFormat::Rewarded ? "Play now" : "Open",
                   {0, -600}, {520, 140}, kMint);
    // The buttons hold a Ref and not the bare this, so a tap that comes after this component is
    // gone does nothing.
    eng::Ref<HouseAds> self = this;
    cta->onClick.Add([self] {
        if (HouseAds* h = self.Get()) h->ClickAd();
    });
    AdMark(card, {0, 1}, {110, -90});

    // Countdown (and, for the video, its progress bar), then the close button.
    eng::SceneObject* timer = ui::Anchored(card, "Countdown", {1, 1}, {-100, -90}, {150, 150});
    Panel(timer, kPlum, kPlum, 72, kCream)->raycastTarget = false;
    countdown_ = ui::Label(timer, "Text", "", {0, 4}, {130, 120}, 64, kCream);
    if (format == AdFormat::Rewarded) {
        ui::Label(card, "Hint", "Watch to the end for your reward", {0, -790}, {940, 80}, 46,
                  kCream);
        eng::SceneObject* bar = ui::Anchored(card, "Progress", {0.5f, 0}, {0, 90}, {940, 36});
        auto* track = bar->AddComponent<eng::Image>();
        track->color = kBlush;
        track->raycastTarget = false;
        eng::SceneObject* fill = bar->CreateChild("Fill");
        // The fill is anchored to the left edge of the track with no size of its own, so its width
        // is just the share in anchorMax.x. Refresh moves that: at 0.25 the fill covers 235 of the
        // track's 940.
        fill->transform.anchorMin = {0, 0};
        fill->transform.anchorMax = {0, 1};
        fill->transform.pivot = {0, 0.5f};
        fill->transform.sizeDelta = {0, 0};
        auto* fi = fill->AddComponent<eng::Image>();
        fi->color = kRose;
        fi->raycastTarget = false;
        progressFill_ = fill;
    }
    // Same spot as the countdown. For formats other than rewarded, Refresh shows one or the other:
    // the countdown while time remains, then this button.
    eng::SceneObject* close = ui::Anchored(card, "CloseButton", {1, 1}, {-100, -90}, {130, 130});
    auto* cg = close->AddComponent<GeneratedGraphic>();
    cg->generator = [](int w, int h, float s) { return CloseButtonPixels(w, h, s); };
    auto* cb = close->AddComponent<eng::Button>();
    cb->onClick.Add([self] {
        if (HouseAds* h = self.Get()) h->Close();
    });
    closeButton_ = close;
    if (format == AdFormat::Rewarded) {
        // The video can be left at any time (it then pays nothing); the close sits to the left
        // of the countdown.
        close->transform.anchoredPosition = {-270, -90};
    }
    // Puts the card over the views already on the layer; SetView does the same again whenever it
    // may have raised a view.
    card->SetAsLastSibling();
}

// A rewarded ad can be closed from the start, the others only once the countdown has run out.
// Close checks this too and does not rely on the button being hidden; Finish does not check it.
bool HouseAds::CanClose() const {
    if (!card_.Get()) return false;
    return format_ == AdFormat::Rewarded || remaining_ <= 0;
}

// Brings the card in line with the current state. It changes no state of the ad itself, and it
// skips any reference that is empty, so it may also run after the card has gone.
void HouseAds::Refresh() {
    if (eng::Text* t = countdown_.Get()) {
        if (format_ == AdFormat::Rewarded && rewarded_) {
            t->SetText("OK");
        } else {
            // Rounded up, so 0 appears only when the time is really over: 4.2 shows 5 and 0.3
            // shows 1. The lower bound is for the last step, which can take remaining_ below zero.
            t->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining_)))));
        }
        // The parent is the round badge, so hiding it takes the number along. A rewarded ad keeps
        // its badge to show OK at the end.
        if (t->Owner() && t->Owner()->Parent())
            t->Owner()->Parent()->SetActive(format_ == AdFormat::Rewarded || remaining_ > 0);
    }
    if (eng::SceneObject* c = closeButton_.Get()) c->SetActive(CanClose());
    if (eng::SceneObject* fill = progressFill_.Get()) {
        // With a total of 10 and 2.5 left this gives 0.75. Overshoot stops at 1, and a total of
        // zero counts as done instead of dividing by it.
        const float done = total_ > 0 ? 1.0f - std::max(0.0f, remaining_) / total_ : 1.0f;
        fill->transform.anchorMax = {done, 1};
    }
}

void HouseAds::Update() {
    if (!card_.Get()) return;
    if (!openedSent_) {
        openedSent_ = true;
        if (report_) report_(FullScreenEvent::Opened, {});
        // The listener may have ended the ad from inside the call, so the card is looked up again
        // before the countdown goes on.
        if (!card_.Get()) return;
    }
    // Unscaled time, so slowing or stopping the game's time does not hold up the ad.
    const float dt = eng::Engine::Current()->GetTime().unscaledDeltaTime;
    if (remaining_ > 0) {
        remaining_ -= dt;
        if (remaining_ <= 0 && format_ == AdFormat::Rewarded && !rewarded_) {
            // Set before the listener is called, so the reward is reported once for each ad. If
            // the listener closes the ad here, the Refresh below finds empty references and does
            // nothing.
            rewarded_ = true;
            if (report_) report_(FullScreenEvent::Rewarded, {});
        }
    }
    Refresh();
}

void HouseAds::Close() {
    if (!CanClose()) return;
    Finish();
}

// Ends the ad without asking CanClose. Closed is the last event; a rewarded ad left early gets it
// with no Rewarded before it.
void HouseAds::Finish() {
    // The listener is taken out and every reference cleared before Closed is sent, because the
    // listener may ask for the next ad straight away. ShowFullScreen would refuse it while card_
    // was set, and clearing report_ afterwards would wipe the new listener.
    auto report = std::move(report_);
    report_ = nullptr;
    if (eng::SceneObject* c = card_.Get()) c->Destroy();
    card_.Reset();
    countdown_.Reset();
    closeButton_.Reset();
    progressFill_.Reset();
    if (report) report(FullScreenEvent::Closed, {});
}

void HouseAds::ClickAd() {
    if (!card_.Get()) return;
    eng::log::Info("house ad: the player tapped the call to action (it opens nothing)");
    // The card stays up and the countdown runs on; each tap is reported.
    if (report_) report_(FullScreenEvent::Clicked, {});
}

// Shows or hides the view for an id. A live view is only switched and raised; an id not seen
// before takes over a spare of the same format and position, or else gets a newly built view.
void HouseAds::SetView(int id, AdFormat format, ViewPosition position, bool visible) {
    eng::SceneObject* root = layer.Get();
    if (!root) return;
    auto known = views_.find(id);
    eng::SceneObject* view = known != views_.end() ? known->second.object.Get() : nullptr;
    // Spares are tried only for an id that is not in views_, since a node cannot be inserted under
    // a key that is already there. A known id whose object has gone is built again and its entry
    // replaced below.
    if (!view && known == views_.end()) {
        // A banner is destroyed and made again at every reload: the one built before comes back.
        for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
            const DrawnView& kept = spare->mapped();
            if (kept.format != format || kept.position != position) continue;
            view = kept.object.Get();
            if (view) {
                // The whole map node moves over under its new key, so nothing is rebuilt: a banner
                // removed as id 3 can come back as id 4.
                spare->key() = id;
                views_.insert(std::move(*spare));
            }
            // Dropped in either case: the node was moved out, or its object is gone and a new view
            // gets built. The loop must end here, as the erase invalidates its iterator.
            spares_.erase(spare);
            break;
        }
    }
    if (!view) {
        const bool mrec = format == AdFormat::Mrec;
        const Feature f = FeatureOf(format);
        if (mrec) {
            // Only Top hangs from the upper edge; every other position is drawn around the middle
            // of the screen.
            const float y = position == ViewPosition::Top ? -420.0f : 0.0f;
            view =
                ui::Anchored(root, "HouseMrec", {0.5f, position == ViewPosition::Top ? 1.0f : 0.5f},
                             {0, y}, {900, 750});
            Panel(view, kCream, kBlush, 40, kRose);
            Picture(view, "Icon", f.icon, {0, 80}, {380, 380});
            ui::Label(view, "Headline", f.headline, {0, -190}, {820, 100}, 62, kPlum);
            ui::Label(view, "Brand", "PELLAVINE", {0, -290}, {820, 80}, 50, kRose);
            AdMark(view, {0, 1}, {90, -60});
        } else {
            const bool collapsible = format == AdFormat::CollapsibleBanner;
            view = ui::Anchored(root, collapsible ? "HouseCollapsibleBanner" : "HouseBanner",
                                {0.5f, 0}, {0, 85}, {1080, 170});
            Panel(view, kLilac, eng::Color::FromBytes(232, 214, 248), 24, kPlum);
            Picture(view, "Icon", "Home/IconRooms", {-430, 0}, {130, 130});
            ui::Label(view, "Text", "Decorate your rooms in Pellavine!", {60, 4}, {820, 100}, 50,
                      kPlum);
            AdMark(view, {0, 1}, {80, -30});
            if (collapsible) ui::Label(view, "Collapse", "v", {480, 40}, {80, 80}, 48, kPlum);
        }
        auto* b = view->AddComponent<eng::Button>();
        // The view may serve several ids in turn: the tap goes to the one it has now.
        eng::Ref<HouseAds> self = this;
        eng::Ref<eng::SceneObject> drawn = view;
        b->onClick.Add([self, drawn] {
            HouseAds* ads = self.Get();
            if (!ads) return;
            for (const auto& [viewId, v] : ads->views_) {
                // Returns at the first match, so the loop does not go on over views_ after the
                // report, which might change it. A view waiting in spares_ is not found and
                // reports nothing.
                if (v.object == drawn) return AdNetwork::ReportViewClick(viewId);
            }
        });
        views_[id] = {view, format, position};
    }
    view->SetActive(visible);
    // A view being shown goes over the other views, then an open card goes back over them all.
    if (visible) view->SetAsLastSibling();
    if (eng::SceneObject* c = card_.Get()) c->SetAsLastSibling();
}

// Takes the id out of views_. With two views of one kind, the first removed is kept as a spare and
// the second is destroyed. An unknown id is ignored.
void HouseAds::RemoveView(int id) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    eng::SceneObject* v = it->second.object.Get();
    if (!v) {
        views_.erase(it);
        return;
    }
    // Kept hidden for the next view of its kind (one of each kind at most).
    for (const auto& spare : spares_) {
        const DrawnView& kept = spare.mapped();
        // A spare whose object has gone does not count, so the view being removed can still be
        // kept.
        if (kept.object.Get() && kept.format == it->second.format &&
            kept.position == it->second.position) {
            v->Destroy();
            views_.erase(it);
            return;
        }
    }
    v->SetActive(false);
    // extract hands over the node without copying it. It keeps its old id as key until SetView
    // gives it a new one.
    spares_.push_back(views_.extract(it));
}

// Looks at the view's own active flag alone, so a view covered by a full-screen card still counts
// as showing.
bool HouseAds::ViewShowing(int id) const {
    auto it = views_.find(id);
    return it != views_.end() && it->second.object.Get() && it->second.object->ActiveSelf();
}

int HouseAds::VisibleViews() const {
    int n = 0;
    // Spares are outside views_ and so are not counted.
    for (const auto& [id, v] : views_) n += v.object.Get() && v.object->ActiveSelf() ? 1 : 0;
    return n;
}

// Puts up the form and keeps the answer until a button is tapped. With no layer to draw on it
// answers false at once, so the caller is not left waiting.
void HouseAds::ShowConsentForm(std::function<void(bool)> answer) {
    eng::SceneObject* root = layer.Get();
    if (!root) {
        if (answer) answer(false);
        return;
    }
    consentAnswer_ = std::move(answer);
    eng::SceneObject* form = ui::Fill(root, "ConsentForm");
    auto* dim = form->AddComponent<eng::Image>();
    dim->color = kDim;
    // Changes the image's own copy of the colour; kDim stays as it is.
    dim->color.a = 0.85f;
    eng::SceneObject* panel = ui::Child(form, "Panel", {0, 0}, {960, 1180});
    Panel(panel, kCream, eng::Color::FromBytes(255, 236, 242), 60, kRose);
    ui::Label(panel, "Title", "Your privacy", {0, 450}, {860, 120}, 76, kPlum);
    ui::Label(panel, "Text",
              "Pellavine is free because it shows ads.\n"
              "May we use data from this device to\n"
              "show ads that suit you better?\n\n"
              "You can change your choice in the\n"
              "settings of your phone at any time.",
              {0, 90}, {860, 520}, 46, kPlum);
    eng::Ref<HouseAds> self = this;
    PillButton(panel, "AcceptButton", "Accept", {0, -330}, {620, 140}, kMint)->onClick.Add([self] {
        if (HouseAds* h = self.Get()) h->AnswerConsent(true);
    });
    PillButton(panel, "DeclineButton", "Decline", {0, -490}, {620, 130}, kBlush)
        ->onClick.Add([self] {
            if (HouseAds* h = self.Get()) h->AnswerConsent(false);
        });
    consent_ = form;
}

// The first tap empties consent_, so a second one returns early and the answer is given once.
// Everything is cleared before the call, which leaves the callback free to open the form again.
void HouseAds::AnswerConsent(bool accepted) {
    eng::SceneObject* form = consent_.Get();
    if (!form) return;
    form->Destroy();
    consent_.Reset();
    auto answer = std::move(consentAnswer_);
    consentAnswer_ = nullptr;
    if (answer) answer(accepted);
}

// Returns the existing object if there is one, so repeated calls neither stack layers nor register
// twice.
HouseAds* BuildHouseAds(eng::Engine& engine) {
    if (HouseAds* h = engine.FindObjectOfType<HouseAds>(true)) return h;
    eng::SceneObject* o = engine.CreateObject("HouseAdsLayer");
    // Has to outlive scene changes, because the ad network keeps using this object as its
    // presenter.
    o->dontDestroyOnLoad = true;
    auto* canvas = o->AddComponent<eng::Canvas>();
    canvas->mode = eng::CanvasMode::Overlay;
    canvas->sortOrder = eng::draw_order::kTopMost + 50;
    auto* h = o->AddComponent<HouseAds>();
    // The layer is the object that holds this component, so the two are destroyed together.
    h->layer = o;
    AdNetwork::SetPresenter(h);
    // The consent callback can outlive the component, so it holds a Ref and looks it up on each
    // call.
    eng::Ref<HouseAds> ref = h;
    plat::sdk::Consent::SetFormPresenter([ref](std::function<void(bool)> answer) {
        if (HouseAds* a = ref.Get()) a->ShowConsentForm(std::move(answer));
    });
    return h;
}

}  // namespace pellavine
