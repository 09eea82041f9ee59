/*
 * Builds a small stage for the first loading and moves and dresses the doll on it. BuildBootStage
 * loads the outfit list, has BuildStage create the background, camera and doll, hands the doll to
 * the screen manager and records the stage for BootStageOf. With PV_BOOT_SHARED_STAGE set, the
 * same two functions go to the screen manager's own stage instead. The placing and dressing
 * methods work through the player reference, so they do nothing until BuildStage has filled it.
 */
#include "game/app/boot_stage.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "engine/ui/image.h"
#include "game/app/ui_manager.h"
#include "game/data/data_base_manager.h"
#include "game/doll/character_controller.h"
#include "game/doll/character_effect.h"
#include "platform/paths.h"

#if PV_BOOT_SHARED_STAGE

BootStageHost* BootStageOf() {
    return UIManager::Instance();
}

BootStageHost* BuildBootStage(eng::Engine& engine, UIManager& ui) {
    ui.defaultItems = LoadDefaultItems(engine);
    ui.BuildStage(engine.Root());
    return &ui;
}

#else

namespace {

// Set at the end of BuildBootStage, so BootStageOf gives null until the stage is complete.
eng::Ref<BootStage> g_stage;

}  // namespace

BootStageHost* BootStageOf() {
    return g_stage.Get();
}

// The doll is handed to `ui` after BuildStage because that call creates it; taken earlier, the
// reference would be empty.
BootStageHost* BuildBootStage(eng::Engine& engine, UIManager& ui) {
    auto* stage = engine.CreateObject("BootStage")->AddComponent<BootStage>();
    stage->defaultItems = LoadDefaultItems(engine);
    stage->BuildStage(engine.Root());
    ui.player = stage->player;
    g_stage = stage;
    return stage;
}

#endif

// "a\r\n\nb" gives "a" and "b": the first line loses its "\r", the empty second one is dropped,
// and the last one ends at the end of the text. The loop condition is <= because the text after a
// final line feed is an empty line too, which is then dropped as blank. Leading spaces of a kept
// line stay.
std::vector<std::string> SplitOutfitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        std::erase(line, '\r');
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (!blank) out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// A DefaultItems file that exists but is empty counts as missing and falls through to the
// leaderboard.
std::string LoadDefaultItems(eng::Engine& engine) {
    auto& assets = engine.GetService<eng::AssetStore>();
    if (const std::string* list = assets.LoadText("DefaultItems"); list && !list->empty())
        return *list;
    // No outfit list shipped: the leaderboard steps' outfits are ready-made outfits too.
    std::string text;
    if (std::optional<nlohmann::json> steps = assets.LoadJson("leaderboard");
        steps && steps->is_array()) {
        for (const auto& step : *steps) {
            // Steps without a text in fullItems are skipped. The line feed keeps two outfits from
            // running together, since SplitOutfitLines splits on it.
            if (step.is_object() && step.contains("fullItems") && step["fullItems"].is_string())
                text += step["fullItems"].get<std::string>() + "\n";
        }
    }
    if (text.empty())
        eng::log::Warn("Boot: no ready-made outfits (DefaultItems, leaderboard); default outfit");
    else
        eng::log::Warn("Boot: no DefaultItems list; using the leaderboard outfits");
    return text;
}

void BootStage::BuildStage(eng::SceneObject& mainRoot) {
    namespace order = eng::draw_order;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    auto& assets = engine->GetService<eng::AssetStore>();
    // The logical size comes from the screen manager, so it has to exist first for any size other
    // than 1080 x 1920 to be used.
    const eng::Vec2 ui = UIManager::Instance() ? eng::Vec2{UIManager::Instance()->UI_Width,
                                                           UIManager::Instance()->UI_Height}
                                               : eng::Vec2{1080, 1920};

    homeBgSp = assets.LoadSprite("Backgrounds/Home");
    eng::SceneObject* back = mainRoot.CreateChild("StageBackground");
    auto* canvas = back->AddComponent<eng::Canvas>();
    canvas->mode = eng::CanvasMode::Overlay;
    canvas->sortOrder = order::kStageBackground;
    eng::SceneObject* bgObj = back->CreateChild("GameBG");
    // The 9:16 picture covers the logical UI without being squashed.
    float k = 1;
    // The larger ratio wins, so neither side falls short: a 540 x 960 picture on a 1080 x 2400 UI
    // gets max(2, 2.5) = 2.5 and becomes 1350 x 2400, with the extra width off screen. The size
    // checks avoid dividing by zero.
    if (homeBgSp && homeBgSp->Width() > 0 && homeBgSp->Height() > 0)
        k = std::max(ui.x / homeBgSp->Width(), ui.y / homeBgSp->Height());
    bgObj->transform.sizeDelta =
        homeBgSp ? eng::Vec2{homeBgSp->Width() * k, homeBgSp->Height() * k} : ui;
    auto* bg = bgObj->AddComponent<eng::Image>();
    bg->raycastTarget = false;
    gameBG = bg;
    // Needs both gameBG and homeBgSp, which are set above.
    SetHomeBG();

    eng::SceneObject* camObj = mainRoot.CreateChild("StageCamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->depth = order::kWorld;
    // This camera draws the "Character" layer, so the doll below must carry the same name to be
    // seen; Place sets it again on each call.
    cam->cullingLayers = {"Character"};

    eng::SceneObject* world = mainRoot.CreateChild("Stage");
    world->AddComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    eng::SceneObject* dollObj = world->CreateChild("Player");
    dollObj->layer = "Character";
    dollObj->transform.sizeDelta = {0, 0};
    // The doll starts parked, 1600 logical px from the centre, where half of a 1080 px wide UI is
    // 540. It stays there until Place moves it.
    dollObj->SetLocalPosition({kParkedX, 0});
    dollObj->transform.localScale = {1.1f, 1.1f, 1.1f};
    auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
    auto& lib = engine->GetService<eng::SkeletonLibrary>();
    // A picture loader that is already installed is kept. This one holds the asset store by
    // reference, so the store has to outlive the library's use of it.
    if (!lib.pictures)
        lib.pictures = [&assets](const std::string& p) { return assets.LoadSprite(p); };
    const std::string rig = plat::FindDataFile(kDollRig);
    // Without a rig the error is logged and building goes on with null data, so `player` is still
    // set.
    const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
    if (!data) eng::log::Error("Boot: no doll rig in the data folder (doll/doll.json)");
    skeleton->SetData(data);
    skeleton->raycastTarget = false;
    auto* doll = dollObj->AddComponent<CharacterController>();
    doll->isGetDataMain = true;
    doll->_characterEffect = dollObj->AddComponent<CharacterEffect>();
    player = doll;
}

eng::SceneObject* BootStage::PlayerObject() const {
    CharacterController* doll = player.Get();
    return doll ? doll->Owner() : nullptr;
}

// Sets layer, active state, position and scale together, so the doll looks the same wherever it
// was before and whatever had hidden it.
void BootStage::Place(eng::Vec2 position, float scale) {
    eng::SceneObject* o = PlayerObject();
    if (!o) return;
    o->layer = "Character";
    o->SetActive(true);
    o->SetLocalPosition(position);
    o->transform.localScale = {scale, scale, scale};
}

// Moves the doll aside but leaves it active; the next Place brings it back.
void BootStage::HidePlayer() {
    if (eng::SceneObject* o = PlayerObject()) o->SetLocalPosition({kParkedX, 0});
}

void BootStage::SetPlayerPosInFirstLoading() {
    Place({0, -5.45f}, 1.1f);
}

void BootStage::SetPlayerPosInHome() {
    Place({0, -4.87f}, 1.1f);
}

void BootStage::SetHomeBG() {
    if (eng::Image* bg = gameBG.Get()) {
        bg->SetSprite(homeBgSp);
        if (bg->Owner()) bg->Owner()->SetActive(true);
    }
}

void BootStage::QuickSetItem(const std::string& combinedSkins) {
    if (CharacterController* doll = player.Get()) doll->QuickSetItem(combinedSkins);
}

// A saved outfit wins over the random ones. The empty check has to come before the pick, because
// size() - 1 of an empty list would wrap to a huge upper bound.
void BootStage::ShuffleItemAtHome() {
    CharacterController* doll = player.Get();
    if (!doll) return;
    DataBaseManager* db = DataBaseManager::Instance();
    if (db && !db->GetItemCharacter().empty()) {
        doll->ReloadItem();
        return;
    }
    const std::vector<std::string> lines = DefaultItemLines();
    if (lines.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
    doll->QuickSetItem(lines[pick(_random)]);
}

std::vector<std::string> BootStage::DefaultItemLines() const {
    return SplitOutfitLines(defaultItems);
}
