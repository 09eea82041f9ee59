/*
 * Shows a battle theme's backdrop, description and favoured items before the player starts. Show
 * fills the content, opens the popup and schedules the opponent's spawn; Fill takes its data from
 * the remote replacement when there is one, and otherwise from Descriptions and the dress-up
 * screen's hintData. The start button closes the popup and then triggers the appearance effect.
 * The builder must create the slots first, because Fill only reuses them.
 */
#include "game/dress_up/hint_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/core/ui_tree.h"
#include "game/dress_up/game_screen.h"
#include "game/dress_up/popup_art.h"
#include "game/screens/addressables_manager.h"
#include "game/screens/ui_kind.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_shapes.h"

namespace pellavine {

const std::array<std::string, HintPopup::kThemes>& ThemeDescriptions() {
    // The order is the theme id: entry 0 belongs to theme 1. The array is built once and lives
    // until the program ends, so the returned reference stays valid.
    static const std::array<std::string, HintPopup::kThemes> kLines = {
        "Tea, roses and friends in full bloom!",   "Sun, sand and sea: make a splash!",
        "The city lights up. Shine all night!",    "Snow is falling! Stay cosy and cute.",
        "The palace awaits. Dance like royalty!",  "The bell rings! Be the best dressed.",
        "Sparkle with the fairies of the woods!",  "A sweet table for two, coffee and cake.",
        "The spotlight is yours. Sing and shine!", "Make a wish on a star and glow!",
    };
    return kLines;
}

void RecommendItem::Init(const std::string& itemName) {
    if (eng::Image* i = icon.Get()) {
        const eng::Sprite* s = ui::LoadArt("Thumbnails/" + itemName, "Hint popup");
        i->SetSprite(s);
        i->color = s ? eng::Color::White() : eng::Color(1, 1, 1, 0);  // missing: an empty icon
    }
    // Fill may have hidden this slot for a shorter replacement list, so it is switched on again
    // each time it gets an item.
    if (eng::SceneObject* o = Owner()) o->SetActive(true);
}

void HintPopup::Show(int themeId) {
    // A theme or entry the popup cannot read leaves the content as it was; it shows anyway.
    Guarded("Hint popup: the theme's content", [&] { Fill(themeId); });
    BasePopupController::Show();
    if (UIManager* ui = UIManager::Instance()) {
        // The delayed action captures nothing and looks the managers up again, so it does not
        // depend on this popup still being open. If the opponent is already alive it stops before
        // the release; otherwise loaded assets are released first and the opponent is spawned
        // after that.
        ui->StartDelayAction(kOpponentDelay, [] {
            UIManager* m = UIManager::Instance();
            if (!m || m->IsAlive(UIKind::Opponent)) return;
            if (AddressablesManager* am = AddressablesManager::Instance()) am->ReleaseAllAsset();
            m->SpawnOpponent();
        });
    }
}

// Chooses the source first and touches the widgets afterwards. An unknown theme without a
// replacement returns before anything changes, so the previous backdrop, text and slots remain.
void HintPopup::Fill(int themeId) {
    UIManager* ui = UIManager::Instance();
    const BackgroundConfigData* entry = ui ? ui->bgConfigData.Replacement(themeId) : nullptr;
    const std::vector<std::string>* names = nullptr;
    std::string text;
    if (entry) {
        backdropName_ = "ReplaceBg/HintBG/" + std::to_string(themeId);
        text = entry->replaceData.description;
        names = &entry->replaceData.itemNames;
    } else {
        if (themeId < 1 || themeId > kThemes) {
            eng::log::Warn("Hint popup: no built-in theme " + std::to_string(themeId));
            return;
        }
        backdropName_ = "HintBG/" + std::to_string(themeId);
        text = Descriptions[static_cast<size_t>(themeId - 1)];
        auto* screen = ui ? ui->SlotAs<GameScreen>(UIKind::GameScreen) : nullptr;
        // Theme t needs at least t entries in hintData. Without the screen or the entry, names
        // stays null: backdrop and description still change, but the slots keep their earlier
        // content.
        if (screen && static_cast<size_t>(themeId) <= screen->hintData.size())
            names = &screen->hintData[static_cast<size_t>(themeId - 1)].items;
        else
            eng::log::Warn("Hint popup: theme " + std::to_string(themeId) +
                           " has no favoured items");
    }
    if (eng::Image* b = bg.Get()) {
        const eng::Sprite* s = ui::LoadArt(backdropName_, "Hint popup");
        b->SetSprite(s);
        b->color = s ? eng::Color::White() : shell_art::kBlush;
    }
    if (eng::Text* d = description.Get()) d->SetText(text);
    // The slot count sets the limit, so a built-in list of 7 items shows its first 6. A
    // replacement with 4 items fills slots 0 to 3 and hides 4 and 5.
    for (size_t i = 0; i < items.size(); ++i) {
        RecommendItem* slot = items[i].Get();
        if (!slot) continue;
        if (names && i < names->size()) {
            slot->Init((*names)[i]);
        } else if (entry) {
            slot->Owner()->SetActive(false);  // a replacement shows only its own items
        }
        // A built-in list shorter than the slots leaves the rest as they were.
    }
}

void HintPopup::OnClickStartButton() {
    // Clicks are ignored while the popup is scaling, so the close does not start in the middle of
    // that.
    if (IsScaling()) return;
    ClosePopup([] {
        if (UIManager* ui = UIManager::Instance()) ui->PlayAppearanceEffect();
    });
}

eng::SceneObject* BuildHintPopup(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("HintPopup");
    auto* popup = root->AddComponent<HintPopup>();
    // Replaces the default lines declared in the class; Fill reads this member, not
    // ThemeDescriptions().
    popup->Descriptions = ThemeDescriptions();
    ArtPopupFrame f = BuildArtPopupFrame(*root, "HintPanel", {960, 1480}, *popup, false);
    eng::SceneObject* body = f.content;

    // The backdrop sits in a frame at the top; the frame is part of the panel's picture.
    eng::Image* backdrop =
        ui::Picture(body, "Bg", nullptr, {0, 380}, {840, 540}, shell_art::kBlush);
    backdrop->preserveAspect = false;
    popup->bg = backdrop;
    ui::Picture(body, "BgFrame", PopupArt("BackdropFrame"), {0, 380}, {872, 572}, shell_art::kCream)
        ->type = eng::Image::Type::Sliced;

    // One line: a long replacement text shrinks rather than wraps.
    eng::Text* d = ui::Label(body, "Description", "", {0, 30}, {840, 110}, 50, kPopupInk);
    d->wrap = false;
    d->bestFit = true;
    d->minFontSize = 30;
    popup->description = d;

    ui::Label(body, "FavouredTitle", "Fans love these", {0, -62}, {700, 60}, 40,
              eng::Color::FromBytes(200, 96, 140));
    constexpr float kSlotSide = 180, kGap = 26;
    for (int i = 0; i < HintPopup::kSlots; ++i) {
        // Three columns, filled row by row, with a step of 180 + 26 = 206. Slot 4 gets column 1
        // and row 1, which puts it at x = 0 and y = -190 - 206 = -396.
        const int col = i % 3, row = i / 3;
        const float x = (static_cast<float>(col) - 1) * (kSlotSide + kGap);
        const float y = -190 - static_cast<float>(row) * (kSlotSide + kGap);
        eng::Image* frame = ui::Picture(body, "Item", PopupArt("SlotFrame"), {x, y},
                                        {kSlotSide, kSlotSide}, eng::Color::White());
        frame->Owner()->SetName("Item" + std::to_string(i));  // paths for the automation mode
        eng::Image* icon = ui::Picture(frame->Owner(), "Icon", nullptr, {0, 0},
                                       {kSlotSide - 28, kSlotSide - 28}, eng::Color(1, 1, 1, 0));
        icon->preserveAspect = true;
        auto* slot = frame->Owner()->AddComponent<RecommendItem>();
        slot->icon = icon;
        // Slots are added in display order, since Fill pairs items[i] with the i-th name.
        popup->items.push_back(slot);
    }

    popup->startBtn = ArtButton(body, "StartBtn", "StartButton", {0, -600}, {500, 150}, "Start",
                                shell_art::kRose, false);
    eng::Ref<HintPopup> ref = popup;
    // The handler holds a Ref and tests it on each click instead of relying on a raw pointer to
    // the popup.
    popup->startBtn->onClick.Add([ref] {
        if (HintPopup* p = ref.Get()) p->OnClickStartButton();
    });
    return root;
}

void RegisterHintPopup(eng::Engine& engine) {
    UIKindRegistry::Register<HintPopup, int>(engine, UIKind::HintPopup, BuildHintPopup,
                                             [](HintPopup& p, const int& id) { p.Show(id); });
}

}  // namespace pellavine
