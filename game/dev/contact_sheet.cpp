/*
 * Draws one tall picture of the wardrobe (tab icons, thumbnails, colour swatches, tinted heads,
 * dressed dolls) and saves it. RenderContactSheet puts a temporary preference store in place
 * around DrawSheet. DrawSheet runs two headless apps in turn: the first yields the catalog and the
 * outfit list, from which the height is summed, and the second is created at that height and
 * filled downwards along a running `y`. The height sums and the `y` steps must agree, or the
 * bottom is cut off or left blank. Dolls are dressed after a first frame, since their Start puts
 * on the default outfit.
 */
#include "game/dev/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "game/stage/stage.h"
#include "platform/paths.h"
#include "platform/preference_store.h"

namespace pellavine {

namespace {

// Sheet geometry in pixels (the sheet is drawn 1:1, logical = device pixels).
constexpr int kWidth = 2000;
constexpr int kMargin = 40;
constexpr int kColumns = 8;
constexpr int kCellW = (kWidth - 2 * kMargin) / kColumns;  // 240
constexpr int kPad = 6;                                    // gap around a cell's backdrop
constexpr int kPicture = 176;                              // thumbnails and icons, square
constexpr int kLabelH = 34;
// 176 + 34 + 3 * 6 = 228 pixels from one row of cells to the next.
constexpr int kCellH = kPicture + kLabelH + 3 * kPad;
constexpr int kHeaderH = 64;
constexpr int kTitleH = 110;
constexpr int kDollColumns = 6;
constexpr int kDollCellW = (kWidth - 2 * kMargin) / kDollColumns;  // 320
constexpr int kDollCellH = 600;
constexpr int kMinDolls = 12;
constexpr int kMinRandomDolls = 3;  // random outfits show even after a long ready-made list
constexpr float kDollScale = 44;    // skeleton units -> px: the 11.5-unit doll is about 506 px
constexpr unsigned kRandomSeed = 20261222;
// Hair tint heads: the doll masked to its head and hair, feet far below the cell.
constexpr int kTintCellH = 330;
constexpr float kTintScale = 40;
constexpr float kTintTop = 11.8f;  // skeleton units shown above the feet at the cell's top
constexpr const char* kTintHair = "LongStraight01";  // both hair parts show well on it

const eng::Color kSheetColor = eng::Color::FromBytes(236, 230, 242);
const eng::Color kCellColor = eng::Color::FromBytes(252, 249, 253);
const eng::Color kLabelColor = eng::Color::FromBytes(92, 64, 104);
const eng::Color kHeaderColor = eng::Color::FromBytes(150, 84, 132);
const eng::Color kMissingColor = eng::Color::FromBytes(230, 60, 70);

// The categories drawn as swatches of their colour instead of thumbnails.
bool IsColorCategory(const std::string& name) {
    return name == "03_HairColor" || name == "18_SkinColor";
}

// Everything is placed from the sheet's top left corner, y downwards.
eng::SceneObject* Place(eng::SceneObject* parent, const std::string& name, float x, float y,
                        float w, float h) {
    eng::SceneObject* o = parent->CreateChild(name);
    // Anchors and pivot sit at the parent's top left corner, where the engine's y points up, hence
    // the minus sign below. Nested calls therefore count from the corner of their own parent, not
    // of the sheet.
    o->transform.anchorMin = o->transform.anchorMax = {0, 1};
    o->transform.pivot = {0, 1};
    o->transform.anchoredPosition = {x, -y};
    o->transform.sizeDelta = {w, h};
    return o;
}

void Label(eng::SceneObject* parent, const std::string& text, float x, float y, float w, float h,
           int size, eng::Color color, eng::Text::HAlign align = eng::Text::HAlign::Center) {
    auto* t = Place(parent, "Label", x, y, w, h)->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->minFontSize = 11;
    t->bestFit = true;
    t->wrap = true;  // with wrapping, best fit also shrinks a long key to the width
    t->hAlign = align;
    t->color = color;
}

void Header(eng::SceneObject* sheet, const std::string& text, float& y) {
    Label(sheet, text, kMargin + kPad, y + 12, kWidth - 2 * kMargin, kHeaderH - 16, 38,
          kHeaderColor, eng::Text::HAlign::Left);
    // Moves the caller's `y` past the header, by the same kHeaderH that the height sum adds for
    // each section.
    y += kHeaderH;
}

// One labelled cell: backdrop, then the picture (or a swatch), then the label under it.
eng::SceneObject* Cell(eng::SceneObject* sheet, int column, float y, const std::string& label) {
    // The last column, 7, starts at 40 + 7 * 240 = 1720 and ends at 1960, which leaves the right
    // margin free.
    const float x = kMargin + column * kCellW;
    auto* box = Place(sheet, label, x + kPad, y + kPad, kCellW - 2 * kPad, kCellH - 2 * kPad);
    box->AddComponent<eng::Image>()->color = kCellColor;
    Label(box, label, kPad, kPicture + 2 * kPad, kCellW - 4 * kPad, kLabelH, 20, kLabelColor);
    return box;
}

void Picture(eng::SceneObject* box, const eng::Sprite* sprite) {
    // Centres the picture in the backdrop: (228 - 176) / 2 = 26 pixels on either side.
    const float x = (kCellW - 2 * kPad - kPicture) / 2.0f;
    auto* img = Place(box, "Picture", x, kPad, kPicture, kPicture)->AddComponent<eng::Image>();
    if (sprite) {
        img->SetSprite(sprite);
        img->preserveAspect = true;
    } else {  // a missing picture shows as a red square, never as an empty cell
        img->color = kMissingColor;
    }
}

void Swatch(eng::SceneObject* box, const ItemData& item) {
    const float x = (kCellW - 2 * kPad - kPicture) / 2.0f;
    // Leaves a square of 176 - 2 * 24 = 128 pixels.
    const float inset = 24;
    auto* img =
        Place(box, "Swatch", x + inset, kPad + inset, kPicture - 2 * inset, kPicture - 2 * inset)
            ->AddComponent<eng::Image>();
    img->color = item.GetColorMain();
    // Skin colours carry a shading tone as well: the lower third.
    const auto& colors = item.colorData;
    eng::Color shade;
    // An item with one colour, or with a second one that does not parse, keeps a flat swatch. The
    // shade is a child of the swatch, so it is placed from the swatch's corner: 128 / 3 is about
    // 42.7 high, starting at about 85.3.
    if (colors.size() > 1 && ParseColorText(colors[1], shade)) {
        const float h = (kPicture - 2 * inset) / 3.0f;
        Place(img->Owner(), "Shade", 0, 2 * h, kPicture - 2 * inset, h)
            ->AddComponent<eng::Image>()
            ->color = shade;
    }
}

// Rows needed for n cells.
int Rows(size_t n) {
    // Rounds up: 17 cells give (17 + 7) / 8 = 3 rows, and none give 0.
    return static_cast<int>((n + kColumns - 1) / kColumns);
}

// A null text gives an empty list, which makes the whole doll section random. Blank lines are
// dropped so that they do not take a doll's place as an empty outfit, which would mean a random
// one.
std::vector<std::string> Lines(const std::string* text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::istringstream in(*text);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// Builds the sheet on its own headless app and saves it.
int DrawSheet(const std::string& outPath) {
    // The catalog first, on a small headless app, to size the sheet; then the real one.
    std::vector<CategoryData> catalog;
    std::vector<std::string> outfits;
    {
        // The braces end the probe app before the full one is built; what is needed later is
        // copied into the two vectors outside.
        eng::AppConfig probe;
        probe.headless = true;
        probe.screenWidth = probe.screenHeight = 64;
        probe.logicalSize = {64, 64};
        eng::Application app(probe);
        if (!app.Init()) return 1;
        eng::Engine& engine = app.GetEngine();
        auto& assets = engine.GetService<eng::AssetStore>();
        assets.SetDataRoot(plat::DataDir());
        engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
        engine.CreateObject("CategoryController")->AddComponent<CategoryController>();
        // Runs a frame so that both components have started before the catalog is read.
        app.RunFrame();
        catalog = CategoryController::CategoryData();
        outfits = Lines(assets.LoadText("DefaultItems"));
    }
    if (catalog.empty()) {
        eng::log::Error("contact sheet: the catalog is empty");
        return 1;
    }

    // These point into `catalog`, which must not change or go away while the sheet is being drawn.
    std::vector<const CategoryData*> shown, pictured, colored;
    for (const CategoryData& c : catalog) {
        // Comes before the empty test, so a shown category without items still gets its tab icon.
        if (c.isShow) shown.push_back(&c);
        if (c.listItem.empty()) continue;
        // Tested before isShow, so the colour categories are drawn even when they have no tab.
        if (IsColorCategory(c.categoryName))
            colored.push_back(&c);
        else if (c.isShow)
            pictured.push_back(&c);
    }
    // Mirrors the drawing below and must change with it: a category of 20 items adds a header and
    // three rows, 64 + 3 * 228 = 748 pixels.
    int height = kMargin + kTitleH + kHeaderH + Rows(shown.size()) * kCellH;
    for (const CategoryData* c : pictured) height += kHeaderH + Rows(c->listItem.size()) * kCellH;
    for (const CategoryData* c : colored) height += kHeaderH + Rows(c->listItem.size()) * kCellH;
    // Every ready-made outfit, then random ones: at least twelve dolls, whole rows.
    // Hair colours in pairs of the same number: "03_L" above, "03_R" below.
    std::vector<std::pair<std::string, std::string>> tints;
    bool tintHair = false;
    for (const CategoryData& c : catalog) {
        if (c.categoryName == "02_Hair") {
            // Looks whether the catalog has the sample hair; without it the tint heads keep the
            // default hair.
            for (const ItemData& it : c.listItem) tintHair = tintHair || it.itemName == kTintHair;
        }
        if (c.categoryName != "03_HairColor") continue;
        for (const ItemData& up : c.listItem) {
            const std::string& n = up.itemName;
            // The size test must come first: on a one-letter name, size() - 2 would wrap round and
            // substr would throw.
            if (up.posCell != POSITION_CELL::LEFT || n.size() < 2 || n.substr(n.size() - 2) != "_L")
                continue;
            // "03_L" loses its last two letters and becomes "03_R". A left colour with no such
            // partner in the right cell gets no head.
            const std::string down = n.substr(0, n.size() - 2) + "_R";
            for (const ItemData& it : c.listItem) {
                if (it.itemName == down && it.posCell == POSITION_CELL::RIGHT) {
                    tints.emplace_back(n, down);
                    break;
                }
            }
        }
    }
    if (!tints.empty()) height += kHeaderH + Rows(tints.size()) * kTintCellH;
    // With 10 ready-made outfits this is max(12, 13) = 13, rounded up below to 18: three full
    // rows, 8 of the dolls random. With none it is 12, all random.
    int dollCount = std::max<int>(kMinDolls, static_cast<int>(outfits.size()) + kMinRandomDolls);
    dollCount = (dollCount + kDollColumns - 1) / kDollColumns * kDollColumns;
    height += kHeaderH + (dollCount / kDollColumns) * kDollCellH + kMargin;

    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = kWidth;
    cfg.screenHeight = height;
    cfg.logicalSize = {static_cast<float>(kWidth), static_cast<float>(height)};
    eng::Application app(cfg);
    if (!app.Init()) return 1;
    eng::Engine& engine = app.GetEngine();
    auto& assets = engine.GetService<eng::AssetStore>();
    assets.SetDataRoot(plat::DataDir());
    app.Draw().clearColor = kSheetColor;
    engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
    engine.CreateObject("CategoryController")->AddComponent<CategoryController>();

    auto* sheet = engine.CreateObject("ContactSheet");
    sheet->AddComponent<eng::Canvas>();
    float y = kMargin;
    Label(sheet, "Pellavine wardrobe", kMargin + kPad, y, kWidth - 2 * kMargin, 72, 64,
          kHeaderColor, eng::Text::HAlign::Left);
    y += kTitleH;

    int missing = 0;
    Header(sheet, "Tab icons", y);
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string& name = shown[i]->categoryName;
        auto* box = Cell(sheet, static_cast<int>(i % kColumns), y + (i / kColumns) * kCellH, name);
        const eng::Sprite* icon = assets.LoadSprite("TabIcons/" + name + ".png");
        if (!icon) ++missing;
        Picture(box, icon);
    }
    y += Rows(shown.size()) * kCellH;

    for (const CategoryData* c : pictured) {
        Header(sheet, "Thumbnails: " + c->categoryName, y);
        for (size_t i = 0; i < c->listItem.size(); ++i) {
            const ItemData& item = c->listItem[i];
            auto* box = Cell(sheet, static_cast<int>(i % kColumns), y + (i / kColumns) * kCellH,
                             item.GetItemKey());
            const eng::Sprite* thumb = assets.LoadSprite("Thumbnails/" + item.GetItemKey());
            if (!thumb) ++missing;
            Picture(box, thumb);
        }
        y += Rows(c->listItem.size()) * kCellH;
    }
    for (const CategoryData* c : colored) {
        Header(sheet, "Colours: " + c->categoryName, y);
        for (size_t i = 0; i < c->listItem.size(); ++i) {
            const ItemData& item = c->listItem[i];
            auto* box = Cell(sheet, static_cast<int>(i % kColumns), y + (i / kColumns) * kCellH,
                             item.GetItemKey());
            Swatch(box, item);
        }
        y += Rows(c->listItem.size()) * kCellH;
    }

    auto& lib = engine.GetService<eng::SkeletonLibrary>();
    assets.AddAtlas(Stage::kDollAtlas);  // the rig's pictures ship on its atlas pages only
    lib.pictures = [&](const std::string& p) { return assets.LoadSprite(p); };
    const std::string rig = plat::FindDataFile("doll/doll.json");
    const eng::SkeletonData* data = rig.empty() ? nullptr : lib.Get(rig);
    // Without the rig nothing is saved, whereas a missing picture just counts towards a warning.
    if (!data) {
        eng::log::Error("contact sheet: no doll rig in the data folder (doll/doll.json)");
        return 1;
    }
    // Three lists matched by index: the tint heads go in first, then the dolls, and each adds one
    // entry to every list.
    std::vector<CharacterController*> dolls;
    std::vector<std::string> dollLabels, dollOutfits;  // empty outfit: a random one

    if (!tints.empty()) {
        Header(sheet,
               std::string("Hair tints: ") + (tintHair ? kTintHair : "default hair") +
                   ", upper colour with the lower colour of its number",
               y);
        std::vector<std::string> base = SplitOutfit(CharacterController::GetDataDefault());
        // Pads a short default outfit with kDefault so that the slots below can be written by
        // index; a longer one is kept whole.
        base.resize(std::max<size_t>(base.size(), CharacterController::kOutfitSlots),
                    CharacterController::kDefault);
        // HAIR counts from 1, the slots from 0.
        if (tintHair) base[CharacterController::HAIR - 1] = std::string("02_Hair/") + kTintHair;
        for (size_t i = 0; i < tints.size(); ++i) {
            const float x = kMargin + (i % kColumns) * kCellW;
            const float top = y + (i / kColumns) * kTintCellH;
            auto* box = Place(sheet, "TintCell", x + kPad, top + kPad, kCellW - 2 * kPad,
                              kTintCellH - 2 * kPad);
            box->AddComponent<eng::Image>()->color = kCellColor;
            auto* view =
                Place(box, "Head", 0, 0, kCellW - 2 * kPad, kTintCellH - 3 * kPad - kLabelH);
            view->AddComponent<eng::RectMask>();
            // The feet land at 6 + 11.8 * 40 = 478 pixels, 200 below the bottom of the 278 pixel
            // view, so the mask leaves the top of the doll.
            auto* dollObj =
                Place(view, "Doll", (kCellW - 2 * kPad) / 2.0f, kPad + kTintTop * kTintScale, 0, 0);
            auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
            skeleton->scale = kTintScale;
            skeleton->SetData(data);
            dolls.push_back(dollObj->AddComponent<CharacterController>());
            std::vector<std::string> slots = base;
            // Both names come from the 03_HairColor list but are written under the category of the
            // slot they fill. A slot's index is one less than its category's number: 19 goes to
            // 18, 20 to 19.
            slots[18] = "19_HairUpColor/" + tints[i].first;
            slots[19] = "20_HairDownColor/" + tints[i].second;
            std::string outfit;
            // Joined with commas and none in front, the form that QuickSetItem is given below.
            for (size_t k = 0; k < slots.size(); ++k) outfit += (k ? "," : "") + slots[k];
            dollOutfits.push_back(outfit);
            dollLabels.push_back(tints[i].first + " + " + tints[i].second);
            Label(box, dollLabels.back(), kPad, kTintCellH - 3 * kPad - kLabelH, kCellW - 4 * kPad,
                  kLabelH, 20, kLabelColor);
        }
        y += Rows(tints.size()) * kTintCellH;
    }

    Header(sheet, "Dolls: ready-made outfits, then random ones", y);
    for (int i = 0; i < dollCount; ++i) {
        const float x = kMargin + (i % kDollColumns) * kDollCellW;
        const float top = y + (i / kDollColumns) * kDollCellH;
        auto* box = Place(sheet, "DollCell", x + kPad, top + kPad, kDollCellW - 2 * kPad,
                          kDollCellH - 2 * kPad);
        box->AddComponent<eng::Image>()->color = kCellColor;
        // The doll's origin is between its feet: stand it above the label.
        auto* dollObj = Place(box, "Doll", (kDollCellW - 2 * kPad) / 2.0f,
                              kDollCellH - 2 * kPad - kLabelH - 2 * kPad, 0, 0);
        auto* skeleton = dollObj->AddComponent<eng::SkeletonAnimation>();
        // The feet stand 600 - 12 - 34 - 12 = 542 pixels down the backdrop, so a doll of about 506
        // keeps some 36 free above its head.
        skeleton->scale = kDollScale;
        skeleton->SetData(data);
        dolls.push_back(dollObj->AddComponent<CharacterController>());
        // Ready-made outfits come first, in file order. The random labels then count from 1 again:
        // with 10 outfits, i = 10 is "random 1".
        const bool ready = static_cast<size_t>(i) < outfits.size();
        dollOutfits.push_back(ready ? outfits[i] : std::string());
        dollLabels.push_back(ready ? "ready-made " + std::to_string(i + 1)
                                   : "random " + std::to_string(i + 1 - outfits.size()));
        Label(box, dollLabels.back(), kPad, kDollCellH - 3 * kPad - kLabelH, kDollCellW - 4 * kPad,
              kLabelH, 22, kLabelColor);
    }

    app.RunFrame();  // Start: every doll puts the default outfit on
    for (size_t i = 0; i < dolls.size(); ++i) {
        if (!dollOutfits[i].empty()) {
            dolls[i]->QuickSetItem(dollOutfits[i]);
        } else {
            // Seeded just before the draw, so each random doll starts from a fixed state on every
            // run and not from what earlier dolls used up. `i` counts the tint heads too: with 10
            // heads and 10 ready-made outfits the first random doll gets 20261222 + 20 = 20261242,
            // and one more colour pair shifts the seeds.
            dolls[i]->Random().seed(kRandomSeed + static_cast<unsigned>(i));
            dolls[i]->RandomAllItem();
        }
        eng::log::Info("contact sheet: " + dollLabels[i] + ": " + dolls[i]->GetDataAllItem());
    }
    app.Run(6);  // a tenth of a second of idle (the blink comes at 2.3 s); each frame draws the lot
    // Missing pictures do not fail the run: the sheet is still saved and the result stays 0.
    if (missing > 0)
        eng::log::Warn("contact sheet: " + std::to_string(missing) +
                       " picture(s) missing (red squares)");
    if (!app.SaveScreenshot(outPath)) return 1;
    std::printf("contact sheet: %s (%d x %d)\n", outPath.c_str(), kWidth, height);
    return 0;
}

}  // namespace

// Returns 0 when the picture was saved, 2 when no path was given and 1 for other failures, in the
// manner of a process exit code.
int RenderContactSheet(const std::string& outPath) {
    if (outPath.empty()) {
        std::fprintf(stderr, "--contact-sheet needs a path for the picture\n");
        return 2;
    }
    // A throwaway store: the sheet must never change what the player has.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pellavine_sheet_XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's inside `tmpl` itself, so from here on `tmpl`
    // is the real path.
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "no temporary folder for the contact sheet\n");
        return 1;
    }
    // Must come before DrawSheet, because DataBaseManager goes to the default store on every read
    // and write.
    plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(tmpl + "/sheet.db"));
    const int rc = DrawSheet(outPath);
    // Both apps ended inside DrawSheet. The default store is let go before its folder is deleted,
    // whatever the result was.
    plat::PreferenceStore::SetDefault(nullptr);
    std::error_code ec;
    // With an error code passed in, a folder that cannot be removed neither throws nor changes the
    // result.
    std::filesystem::remove_all(tmpl, ec);
    return rc;
}

}  // namespace pellavine
