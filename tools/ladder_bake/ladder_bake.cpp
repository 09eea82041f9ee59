/*
 * Renders the leaderboard's still pictures ahead of time, running the game's own doll, image and
 * text components headless and saving each captured frame as a PNG. Run sets the process-wide data
 * folder and a temporary preference store, parses the ladder table, calls the drawers in turn and
 * then looks for the files on disk. A drawer builds its own Canvas at the picture's size, must
 * call Init before using it, and keeps one scene for its steps: change the content, run frames,
 * Save. Drawers count failures and go on, so one broken step does not hide the next.
 */
#include "ladder_bake.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/config.h"
#include "game/data/data_base_manager.h"
#include "game/data/leaderboard_data.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "game/leaderboard/text_outline.h"
#include "game/stage/stage.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

namespace pellavine::ladder_bake {

namespace {

namespace fs = std::filesystem;

// These double as output folder names. The drawers get or spell the same strings separately, so a
// name changed here alone makes Run report its pictures as missing.
constexpr const char* kKinds[] = {"CharsLocked", "CharsUnlocked", "ItemsCurtain", "CharsZoom",
                                  "CharsName"};
// Sizes in pixels: what the screens show them at on the 1080 x 1920 layout.
constexpr int kCellW = 300, kCellH = 400;    // the cell's character picture
constexpr int kZoomW = 880, kZoomH = 1500;   // the reveal's whole-figure shot (scale 1)
constexpr int kItemsW = 460, kItemsH = 230;  // the cell's items picture
constexpr int kNameW = 780, kNameH = 170;    // the name banner
// Divides the picture height to give the skeleton's scale in DrawDolls, so a smaller number here
// draws a larger doll.
constexpr float kDollUnits = 12.4f;          // the doll's height with hair and shoes, units
const eng::Color kSilhouette = eng::Color::FromBytes(104, 86, 138);
// Slots that are the doll's body or face rather than pieces of the costume.
const char* kNotPieces[] = {"01_Pose",  "03_HairColor", "04_Eyebrows",    "05_Eyes",
                            "06_Mouth", "18_SkinColor", "19_HairUpColor", "20_HairDownColor"};

// An unreadable file comes back as an empty string with no error; the callers notice it as an
// empty table or as text that is not a JSON object.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lets callers think in pixels from the parent's top left corner with y downwards: the anchor is
// that corner, y is negated, and the centred pivot makes (x, y) the middle of the object.
eng::SceneObject* Place(eng::SceneObject* parent, const char* name, float x, float y, float w,
                        float h) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->transform.anchorMin = o->transform.anchorMax = {0, 1};
    o->transform.pivot = {0.5f, 0.5f};
    o->transform.anchoredPosition = {x, -y};
    o->transform.sizeDelta = {w, h};
    return o;
}

// One headless app of the picture's size, transparent, with the store managers a doll needs.
struct Canvas {
    explicit Canvas(int w, int h) {
        cfg.headless = true;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        // The logical size equals the pixel size, so one layout unit is one pixel of the saved
        // picture.
        cfg.logicalSize = {static_cast<float>(w), static_cast<float>(h)};
        app = std::make_unique<eng::Application>(cfg);
    }
    bool Init() {
        if (!app->Init()) return false;
        eng::Engine& engine = app->GetEngine();
        // Takes the folder that Run passed to plat::SetDataDir, which therefore has to be set
        // before any Init.
        engine.GetService<eng::AssetStore>().SetDataRoot(plat::DataDir());
        // Alpha 0 keeps whatever the scene does not cover transparent in the PNG.
        app->Draw().clearColor = eng::Color(0, 0, 0, 0);
        engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
        engine.CreateObject("CategoryController")->AddComponent<CategoryController>();
        root = engine.CreateObject("Picture");
        root->AddComponent<eng::Canvas>();
        return true;
    }
    eng::AssetStore& Assets() { return app->GetEngine().GetService<eng::AssetStore>(); }
    // Draws and writes the frame; `recolour` may change the pixels first.
    bool Save(const fs::path& out, const std::function<void(eng::Pixels&)>& recolour = nullptr) {
        eng::Pixels p = app->Draw().Capture();
        if (p.Empty()) return false;
        if (recolour) recolour(p);
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        // The picture is written beside its target, 7.png as 7.png.tmp.png, and then renamed, so a
        // failed write leaves no partial file under the final name. A folder that could not be
        // created shows up here as a failed SavePNG.
        const fs::path tmp = out.string() + ".tmp.png";
        if (!eng::image::SavePNG(p, tmp.string())) return false;
        fs::rename(tmp, out, ec);
        return !ec;
    }
    eng::AppConfig cfg;
    std::unique_ptr<eng::Application> app;
    eng::SceneObject* root = nullptr;
};

// The dolls of every step at one size; `silhouette` flattens them to one colour.
int DrawDolls(const std::vector<LeaderboardData>& steps, const fs::path& outDir, const char* kind,
              int w, int h, bool silhouette) {
    // The app lives for this call and serves one picture size. A setup failure returns 1;
    // otherwise the result is the number of steps whose picture was not written.
    Canvas c(w, h);
    if (!c.Init()) return 1;
    eng::Engine& engine = c.app->GetEngine();
    auto& lib = engine.GetService<eng::SkeletonLibrary>();
    c.Assets().AddAtlas(Stage::kDollAtlas);
    // Pictures the skeleton library asks for come from this canvas's own asset store. The lambda
    // refers to c, so it must not be used after this function returns.
    lib.pictures = [&](const std::string& p) { return c.Assets().LoadSprite(p); };
    const std::string rig = plat::FindDataFile("doll/doll.json");
    const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
    if (!data) {
        eng::log::Error("ladder_bake: no doll rig in the data folder (doll/doll.json)");
        return 1;
    }
    // The figure gets 94 % of the height: at 400 pixels that is 376 / 12.4, about 30.3 pixels a
    // unit. The feet stand 2.5 % above the lower edge, here 10 pixels, which leaves 14 above the
    // head.
    const float scale = static_cast<float>(h) * 0.94f / kDollUnits;
    // The doll's origin is between its feet.
    auto* dollObj = Place(c.root, "Doll", w / 2.0f, h - h * 0.025f, 0, 0);
    auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
    skeleton->scale = scale;
    skeleton->SetData(data);
    // Black is not the final colour: flat replaces it after the capture. What counts is the alpha,
    // which gives the silhouette its shape.
    if (silhouette) skeleton->color = eng::Color(0, 0, 0, 1);
    auto* doll = dollObj->AddComponent<CharacterController>();
    c.app->RunFrame();  // Start: the default outfit goes on
    int failed = 0;
    for (const LeaderboardData& step : steps) {
        doll->QuickSetItem(step.fullItems);
        c.app->Run(2);  // the first frames of the idle pose, before any blink
        const fs::path out = outDir / kind / (std::to_string(step.id) + ".png");
        auto flat = [](eng::Pixels& p) {
            // Steps over whole RGBA pixels and leaves the fourth byte alone, so transparent areas
            // stay transparent and soft edges stay soft.
            for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
                p.rgba[i] = static_cast<uint8_t>(kSilhouette.r * 255);
                p.rgba[i + 1] = static_cast<uint8_t>(kSilhouette.g * 255);
                p.rgba[i + 2] = static_cast<uint8_t>(kSilhouette.b * 255);
            }
        };
        // The std::function spelled out gives both branches one type; nullptr becomes an empty
        // function, which Save skips.
        if (!c.Save(out, silhouette ? std::function<void(eng::Pixels&)>(flat) : nullptr)) {
            eng::log::Error("ladder_bake: could not write " + out.string());
            ++failed;
        }
    }
    return failed;
}

// Item keys of the costume's pieces (hair, clothes, accessories), in outfit order.
std::vector<std::string> Pieces(const std::string& outfit) {
    // Splits the outfit at commas and turns an entry A/7 into the key A_7, the form the thumbnails
    // are named by. Entries equal to the default name or without a slash are dropped, and so are
    // the categories in kNotPieces: 05_Eyes/3 gives no key.
    std::vector<std::string> keys;
    std::stringstream in(outfit);
    for (std::string slot; std::getline(in, slot, ',');) {
        const size_t cut = slot.find('/');
        if (slot == CONFIG::DEFAULT_NAME || cut == std::string::npos) continue;
        const std::string category = slot.substr(0, cut);
        bool piece = true;
        for (const char* n : kNotPieces) piece = piece && category != n;
        if (piece) keys.push_back(category + "_" + slot.substr(cut + 1));
    }
    return keys;
}

int DrawItems(const std::vector<LeaderboardData>& steps, const fs::path& outDir) {
    Canvas c(kItemsW, kItemsH);
    if (!c.Init()) return 1;
    auto* back = Place(c.root, "Back", kItemsW / 2.0f, kItemsH / 2.0f, kItemsW, kItemsH)
                     ->AddComponent<eng::Image>();
    back->SetSprite(c.Assets().LoadSprite("Leaderboard/CurtainBack"));
    int failed = 0;
    for (const LeaderboardData& step : steps) {
        const std::vector<std::string> keys = Pieces(step.fullItems);
        std::vector<eng::SceneObject*> made;
        const int n = static_cast<int>(keys.size());
        // Up to five pieces share one row; more are split over two, the first taking the odd one.
        // Seven pieces give 4 columns, 2 rows and a cell of min(110, 107.5, 87) = 87. With no
        // pieces the max calls avoid a division by zero, and the curtain is saved bare.
        const int columns = std::max(1, std::min(n, n > 5 ? (n + 1) / 2 : 5));
        const int rows = (n + columns - 1) / std::max(1, columns);
        const float cell = std::min(
            110.0f, std::min((kItemsW - 30.0f) / static_cast<float>(columns),
                             (kItemsH - 56.0f) / std::max(1.0f, static_cast<float>(rows))));
        for (int i = 0; i < n; ++i) {
            const int row = i / columns;
            // A short last row is centred by its own count. For seven pieces the second row holds
            // 3, at x = 143, 230 and 317.
            const int inRow = std::min(columns, n - row * columns);
            const float x =
                kItemsW / 2.0f + (static_cast<float>(i % columns) - (inRow - 1) / 2.0f) * cell;
            // Rows are centred in the band below the top 40 pixels: a single row sits at y = 135,
            // two rows of 87 at 91.5 and 178.5.
            const float y =
                40 + (kItemsH - 40) / 2.0f + (static_cast<float>(row) - (rows - 1) / 2.0f) * cell;
            const eng::Sprite* thumb = c.Assets().LoadSprite("Thumbnails/" + keys[i]);
            if (!thumb) {
                eng::log::Error("ladder_bake: step " + std::to_string(step.id) + " wears " +
                                keys[i] + ", which has no thumbnail");
                ++failed;
                // Positions come from i, so a piece without a thumbnail leaves a gap. The picture
                // is still saved, but the counted failure makes the whole run fail.
                continue;
            }
            auto* o = Place(c.root, "Piece", x, y, cell - 6, cell - 6);
            auto* img = o->AddComponent<eng::Image>();
            img->SetSprite(thumb);
            img->preserveAspect = true;
            made.push_back(o);
        }
        c.app->Run(1);
        const fs::path out = outDir / "ItemsCurtain" / (std::to_string(step.id) + ".png");
        if (!c.Save(out)) ++failed;
        // The canvas is shared by the steps; pieces left under the root would show up in the next
        // step's picture.
        for (eng::SceneObject* o : made) o->Destroy();
        c.app->Run(1);
    }
    return failed;
}

int DrawNames(const std::vector<LeaderboardData>& steps, const std::map<int, std::string>& names,
              const fs::path& outDir) {
    Canvas c(kNameW, kNameH);
    if (!c.Init()) return 1;
    auto* back = Place(c.root, "Banner", kNameW / 2.0f, kNameH / 2.0f, kNameW, kNameH)
                     ->AddComponent<eng::Image>();
    back->SetSprite(c.Assets().LoadSprite("Leaderboard/NameBanner"));
    // The name's box is 660 x 120 and centred 6 pixels above the banner's middle. The label is
    // placed relative to this holder, so its (330, 60) is the holder's own centre.
    eng::SceneObject* holder =
        Place(c.root, "Name", kNameW / 2.0f, kNameH / 2.0f - 6, kNameW - 120, 120);
    auto* text = Place(holder, "Label", (kNameW - 120) / 2.0f, 60, kNameW - 120, 120)
                     ->AddComponent<eng::Text>();
    text->fontSize = 92;
    text->bestFit = true;
    text->wrap = false;
    text->minFontSize = 40;
    text->color = eng::Color::White();
    auto* outline = holder->AddComponent<TextOutline>();
    outline->Build(*text, 4);
    outline->SetColor(eng::Color::FromBytes(92, 52, 110));
    int failed = 0;
    for (const LeaderboardData& step : steps) {
        auto it = names.find(step.id);
        // A step without a name is skipped instead of saving an empty banner.
        if (it == names.end() || it->second.empty()) {
            eng::log::Error("ladder_bake: step " + std::to_string(step.id) +
                            " has no name in leaderboard_names.json");
            ++failed;
            continue;
        }
        text->SetText(it->second);
        c.app->Run(1);
        const fs::path out = outDir / "CharsName" / (std::to_string(step.id) + ".png");
        if (!c.Save(out)) ++failed;
    }
    return failed;
}

std::map<int, std::string> ReadNames(const fs::path& p) {
    std::map<int, std::string> names;
    // Parsing without exceptions turns bad or empty text into a discarded value, which fails the
    // object test below and yields an empty map.
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(p), nullptr, false);
    if (!doc.is_object()) {
        eng::log::Error("ladder_bake: " + p.string() + " is not a JSON object of id -> name");
        return names;
    }
    for (const auto& [key, value] : doc.items()) {
        char* end = nullptr;
        const long id = std::strtol(key.c_str(), &end, 10);
        // The whole key must be a number: "12" is taken, "12a" is not. Such entries are passed
        // over without a message here; DrawNames reports the step that then lacks a name.
        if (end && *end == '\0' && value.is_string())
            names[static_cast<int>(id)] = value.get<std::string>();
    }
    return names;
}

}  // namespace

// Names are relative to the output folder and carry no extension, grouped by id: ids 1 and 2 give
// ten names, from CharsLocked/1 to CharsName/2.
std::vector<std::string> ExpectedPictures(const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids)
        for (const char* k : kKinds) out.push_back(std::string(k) + "/" + std::to_string(id));
    return out;
}

int Run(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    plat::SetDataDir(options.dataDir);
    // A throwaway store: the bake never touches a player's data.
    std::string tmpl = (fs::temp_directory_path() / "pellavine_ladder_XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl, so from here on tmpl holds the real path of the
    // folder.
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "ladder_bake: no temporary folder\n");
        return 1;
    }
    plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(tmpl + "/bake.db"));
    const fs::path data = options.dataDir;
    // Without an output folder the pictures go into the data folder itself.
    const fs::path outDir = options.outDir.empty() ? data : fs::path(options.outDir);
    const std::vector<LeaderboardData> steps =
        ParseLeaderboard(ReadFile(data / "leaderboard.json"), (data / "leaderboard.json").string());
    const std::map<int, std::string> names = ReadNames(data / "leaderboard_names.json");
    // An empty table has to count as a failure by itself: the drawers would have no step to fail
    // on and no picture would be expected, so the run would pass.
    int failed = steps.empty() ? 1 : 0;
    if (steps.empty()) eng::log::Error("ladder_bake: the ladder table is empty");
    failed += DrawDolls(steps, outDir, "CharsUnlocked", kCellW, kCellH, false);
    failed += DrawDolls(steps, outDir, "CharsLocked", kCellW, kCellH, true);
    failed += DrawDolls(steps, outDir, "CharsZoom", kZoomW, kZoomH, false);
    failed += DrawItems(steps, outDir);
    failed += DrawNames(steps, names, outDir);
    // The default store is let go before the folder holding its database is deleted.
    plat::PreferenceStore::SetDefault(nullptr);
    std::error_code ec;
    fs::remove_all(tmpl, ec);

    std::vector<int> ids;
    for (const LeaderboardData& s : steps) ids.push_back(s.id);
    int missing = 0;
    std::ostringstream report;
    for (const std::string& name : ExpectedPictures(ids)) {
        if (fs::exists(outDir / (name + ".png"))) {
            report << name << "\n";
        } else {
            std::fprintf(stderr, "ladder_bake: MISSING picture '%s'\n", name.c_str());
            ++missing;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Both counts are needed: a picture left by an earlier bake satisfies the existence check even
    // when this run failed to draw it.
    if (failed > 0 || missing > 0) {
        std::fprintf(stderr, "ladder_bake: FAILED (%d step picture(s) failed, %d missing)\n",
                     failed, missing);
        return 1;
    }
    report << ids.size() * std::size(kKinds) << " pictures for " << ids.size() << " steps in "
           << seconds << " s\n";
    // Reached on success alone, so a failed bake writes no report; an empty path means none is
    // wanted.
    if (!options.report.empty()) {
        std::ofstream out(options.report);
        out << report.str();
    }
    std::printf("ladder_bake: %zu pictures in %.2f s\n", ids.size() * std::size(kKinds), seconds);
    return 0;
}

}  // namespace pellavine::ladder_bake
