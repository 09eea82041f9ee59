// The home screen's objects and its registration as the home kind. Positions are anchored
// logical pixels of the 1080 x 1920 layout; the entry animation moves the panels and buttons
// in from off screen to the places set here.
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/effects/ui_guide_controller.h"
#include "game/home/home_screen.h"
#include "game/home/pose_item_controller.h"
#include "game/home/pose_tab.h"
#include "game/progression/money_ui_controller.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

// BuildPoseTab places slot i at 80 + 140 * i, so the three poses sit at 80, 220 and 360. A fourth
// would sit at 500, beyond the 450 px PoseTab opens to by default, and the panel's mask would cut
// it off.
constexpr int kPoseCount = 3;  // the doll's poses 1 to 3
const eng::Color kPlum = eng::Color::FromBytes(110, 48, 92);
const eng::Color kShadow = eng::Color::FromBytes(120, 40, 80, 150);

// Names are relative to the Home art folder: "Mark" is looked up as "Home/Mark".
const eng::Sprite* Art(const std::string& name) {
    return ui::LoadArt("Home/" + name, "Home");
}

// An empty art name passes a null sprite without a lookup; the avatar picture uses this because
// its sprite comes later.
eng::Image* Picture(eng::SceneObject* parent, const char* name, const std::string& art,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color fallback = eng::Color::Clear()) {
    return ui::Picture(parent, name, art.empty() ? nullptr : Art(art), pos, size, fallback);
}

eng::Text* Label(eng::SceneObject* parent, const char* name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, int fontSize, eng::Color color, bool shadow) {
    // The shadow is a second text with the same string, made first so that the real label, a later
    // sibling, draws over it. It keeps its own copy of the string, so a label whose text changes
    // later must not ask for a shadow; the values in StatPanel pass false.
    if (shadow) {
        eng::SceneObject* s =
            ui::Anchored(parent, "Shadow", {0.5f, 0.5f}, pos + eng::Vec2{0, -4}, size);
        auto* st = s->AddComponent<eng::Text>();
        st->SetText(text);
        st->fontSize = fontSize;
        st->color = kShadow;
        st->raycastTarget = false;
    }
    return ui::Label(parent, name, text, pos, size, fontSize, color);
}

// An invisible button over an area (the doll, the background).
eng::Button* Area(eng::SceneObject* o) {
    // The clear image gives the button a rectangle that can be hit without drawing anything.
    auto* img = o->AddComponent<eng::Image>();
    img->color = eng::Color::Clear();
    auto* b = o->AddComponent<eng::Button>();
    // A scale of 1 and a white tint leave the area unchanged while it is pressed.
    b->pressedScale = 1;
    b->pressedTint = eng::Color::White();
    return b;
}

eng::Button* RoundEntry(eng::SceneObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                        const char* face, const char* icon, const char* caption) {
    eng::SceneObject* o = ui::Anchored(parent, name, anchor, pos, {170, 170});
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(Art(face));
    // Without its art the button still shows as a flat pink square, so the entry can be found and
    // tapped.
    if (!img->HasSprite()) img->color = eng::Color::FromBytes(244, 150, 178);
    auto* b = o->AddComponent<eng::Button>();
    Picture(o, "Icon", icon, {0, 10}, {104, 104});
    // The caption's centre lies 84 px below the middle of a 170 px button, so the text straddles
    // the lower edge.
    Label(o, "Label", caption, {0, -84}, {240, 50}, 34, eng::Color::White(), true);
    return b;
}

// Returns the picture's object instead of the image, because HomeScreen switches the mark on and
// off as a whole. It starts hidden.
eng::SceneObject* Mark(eng::SceneObject* parent, eng::Vec2 pos) {
    eng::Image* m =
        Picture(parent, "Mark", "Mark", pos, {60, 60}, eng::Color::FromBytes(230, 40, 80));
    m->Owner()->SetActive(false);
    return m->Owner();
}

// Returns the panel and hands its number label back through `value`, which must not be null. For a
// width of 250 the icon's centre is at -125 + 30 = -95, so its 86 px reach to -138, 13 px past the
// panel's left edge.
eng::SceneObject* StatPanel(eng::SceneObject* parent, const char* name, eng::Vec2 pos, float width,
                            const char* icon, eng::Text** value) {
    eng::SceneObject* o = ui::Anchored(parent, name, {0.5f, 1}, pos, {width, 84});
    auto* bg = o->AddComponent<eng::Image>();
    bg->SetSprite(Art("Panel"));
    if (!bg->HasSprite()) bg->color = eng::Color::FromBytes(255, 249, 246);
    bg->type = eng::Image::Type::Sliced;
    // The panel is there to be read, so it leaves taps to whatever lies under it.
    bg->raycastTarget = false;
    Picture(o, "Icon", icon, {-width / 2 + 30, 4}, {86, 86});
    *value = Label(o, "Value", "0", {24, 0}, {width - 80, 70}, 44, kPlum, false);
    return o;
}

// Anchored to the middle of the bottom edge. With x at -268 and 268 and a width of 480, the two
// buttons span -508 to -28 and 28 to 508, which leaves 56 px between them and 32 px to each side
// of the 1080 layout.
eng::Button* BigEntry(eng::SceneObject* parent, const char* name, float x, const char* face,
                      const char* caption) {
    eng::SceneObject* o = ui::Anchored(parent, name, {0.5f, 0}, {x, 310}, {480, 200});
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(Art(face));
    if (!img->HasSprite()) img->color = eng::Color::FromBytes(255, 150, 120);
    auto* b = o->AddComponent<eng::Button>();
    Label(o, "Label", caption, {60, 6}, {320, 90}, 64, eng::Color::White(), true);
    return b;
}

}  // namespace

PoseTab* BuildPoseTab(eng::SceneObject* parent, float bottomY) {
    eng::SceneObject* panel = ui::Anchored(parent, "PoseTab", {1, 0}, {-107, bottomY}, {160, 0});
    // With the pivot on the bottom edge, a change of height moves the top edge alone and the panel
    // grows upward from bottomY.
    panel->transform.pivot = {0.5f, 0};
    auto* bg = panel->AddComponent<eng::Image>();
    bg->SetSprite(Art("PosePanel"));
    if (!bg->HasSprite()) bg->color = eng::Color::FromBytes(255, 249, 246);
    bg->type = eng::Image::Type::Sliced;
    // The slots keep their size and place while the panel's height changes; the mask is what
    // reveals and hides them.
    panel->AddComponent<eng::RectMask>();
    auto* tab = panel->AddComponent<PoseTab>();
    tab->myRect = panel;
    for (int i = 0; i < kPoseCount; ++i) {
        // Pose 1 sits next to the pose button; the list grows upward.
        eng::SceneObject* o = ui::Anchored(panel, "Pose", {0.5f, 0},
                                           {0, 80 + 140.0f * static_cast<float>(i)}, {120, 120});
        auto* slot = o->AddComponent<eng::Image>();
        slot->SetSprite(Art("PoseSlot"));
        if (!slot->HasSprite()) slot->color = eng::Color::White();
        auto* btn = o->AddComponent<eng::Button>();
        Picture(o, "Picture", "Pose" + std::to_string(i + 1), {0, 2}, {96, 96});
        eng::Image* sel = Picture(o, "Selected", "PoseSelected", {0, -2}, {132, 132});
        eng::Image* ads = Picture(o, "Ads", "AdBadge", {38, -40}, {58, 44});
        // The fields are filled after the component is added, so its Awake may find no button.
        // PoseItemController::Init wires the click again when the list opens.
        auto* item = o->AddComponent<PoseItemController>();
        item->id = i + 1;
        item->tab = tab;
        item->myBtn = btn;
        item->adsGO = ads->Owner();
        item->selectedGO = sel->Owner();
        // Keep this order: PoseTab::Item finds pose id at items[id - 1].
        tab->items.push_back(item);
    }
    panel->SetActive(false);
    return tab;
}

// Children are created back to front. The background area comes first and gets the taps that
// nothing above it takes; the guide comes last and covers the rest. Moving a block changes what is
// drawn on top and what can be tapped.
eng::SceneObject* BuildHomeScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("HomeScreen");
    ui::Stretch(root);
    root->SetActive(false);

    eng::SceneObject* bgArea = root->CreateChild("BackgroundArea");
    ui::Stretch(bgArea);
    eng::Button* bgBtn = Area(bgArea);
    // The doll stands in the middle of the stage at home.
    eng::Button* dollBtn =
        Area(ui::Anchored(root, "CharacterArea", {0.5f, 0.5f}, {0, -80}, {520, 1040}));

    // --- top: avatar, hearts, money, keys ---
    eng::SceneObject* avatar = ui::Anchored(root, "Avatar", {0, 1}, {122, -145}, {200, 200});
    Picture(avatar, "Back", "AvatarBack", {0, 0}, {164, 164}, eng::Color::FromBytes(253, 227, 240));
    eng::Image* avatarImg = Picture(avatar, "Picture", "", {0, 0}, {156, 156});
    avatarImg->preserveAspect = true;
    // The empty art name left the clear fallback colour here, which would keep a sprite set later
    // invisible.
    avatarImg->color = eng::Color::White();  // the avatar arrives after the screen is built
    eng::Image* frame = Picture(avatar, "Frame", "AvatarFrame", {0, 0}, {200, 200});
    // The frame lies over the picture and fills the whole 200 px avatar, so it is the part that
    // takes the tap for changing the avatar.
    frame->raycastTarget = true;
    eng::Button* changeAvatar = frame->Owner()->AddComponent<eng::Button>();
    Picture(avatar, "Edit", "IconPencil", {70, -70}, {60, 60});

    eng::Text *heartTxt = nullptr, *keyTxt = nullptr, *moneyTxt = nullptr;
    eng::SceneObject* heart = StatPanel(root, "Hearts", {-120, -105}, 250, "IconHeart", &heartTxt);
    eng::SceneObject* money = StatPanel(root, "Money", {194, -105}, 230, "IconCoin", &moneyTxt);
    eng::SceneObject* key = StatPanel(root, "Keys", {435, -105}, 180, "IconKey", &keyTxt);
    // The money label goes to its own controller, while the heart and key labels are handed
    // straight to HomeScreen.
    auto* moneyUI = money->AddComponent<MoneyUIController>();
    moneyUI->moneyTxt = moneyTxt;

    // --- side entries ---
    eng::Button* ranking =
        RoundEntry(root, "Ranking", {0, 0}, {107, 555}, "RoundButton", "IconRanking", "Ranking");
    // The entries of a column are 200 px apart. A caption reaches down to 109 px below its
    // button's centre and the next button starts at 115, so 6 px stay free.
    eng::Button* daily =
        RoundEntry(root, "Daily", {0, 0}, {107, 755}, "RoundButton", "IconDaily", "Daily");
    eng::Button* rooms =
        RoundEntry(root, "Rooms", {0, 0}, {107, 955}, "RoundButton", "IconRooms", "Rooms");
    eng::Button* archives = RoundEntry(root, "Archives", {1, 0}, {-107, 555}, "RoundButtonLilac",
                                       "IconArchives", "Closet");
    eng::Button* pose =
        RoundEntry(root, "Pose", {1, 0}, {-107, 755}, "RoundButtonLilac", "IconPose", "Pose");
    // The marks are children of their buttons, so they travel with them when the entry animation
    // moves the buttons.
    eng::SceneObject* progressNoti = Mark(ranking->Owner(), {56, 56});
    eng::SceneObject* furnitureNoti = Mark(rooms->Owner(), {56, 56});

    // --- the two big entries ---
    eng::Button* battle = BigEntry(root, "Battle", -268, "BattleButton", "Battle");
    eng::Button* dress = BigEntry(root, "DressUp", 268, "DressButton", "Dress Up");

    // The pose button's centre is at 755 and its top edge at 840, so the list starts 12 px above
    // it.
    PoseTab* tab = BuildPoseTab(root, 852);

    // --- the guide: dark layer and hand, in front of everything ---
    eng::SceneObject* guideObj = root->CreateChild("Guide");
    ui::Stretch(guideObj);
    eng::SceneObject* darkObj = guideObj->CreateChild("Dark");
    ui::Stretch(darkObj);
    auto* dark = darkObj->AddComponent<eng::Image>();
    dark->color = eng::Color(0, 0, 0, 0);
    // Made after the dark layer so that the hand draws over it.
    eng::Image* hand =
        Picture(guideObj, "Hand", "Hand", {0, 0}, {150, 120}, eng::Color::FromBytes(255, 243, 234));
    hand->Owner()->SetActive(false);
    auto* guide = guideObj->AddComponent<UIGuideController>();
    guide->handRect = hand->Owner();
    guide->darkImg = dark;
    guideObj->SetActive(false);

    auto* home = root->AddComponent<HomeScreen>();
    home->avatarImg = avatarImg;
    home->heartTxt = heartTxt;
    home->keyTxt = keyTxt;
    home->moneyUI = moneyUI;
    home->leaderboardBtn = ranking;
    // The field names differ from the captions: characterBtn is the Closet entry, avatarBtn the
    // big Dress Up button, and changeAvatarBtn the frame around the avatar.
    home->characterBtn = archives;
    home->battleBtn = battle;
    home->avatarBtn = dress;
    home->dailyBtn = daily;
    home->changeAvatarBtn = changeAvatar;
    home->poseBtn = pose;
    home->characterAreaBtn = dollBtn;
    home->bgBtn = bgBtn;
    home->furnitureBtn = rooms;
    home->avatarRect = avatar;
    home->heartRect = heart;
    home->keyRect = key;
    home->poseTab = tab;
    home->guide = guide;
    home->progressNoti = progressNoti;
    home->furnitureNoti = furnitureNoti;
    return root;
}

void RegisterHomeScreen(eng::Engine& engine) {
    // The screen takes no arguments, so the show step ignores NoArgs and just calls Show.
    UIKindRegistry::Register<HomeScreen>(engine, UIKind::HomeScreen, BuildHomeScreen,
                                         [](HomeScreen& s, const NoArgs&) { s.Show(); });
}

}  // namespace pellavine
