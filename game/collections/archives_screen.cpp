/*
 * Sizes the archive screen, brings it in, and leads back out of it. Show computes the layout
 * first, then, once the transition callback runs, activates the screen, reloads the list and
 * starts the slides. The order matters because both the list rows and the slide distance use
 * values that MultiScreen stores. Leaving goes either to the leaderboard progress or to the home
 * screen, with this screen hidden by a later callback of the same transition.
 */
#include "game/collections/archives_screen.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/recycling_list.h"
#include "game/collections/archives_double_item.h"
#include "game/collections/archives_enhanced_scroller.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/services/ad_banner.h"

namespace pellavine {

void ArchivesScreen::MultiScreen() {
    UIManager* ui = UIManager::Instance();
    const float W = ui ? ui->UI_Width : 1080, H = ui ? ui->UI_Height : 1920;
    // Lengths scale with the width against 1080. A width of 1440 gives k = 4/3, so cells of 488,
    // row spacing of 200 and a gap of 120. The panel height follows the UI height instead: 1920 -
    // 210 = 1710.
    const float k = W / 1080;
    archivesHei = H - 210;
    cellSize = k * 366;
    rowSpacing = k * 150;
    cellGap = k * 90;
    if (eng::SceneObject* rect = archivesRect.Get()) {
        rect->transform.sizeDelta = {W, archivesHei};
        rect->transform.anchoredPosition = {0, 0};
    }
    if (ArchivesEnhancedScroller* s = archivesScroll.Get()) {
        // The scroller applies this size to its rows as it hands them out, so it must be set
        // before ReloadData.
        s->cellSize = cellSize;
        if (eng::RecyclingList* list = s->scroller.Get()) list->spacing = rowSpacing;
    }
}

void ArchivesScreen::Show() {
    MultiScreen();
    UIManager* ui = UIManager::Instance();
    eng::Ref<ArchivesScreen> self = this;
    auto whenHidden = [self] {
        ArchivesScreen* s = self.Get();
        if (!s) return;
        if (UIManager* m = UIManager::Instance()) {
            m->SetHomeBG();
            if (Stage* st = m->stage.Get()) {
                st->HideCharacterDark();
                st->HidePlayer();
            }
        }
        if (s->Owner()) s->Owner()->SetActive(true);
        s->ReloadData();
        s->TransitionEffectUI();
        Guarded("Archives: the banner reload", [] {
            if (auto* banner = QuenfoldSDK::AdBanner::Instance()) banner->ReloadBanner();
        });
    };
    if (ui)
        ui->HideTransition(whenHidden);
    else
        whenHidden();
}

void ArchivesScreen::TransitionEffectUI() {
    auto& tw = eng::Tweens();
    auto slide = [&](eng::SceneObject* o, eng::Vec2 from, eng::Vec2 to) {
        if (!o) return;
        // Ends a slide still running on this object, which would otherwise keep moving it against
        // the new one.
        tw.KillTweensOf(o);
        o->transform.anchoredPosition = from;
        tw.AnchorPos(o, to, kSlideSeconds);
    };
    slide(backBtn ? backBtn->Owner() : nullptr, {-120, -130}, {73, -130});
    // The panel starts its own height below its resting place, 1710 down in the 1920 layout, so
    // archivesHei must be current.
    slide(archivesRect.Get(), {0, -archivesHei}, {0, 0});
    slide(bannerRect.Get(), {0, 65}, {0, -130});
}

void ArchivesScreen::ReloadData() {
    if (ArchivesEnhancedScroller* s = archivesScroll.Get()) s->Init();
}

void ArchivesScreen::OnClickBackButton() {
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui) return;
    eng::Ref<ArchivesScreen> self = this;
    auto hideMe = [self] {
        if (ArchivesScreen* s = self.Get(); s && s->Owner()) s->Owner()->SetActive(false);
    };
    const int stored = db ? db->GetLeaderboardUserIndex() : -1;
    eng::Engine* e = eng::Engine::Current();
    const bool progress =
        e && e->GetService<UIKindRegistry>().Registered(UIKind::LeaderboardScreen);
    // With a last index of 3 and a stored one of 5, the progress screen opens. With equal indices,
    // or when no leaderboard screen is registered, the way leads home.
    if (progress && ui->lastLeaderboardUserIndex < stored) {
        ui->ShowTransition(
            [stored] {
                UIManager* m = UIManager::Instance();
                if (!m) return;
                // Recording the stored index means the next press of back goes home unless the
                // stored index has grown again.
                m->lastLeaderboardUserIndex = stored;
                m->SpawnLeaderboardProgress(true);
            },
            hideMe, kCoverSeconds);
        return;
    }
    ui->ShowTransition(
        [] {
            if (UIManager* m = UIManager::Instance()) m->SpawnHomeScreen();
        },
        [hideMe] {
            if (UIManager* m = UIManager::Instance()) m->ShuffleItemAtHome();
            hideMe();
        },
        kCoverSeconds);
}

}  // namespace pellavine
