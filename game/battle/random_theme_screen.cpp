/*
 * Runs the theme draw as two routines side by side: RandomTheme hops the highlight over the cards
 * while RandomOpponent changes the right badge. ShowVer2 resets the screen and, once the
 * transition is done, AfterCover leads through Step1 and a delay to both routines. Their results
 * go to UIManager, where the versus screen picks up the opponent. OnClickStartButton ends the
 * draw, called by the button or by RandomTheme's own timer; the button's interactable flag makes
 * the second call do nothing.
 */
#include "game/battle/random_theme_screen.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "game/battle/pk_avatar_item.h"
#include "game/core/extensions.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::SceneObject* ObjectOf(eng::Component* c) {
    return c ? c->Owner() : nullptr;
}

void PlayHop() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(RandomThemeScreen::kHopSound);
}

}  // namespace

std::vector<ThemeConfigEntry> RandomThemeScreen::Config() const {
    std::vector<ThemeConfigEntry> cfg;
    // A set hook replaces UIManager's data completely: even an empty result is returned and not
    // filled up from there.
    if (backgroundConfig) {
        Guarded("Theme draw: the background configuration", [&] { cfg = backgroundConfig(); });
        return cfg;
    }
    if (UIManager* ui = UIManager::Instance()) {
        for (const BackgroundConfigData& e : ui->bgConfigData.data)
            cfg.push_back({e.id, e.rate, e.isReplace, e.replaceData.name});
    }
    return cfg;
}

// Takes whatever IndexOfId returns: -1 gives null like an empty slot, so Card(IndexOfId(id)) needs
// one test only.
ThemeItem* RandomThemeScreen::Card(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(index)].Get();
}

// Turns a theme id into a position in items; empty slots are skipped and the first of two equal
// ids wins.
int RandomThemeScreen::IndexOfId(int themeId) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (const ThemeItem* c = items[i].Get(); c && c->id == themeId) return static_cast<int>(i);
    return -1;
}

int RandomThemeScreen::MarkedIndex() const {
    for (size_t i = 0; i < items.size(); ++i)
        if (const ThemeItem* c = items[i].Get(); c && c->IsMarked()) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> RandomThemeScreen::NameLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a text that ends in a line feed yield one more, empty line: "A\nB\n" gives "A",
    // "B" and "". An empty text gives a single empty line, so the result is never empty.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t a = line.find_first_not_of(" \t\r\n");
        const size_t b = line.find_last_not_of(" \t\r\n");
        lines.push_back(a == std::string::npos ? std::string{} : line.substr(a, b - a + 1));
        start = end + 1;
    }
    return lines;
}

// --- entry ---

void RandomThemeScreen::ShowVer2() {
    SetDefault();
    // The callback may run after this screen is gone, so it goes through a Ref, as do the other
    // delayed calls here.
    eng::Ref<RandomThemeScreen> self = this;
    auto after = [self] {
        if (RandomThemeScreen* s = self.Get()) s->AfterCover();
    };
    if (UIManager* ui = UIManager::Instance())
        ui->HideTransition(after);
    else
        after();
}

void RandomThemeScreen::AfterCover() {
    UIManager* ui = UIManager::Instance();
    if (Stage* stage = Stage::Instance()) stage->HidePlayer();
    if (ui) ui->ResetItem();
    if (Owner()) Owner()->SetActive(true);
    eng::Ref<RandomThemeScreen> self = this;
    if (ui) {
        ui->StartDelayAction(2, [self] {
            if (RandomThemeScreen* s = self.Get()) s->Step1();
        });
    } else {
        Step1();
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->CheckAndPlayBackgroundMusic();
    Guarded("Theme draw: the banner reload", [] {
        if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
    });
}

void RandomThemeScreen::SetDefault() {
    auto& tw = eng::Tweens();
    StopAllRoutines();
    randomThemeCorou = {};
    for (auto [badge, x] :
         {std::pair{leftAvatar.Get(), -kBadgeStartX}, std::pair{rightAvatar.Get(), kBadgeStartX}}) {
        eng::SceneObject* o = ObjectOf(badge);
        if (!o) continue;
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = {x, kBadgeY};
        o->transform.localScale = {1, 1, 1};
    }
    // Making the button interactable again re-arms OnClickStartButton for this draw.
    if (eng::Button* b = startBtn.Get()) {
        if (eng::SceneObject* o = b->Owner()) {
            tw.KillTweensOf(o);
            o->transform.anchoredPosition = {0, kStartHiddenY};
        }
        b->interactable = true;
    }
    if (eng::SceneObject* vs = vsGO.Get()) {
        tw.KillTweensOf(vs);
        vs->transform.localScale = {0, 0, 0};
    }
    DataBaseManager* db = DataBaseManager::Instance();
    if (PKAvatarItem* left = leftAvatar.Get()) {
        left->Init();
        if (db) {
            left->LoadAvatar(db->GetAvatarId());
            left->ShowName(db->GetDisplayName());
        }
    }
    if (PKAvatarItem* right = rightAvatar.Get()) {
        right->Init();
        right->ShowQuestionUI();
    }
    opponentName.clear();
    // Candidates have ids 1 to 8, so 0 means that nobody has been drawn.
    opponentId = 0;
    for (auto& ref : items) {
        ThemeItem* card = ref.Get();
        if (!card) continue;
        card->Init();
        if (eng::SceneObject* o = card->Owner()) {
            tw.KillTweensOf(o);
            o->transform.localEulerAngles = {0, -90, 0};  // edge-on until the draw turns them
        }
    }
    // Comes after the loop, so that a replaced card is not put through Init again.
    BackgroundRemoteConfigHandle();
}

void RandomThemeScreen::BackgroundRemoteConfigHandle() {
    const std::vector<ThemeConfigEntry> cfg = Config();
    Guarded("Theme draw: a card replacement", [&] {
        for (const ThemeConfigEntry& e : cfg) {
            if (!e.isReplace) continue;
            // An entry whose id has no card is skipped.
            if (ThemeItem* card = Card(IndexOfId(e.id))) card->UpdateContent(e);
        }
    });
}

// --- intro ---

void RandomThemeScreen::Step1() {
    auto& tw = eng::Tweens();
    // Each badge runs to the middle in 0.5 s, is squashed for 0.25 s and returns to its own side
    // in 0.25 s: the left one goes from -725 to 0 to -172.
    for (auto [badge, bindingEndX] :
         {std::pair{leftAvatar.Get(), -kBadgeEndX}, std::pair{rightAvatar.Get(), kBadgeEndX}}) {
        const float endX = bindingEndX;  // a copy: clang 14 cannot capture a structured binding
        eng::SceneObject* o = ObjectOf(badge);
        if (!o) continue;
        eng::Ref<eng::SceneObject> ref = o;
        tw.AnchorPos(o, {0, kBadgeY}, 0.5f).SetEase(eng::Ease::InQuad).OnComplete([ref, endX] {
            eng::SceneObject* b = ref.Get();
            if (!b) return;
            eng::Tweens()
                .Scale(b, eng::Vec3{0.65f, 1, 1}, 0.25f)
                .SetEase(eng::Ease::OutQuart)
                .OnComplete([ref, endX] {
                    eng::SceneObject* c = ref.Get();
                    if (!c) return;
                    eng::Tweens().Scale(c, 1.0f, 0.2f).SetEase(eng::Ease::InQuart);
                    eng::Tweens().AnchorPos(c, {endX, kBadgeY}, 0.25f);
                });
        });
    }
    if (eng::SceneObject* vs = vsGO.Get()) {
        eng::Ref<eng::SceneObject> ref = vs;
        // The delay lets the emblem appear just after the squash ends at 0.75 s; it overshoots to
        // 1.1 and settles at 1.
        tw.Scale(vs, 1.1f, 0.25f).SetDelay(0.76f).OnComplete([ref] {
            if (eng::SceneObject* v = ref.Get()) eng::Tweens().Scale(v, 1.0f, 0.1f);
        });
    }
    CoroutineRandomTheme();
}

void RandomThemeScreen::CoroutineRandomTheme() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    eng::Ref<RandomThemeScreen> self = this;
    ui->StartDelayAction(kDrawDelay, [self] {
        RandomThemeScreen* s = self.Get();
        // The screen may have been destroyed or switched off during the delay; then no draw
        // starts.
        if (!s || !s->IsActiveAndEnabled()) return;
        s->StopRoutine(s->randomThemeCorou);
        s->randomThemeCorou = s->StartRoutine(s->RandomTheme());
        s->StartRandomOpponent();
    });
}

// --- theme draw ---

eng::Routine RandomThemeScreen::RandomTheme() {
    const int n = static_cast<int>(items.size());
    if (n == 0) co_return;
    std::vector<int> lstId;
    // One pass both collects the ids for the shuffle and turns the cards from edge-on to face
    // front.
    for (auto& ref : items) {
        if (ThemeItem* card = ref.Get()) {
            lstId.push_back(card->id);
            if (eng::SceneObject* o = card->Owner())
                eng::Tweens().LocalRotate(o, {0, 0, 0}, kCardTurnSeconds);
        }
    }
    // The shuffled ids are the route of the highlight, which therefore stops once at each
    // collected id.
    Extensions::Shuffle(lstId);
    int marked = IndexOfId(lstId[0]);
    if (ThemeItem* c = Card(marked)) c->ShowDark();
    // Two hops of waiting make 0.3 s, longer than the 0.25 s turn, so the highlight moves on only
    // when the cards face front. With ten cards the route takes 0.3 + 9 * 0.15 = 1.65 s.
    co_await eng::WaitSeconds{kHopSeconds};
    co_await eng::WaitSeconds{kHopSeconds};
    for (size_t i = 1; i < lstId.size(); ++i) {
        if (ThemeItem* c = Card(marked)) c->HideDark();
        marked = IndexOfId(lstId[i]);
        if (ThemeItem* c = Card(marked)) c->ShowDark();
        PlayHop();
        co_await eng::WaitSeconds{kHopSeconds};
    }
    if (ThemeItem* c = Card(marked)) c->HideDark();
    // The route is only for show. The winner is chosen here and may be a different card, which
    // then gets one more hop.
    const int win = GetFinalBackgroundIndex(marked);
    ThemeItem* winner = Card(win);
    if (!winner) co_return;
    winner->ShowDark();
    PlayHop();
    winner->HighlightDark();
    // Stores the card's theme id, not its position in items.
    if (UIManager* ui = UIManager::Instance()) ui->themeId = winner->id;
    if (eng::SceneObject* b = ObjectOf(startBtn.Get()))
        eng::Tweens().AnchorPos(b, {0, 0}, kStartButtonSeconds);
    // This timer is part of the routine, so a click on the button stops it together with the draw.
    co_await eng::WaitSeconds{kAutoStartSeconds};
    OnClickStartButton();
}

int RandomThemeScreen::GetFinalBackgroundIndex(int sourceIndex) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->leaderboardTargetBg > 0) {
        const int target = ui->leaderboardTargetBg;
        // Cleared before the lookup, so a target without a card is used up too and the normal draw
        // follows.
        ui->leaderboardTargetBg = -1;  // asked for once
        if (const int i = IndexOfId(target); i >= 0) return i;
    }
    const std::vector<ThemeConfigEntry> cfg = Config();
    if (cfg.empty()) return sourceIndex;
    std::vector<int> ids;
    for (int id = 1; id <= kThemeCount; ++id) ids.push_back(id);
    // Both ends included, as the rates are absolute chances.
    std::uniform_real_distribution<float> unit(0.0f, std::nextafter(1.0f, 2.0f));
    const float v = unit(rng_);
    // The rates are summed until they reach v. With theme 3 at 0.2 and theme 7 at 0.3, v = 0.15
    // gives 3, v = 0.4 gives 7, and v = 0.8 passes both and leaves an even draw among the other
    // eight ids.
    float sum = 0;
    for (const ThemeConfigEntry& e : cfg) {
        // An entry without a positive rate is skipped before the erase, so its theme stays in the
        // even draw.
        if (!(e.rate > 0)) continue;
        ids.erase(std::remove(ids.begin(), ids.end(), e.id), ids.end());
        sum += e.rate;
        if (v <= sum) {
            const int i = IndexOfId(e.id);
            if (i >= 0) return i;
            break;
        }
    }
    // When each of the ten ids had a rate and v still lies above the sum, the card the highlight
    // stopped on wins.
    if (ids.empty()) return sourceIndex;
    std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
    const int i = IndexOfId(ids[pick(rng_)]);
    return i >= 0 ? i : sourceIndex;
}

// --- opponent draw ---

void RandomThemeScreen::StartRandomOpponent() {
    eng::Engine* e = eng::Engine::Current();
    const std::string* text =
        e ? e->GetService<eng::AssetStore>().LoadText(kNamesResource) : nullptr;
    // A missing resource reads as one empty line and so ends in the warning below.
    const std::vector<std::string> lines = NameLines(text ? *text : std::string{});
    const int count = static_cast<int>(lines.size());
    if (count < kCandidates) {
        eng::log::Warn("Theme draw: the name list has " + std::to_string(count) +
                       " lines; no opponent is drawn");
        return;
    }
    // Keeps the block of eight inside the list. With 100 lines the start is 0 to 87 and the last
    // line read is at most 94; with 10 lines the start is 0 to 2, which reaches the end.
    const int last = count >= kNameMargin ? count - kNameMargin : count - kCandidates;
    std::uniform_int_distribution<int> startLine(0, last);
    const int s = startLine(rng_);
    std::vector<std::string> lstName;
    std::vector<int> lstId;
    for (int k = 0; k < kCandidates; ++k) {
        lstId.push_back(k + 1);
        lstName.push_back(lines[static_cast<size_t>(s + k)]);
    }
    // Two separate shuffles, so a name is not bound to a picture by its place in the list.
    Extensions::Shuffle(lstId);
    Extensions::Shuffle(lstName);
    // The routine goes on after this function has returned, so it takes the lists by value;
    // references to these locals would dangle.
    StartRoutine(RandomOpponent(std::move(lstName), std::move(lstId)));
}

eng::Routine RandomThemeScreen::RandomOpponent(std::vector<std::string> lstName,
                                               std::vector<int> lstId) {
    const size_t n = std::min(lstName.size(), lstId.size());
    for (size_t i = 0; i < n; ++i) {
        // The first candidate appears at once and without a sound. Seven waits follow, 1.05 s in
        // all, so the opponent stands before the theme does.
        if (i > 0) co_await eng::WaitSeconds{kHopSeconds};
        opponentId = lstId[i];
        opponentName = lstName[i];
        if (PKAvatarItem* right = rightAvatar.Get()) {
            right->LoadAvatar(opponentId);
            right->ShowName(opponentName);
        }
        if (i > 0) PlayHop();
    }
    // Only the candidate left at the end of the loop is handed on; the earlier ones are never
    // written to UIManager.
    if (UIManager* ui = UIManager::Instance()) {
        ui->opponentAvatar = opponentId;
        ui->opponentName = opponentName;
    }
}

// --- start ---

void RandomThemeScreen::OnClickStartButton() {
    eng::Button* b = startBtn.Get();
    // Without a button there is no flag to test, and the call goes through.
    if (b && !b->interactable) return;  // already on the way to the versus screen
    StopRoutine(randomThemeCorou);
    randomThemeCorou = {};
    StopAllRoutines();
    if (b) b->interactable = false;
    if (UIManager* ui = UIManager::Instance()) ui->SpawnPKScreen();
}

}  // namespace pellavine
