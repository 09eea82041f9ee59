// The theme draw's objects and its registration. Positions are anchored logical pixels of the
// 1080 x 1920 layout: the versus row hangs from the top, the ten cards sit in two rows of five
// in the middle, the start button waits below the bottom edge until a theme is chosen.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_art.h"
#include "game/battle/pk_avatar_item.h"
#include "game/battle/random_theme_screen.h"
#include "game/battle/theme_item.h"
#include "game/core/ui_tree.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

using battle_art::Art;
using battle_art::Picture;

// Display names by theme id, after the scenes of the backgrounds "Background/<id>".
constexpr const char* kThemeNames[RandomThemeScreen::kThemeCount] = {
    "GARDEN PARTY", "BEACH DAY",    "CITY NIGHTS", "SNOW DAY",     "ROYAL BALL",
    "SCHOOL DAY",   "FOREST FAIRY", "CAFE DATE",   "IDOL CONCERT", "STARRY NIGHT",
};

// In logical pixels. The steps leave 204 - 188 = 16 between neighbours, and the rows, at +146 and
// -146, are 292 apart, which leaves 40 between them.
constexpr eng::Vec2 kCardSize{188, 252};
constexpr float kCardStepX = 204, kCardRowY = 146;

// Builds one card with its picture, name and hidden mark, then hands the parts to a ThemeItem. The
// id selects both the picture and the name.
ThemeItem* BuildCard(eng::SceneObject* parent, int id, eng::Vec2 pos) {
    eng::SceneObject* o = ui::Child(parent, "Theme", pos, kCardSize);
    auto* img = o->AddComponent<eng::Image>();
    const eng::Sprite* sp = Art("Themes/" + std::to_string(id));
    img->SetSprite(sp);
    // Without a picture the card becomes a plain pink panel, so it can still be seen and marked.
    if (!sp) img->color = eng::Color::FromBytes(250, 214, 228);
    img->raycastTarget = false;
    eng::Text* name =
        ui::Label(o, "Name", ThemeDisplayName(id), {0, -98}, {150, 44}, 24, battle_art::kPlum);
    // The name stays on one line and is fitted between sizes 14 and 24, so a long one such as
    // "FOREST FAIRY" shrinks instead of wrapping out of the 44 pixel label.
    name->bestFit = true;
    name->minFontSize = 14;
    name->wrap = false;
    // The mark is 30 larger than the card both ways, so it shows as a rim of 15 on each side.
    eng::Image* mark = Picture(o, "Mark", "CardMark", {0, 0}, kCardSize + eng::Vec2{30, 30},
                               eng::Color::FromBytes(255, 240, 120, 160));
    mark->Owner()->SetActive(false);
    auto* card = o->AddComponent<ThemeItem>();
    card->id = id;
    card->img = img;
    card->darkGO = mark->Owner();
    card->nameTxt = name;
    // The built-in name and picture are kept beside the live label and image, which the
    // configuration can replace. The name points to a constant string and needs no owner.
    card->builtInName = ThemeDisplayName(id);
    card->builtInSprite = sp;
    return card;
}

}  // namespace

const char* ThemeDisplayName(int themeId) {
    // The table starts at 0 and the ids at 1, so id 1 reads entry 0. The check keeps the index in
    // bounds, and the result is never null, so it can go straight into a label.
    if (themeId < 1 || themeId > RandomThemeScreen::kThemeCount) return "";
    return kThemeNames[themeId - 1];
}

eng::SceneObject* BuildRandomThemeScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("RandomThemeScreen");
    ui::Stretch(root);
    root->SetActive(false);

    eng::SceneObject* back = ui::Fill(root, "Backdrop");
    auto* backImg = back->AddComponent<eng::Image>();
    backImg->SetSprite(Art("DrawBackdrop"));
    if (!backImg->HasSprite()) backImg->color = eng::Color::FromBytes(252, 236, 244);

    eng::SceneObject* title = ui::Anchored(root, "Title", {0.5f, 1}, {0, -150}, {760, 130});
    eng::Image* ribbon = Picture(title, "Ribbon", "Ribbon", {0, 0}, {760, 130}, battle_art::kRose);
    ribbon->type = eng::Image::Type::Sliced;
    battle_art::ShadowLabel(title, "Label", "FASHION BATTLE", {0, 8}, {700, 90}, 58,
                            eng::Color::White());

    // --- the versus row ---
    eng::SceneObject* row = ui::Anchored(root, "Versus", {0.5f, 1}, {0, -480}, {1080, 420});
    // Both badges start 725 from the middle, beyond the row's edge at 540. SetDefault uses the
    // same constants, so the first and later draws begin alike.
    PKAvatarItem* left = BuildAvatarBadge(
        row, "LeftAvatar", {-RandomThemeScreen::kBadgeStartX, RandomThemeScreen::kBadgeY}, false);
    // The opponent's badge is built with the question mark, which SetDefault turns on through
    // ShowQuestionUI.
    PKAvatarItem* right = BuildAvatarBadge(
        row, "RightAvatar", {RandomThemeScreen::kBadgeStartX, RandomThemeScreen::kBadgeY}, true);
    eng::Image* vs = Picture(row, "VS", "VsEmblem", {0, RandomThemeScreen::kBadgeY + 40},
                             {230, 230}, battle_art::kRose);
    // Scaled to nothing until Step1 lets it grow.
    vs->Owner()->transform.localScale = {0, 0, 0};

    // --- the cards ---
    eng::SceneObject* grid = ui::Child(root, "Themes", {0, -150}, {1080, 560});
    std::vector<eng::Ref<ThemeItem>> cards;
    for (int i = 0; i < RandomThemeScreen::kThemeCount; ++i) {
        // Column i % 5 counts from the middle one: card 0 lies at (-408, 146), card 4 at (408,
        // 146) and card 7 at (0, -146). Theme ids are i + 1, so position and id differ by one.
        const float x = (static_cast<float>(i % 5) - 2) * kCardStepX;
        const float y = i < 5 ? kCardRowY : -kCardRowY;
        cards.push_back(BuildCard(grid, i + 1, {x, y}));
    }

    // --- start ---
    eng::SceneObject* bottom = ui::Anchored(root, "Bottom", {0.5f, 0}, {0, 230}, {560, 180});
    // The parent sits 230 above the bottom edge, so -600 puts the button 370 below it. RandomTheme
    // brings it in by moving it to (0, 0) of this parent.
    eng::SceneObject* btnObj =
        ui::Child(bottom, "StartButton", {0, RandomThemeScreen::kStartHiddenY}, {480, 170});
    auto* btnImg = btnObj->AddComponent<eng::Image>();
    btnImg->SetSprite(Art("StartButton"));
    if (!btnImg->HasSprite()) btnImg->color = battle_art::kRose;
    auto* startBtn = btnObj->AddComponent<eng::Button>();
    battle_art::ShadowLabel(btnObj, "Label", "START", {0, 8}, {400, 100}, 68, eng::Color::White());

    auto* screen = root->AddComponent<RandomThemeScreen>();
    screen->leftAvatar = left;
    screen->rightAvatar = right;
    screen->vsGO = vs->Owner();
    screen->startBtn = startBtn;
    screen->items = std::move(cards);
    // The handler stays with the button, so it reaches the screen through a Ref and does nothing
    // once the screen is gone.
    eng::Ref<RandomThemeScreen> ref = screen;
    startBtn->onClick.Add([ref] {
        if (RandomThemeScreen* s = ref.Get()) s->OnClickStartButton();
    });
    return root;
}

void RegisterRandomThemeScreen(eng::Engine& engine) {
    // A spawned draw is started with ShowVer2, which resets it first, so the same objects can
    // serve one battle after another.
    UIKindRegistry::Register<RandomThemeScreen>(
        engine, UIKind::RandomThemeScreen, BuildRandomThemeScreen,
        [](RandomThemeScreen& s, const NoArgs&) { s.ShowVer2(); });
}

}  // namespace pellavine
