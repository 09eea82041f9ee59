// The archive of looks, the background selection and the doll's pictures, on the real game.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/collections/archives_double_item.h"
#include "game/collections/archives_enhanced_scroller.h"
#include "game/collections/archives_item.h"
#include "game/collections/archives_screen.h"
#include "game/collections/bg_selection_item.h"
#include "game/collections/bg_selection_screen.h"
#include "game/collections/confirm_popup.h"
#include "game/collections/look_file.h"
#include "game/stage/character_snapshot.h"
#include "platform/gallery.h"
#include "scenarios/home_fixture.h"

namespace hometest {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so callers assert the size
// before they index into the bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a flat 8 x 8 JPEG where the archive looks for an entry's picture, for tests that seed
// entries without saving a look. ASSERT_TRUE needs a void function and leaves only this helper on
// failure, not the test that called it.
void WriteThumbnail(UIManager& ui, int id) {
    eng::Pixels p;
    p.width = p.height = 8;
    p.rgba.assign(8 * 8 * 4, 200);
    ASSERT_TRUE(eng::image::SaveJPG(p, ui.GetThumbnailPath(id), 75));
}

// Where a test leaves its pictures to be looked at (unset: none are saved).
void SaveShot(eng::Application& app, const char* name) {
    const char* dir = std::getenv("PELLAVINE_SHOTS_DIR");
    if (!dir) return;
    fs::create_directories(dir);
    const eng::Pixels shot = app.Draw().Capture();
    EXPECT_TRUE(eng::image::SavePNG(shot, std::string(dir) + "/" + name));
}

// Adds the steps these tests share to HomeTest: taking a picture through the doll's snapshot
// component, opening one of the two collection screens, and reading the notice text.
class CollectionsTest : public HomeTest {
  protected:
    void TearDown() override {
        // The gallery folder is a platform setting outside the game objects. Some tests point it
        // into their own temporary folder, so it is replaced here and the next test does not
        // inherit that path.
        plat::SetGalleryDir("");
        HomeTest::TearDown();
    }
    CharacterSnapshot* Snap() const { return Stage::Instance()->playerSnapshot.Get(); }

    // Takes a picture and steps until it arrives; the picture, or an empty one on failure.
    eng::Pixels Take(void (CharacterSnapshot::*shoot)(CharacterSnapshot::Success,
                                                      CharacterSnapshot::Callback)) {
        eng::Pixels got;
        bool done = false, failed = false;
        (Snap()->*shoot)(
            [&](eng::Pixels p) {
                got = std::move(p);
                done = true;
            },
            [&] { failed = done = true; });
        // The failure callback sets both flags in one assignment, so a refused picture ends the
        // wait at once instead of using up the 10 frames.
        StepUntil([&] { return done; }, 10);
        EXPECT_FALSE(failed);
        return got;
    }

    template <class T>
    T* Open(UIKind kind) {
        // Only two kinds make sense here: anything other than ArchivesScreen spawns the background
        // selection, and the wait below would then look for a screen that was not asked for. T has
        // to be the controller class that belongs to the kind.
        if (kind == UIKind::ArchivesScreen)
            UI()->SpawnArchivesScreen();
        else
            UI()->SpawnBGSelectionScreen();
        StepUntil([&] { return UI()->IsShowing(kind); }, 60);
        driver->Advance(1.0);
        return UI()->SlotAs<T>(kind);
    }
    std::string Notice() const {
        eng::Text* t = Stage::Instance()->notiTxt.Get();
        // The label keeps its text when it is hidden, so the text counts as a notice only while
        // the object is active together with its parents.
        return t && t->Owner()->ActiveInHierarchy() ? t->GetText() : std::string();
    }
};

TEST_F(CollectionsTest, PortraitIsSquareAndFullPictureHasTheLogicalSizeOnAnyScreen) {
    // The first screen is 9:16 and the second 3:7, so the logical size differs: 1080 x 1920 for
    // 270 x 480, and 1080 x 2520 for 300 x 700, as 700 / 300 * 1080 = 2520. The portrait must stay
    // 400 x 400 on both.
    for (auto [w, h] : {std::pair{270, 480}, std::pair{300, 700}}) {
        Restart();
        ASSERT_TRUE(Boot(w, h));
        UI()->EndFirstLoading(false);
        StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen); }, 400);
        const eng::Pixels portrait = Take(&CharacterSnapshot::ScreenShoot);
        EXPECT_EQ(portrait.width, 400);
        EXPECT_EQ(portrait.height, 400);
        // The camera drew into it though the screen's frames are not drawn: not one flat colour.
        bool varied = false;
        // Compares each byte with the same channel of the first pixel: i = 9 is the green of the
        // third pixel and 9 % 4 = 1 is the green of the first. The loop starts at 4 to skip the
        // first pixel itself and stops at the first difference.
        for (size_t i = 4; i < portrait.rgba.size() && !varied; ++i)
            varied = portrait.rgba[i] != portrait.rgba[i % 4];
        EXPECT_TRUE(varied);
        const eng::Pixels full = Take(&CharacterSnapshot::ScreenShootFullBody);
        EXPECT_EQ(full.width, static_cast<int>(UI()->UI_Width)) << w << "x" << h;
        EXPECT_EQ(full.height, static_cast<int>(UI()->UI_Height)) << w << "x" << h;
        // Must come before the alpha check, which indexes the fourth byte and would read outside
        // an empty picture.
        ASSERT_FALSE(full.Empty());
        EXPECT_EQ(full.rgba[3], 255);  // no alpha in a picture
    }
}

TEST_F(CollectionsTest, FullPicturesReuseOneCloneAndGiveTheCanvasBack) {
    ASSERT_TRUE(ReachHome());
    CharacterSnapshot* snap = Snap();
    ASSERT_NE(snap, nullptr);
    // The clone is made on demand: it does not exist until the first full picture is taken, and
    // the second picture has to find the same one.
    EXPECT_EQ(snap->_cameraClone.Get(), nullptr);
    Take(&CharacterSnapshot::ScreenShootFullBody);
    eng::Camera* clone = snap->_cameraClone.Get();
    ASSERT_NE(clone, nullptr);
    // A full picture must leave the background canvas on its usual camera. This is checked after
    // the second picture too, because the path that reuses the clone has to hand the canvas back
    // as well.
    EXPECT_EQ(snap->_bgCanvas->worldCamera, snap->_cameraScreenShootFull.Get());
    Take(&CharacterSnapshot::ScreenShootFullBody);
    EXPECT_EQ(snap->_cameraClone.Get(), clone);
    EXPECT_EQ(snap->_bgCanvas->worldCamera, snap->_cameraScreenShootFull.Get());
    EXPECT_FALSE(clone->Owner()->ActiveSelf());  // cameras rest between pictures
    EXPECT_FALSE(snap->_cameraScreenShootFull->Owner()->ActiveSelf());
    // The pointer comparison above would not notice an extra clone left behind in the scene, so
    // the root's children are counted by name. Each comparison adds 0 or 1.
    int clones = 0;
    for (const auto& ch : app->GetEngine().Root().Children())
        clones += ch->Name() == "ScreenShootFullClone";
    EXPECT_EQ(clones, 1);

    // The doll switched off while a picture waits: the failure callback, the camera at rest.
    bool failed = false, succeeded = false;
    snap->ScreenShoot([&](eng::Pixels) { succeeded = true; }, [&] { failed = true; });
    eng::Camera* ava = snap->_cameraScreenShootAva.Get();
    // Shows that the request is really pending. Without this, the nullptr check after the
    // switch-off could pass although no picture had been started.
    EXPECT_NE(ava->targetTexture, nullptr);
    snap->Owner()->SetActive(false);
    // No frame runs between the switch-off and this check: the failure has to be reported from
    // within SetActive itself.
    EXPECT_TRUE(failed);
    EXPECT_EQ(ava->targetTexture, nullptr);
    snap->Owner()->SetActive(true);
    // With the doll back on, two more frames give a request that was wrongly kept the chance to
    // finish. The success callback must stay silent, since the caller has already been told of the
    // failure.
    driver->Step(2);
    EXPECT_FALSE(succeeded);
}

TEST_F(CollectionsTest, ListShowsNewestFirstTwoARowSkippingDeleted) {
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) {
        db.SetAmountSavedArchives(5);
        db.SetDeleteArchivesId(2);
    }));
    // Entry 2 gets a picture as well, so its absence from the list can only come from the deleted
    // ids and not from a missing file.
    for (int id = 1; id <= 5; ++id) WriteThumbnail(*UI(), id);
    auto* screen = Open<ArchivesScreen>(UIKind::ArchivesScreen);
    ASSERT_NE(screen, nullptr);
    eng::RecyclingList* list = screen->archivesScroll->scroller.Get();
    ASSERT_NE(list, nullptr);
    // Cells are rows here, not looks: five entries less the deleted one leave 5, 4, 3 and 1, which
    // fill two rows of two.
    ASSERT_EQ(screen->archivesScroll->GetNumberOfCells(), 2);
    const int want[2][2] = {{5, 4}, {3, 1}};
    for (int r = 0; r < 2; ++r) {
        eng::SceneObject* row = list->ViewAt(r);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Name(), "Cell " + std::to_string(r));
        auto* pair = row->GetComponent<ArchivesDoubleItem>();
        EXPECT_EQ(pair->leftItem->myId, want[r][0]);
        EXPECT_EQ(pair->rightItem->myId, want[r][1]);
        EXPECT_TRUE(pair->leftItem->Showing() && pair->rightItem->Showing());
    }
    // A missing thumbnail hides its cell only.
    fs::remove(UI()->GetThumbnailPath(4));
    screen->ReloadData();
    driver->Step(2);
    // The row is fetched again because the reload may have rebuilt it. Entry 4 keeps its place at
    // the right of row 0 and stays blank; had entry 3 moved up, its thumbnail would make that cell
    // show.
    auto* first = list->ViewAt(0)->GetComponent<ArchivesDoubleItem>();
    EXPECT_TRUE(first->leftItem->Showing());
    EXPECT_FALSE(first->rightItem->Showing());
}

TEST_F(CollectionsTest, ThreeSavedLooksListNewestFirstWithTheirPortraits) {
    ASSERT_TRUE(ReachHome());
    for (int bg : {3, 7, 9}) {
        UI()->RandomAllItem();
        UI()->SetChoosedBG(bg);
        // The new outfit gets a few frames before the save, which takes its picture from the live
        // doll.
        driver->Step(3);
        bool answered = false;
        UI()->SaveToArchives([&](bool) { answered = true; }, bg);
        StepUntil([&] { return answered; }, 20);
    }
    // Ids are handed out in the order of saving, starting at 1, so backgrounds 3, 7 and 9 belong
    // to entries 1, 2 and 3.
    ASSERT_EQ(UI()->LiveArchiveIds(), (std::vector<int>{3, 2, 1}));
    auto* screen = Open<ArchivesScreen>(UIKind::ArchivesScreen);
    ASSERT_NE(screen, nullptr);
    eng::RecyclingList* list = screen->archivesScroll->scroller.Get();
    ASSERT_NE(list->ViewAt(1), nullptr);
    auto* second = list->ViewAt(1)->GetComponent<ArchivesDoubleItem>();
    // An odd number of entries leaves the last row half filled: the rows are {3, 2} and {1,
    // nothing}, and the right cell has to hide itself.
    EXPECT_EQ(second->leftItem->myId, 1);
    EXPECT_TRUE(second->leftItem->content->HasSprite());
    EXPECT_FALSE(second->rightItem->Showing());
    SaveShot(*app, "archives.png");

    // Wear entry 2: it becomes the home outfit and the worn entry.
    const std::string two = Db().GetArchivesFullItem(2);
    ASSERT_NE(list->ViewAt(0), nullptr);
    // With the rows {3, 2} and {1}, entry 2 is the right cell of the top row. The assertion on
    // myId guards against clicking another look if that order changes.
    ArchivesItem* cell = list->ViewAt(0)->GetComponent<ArchivesDoubleItem>()->rightItem.Get();
    ASSERT_EQ(cell->myId, 2);
    cell->okBtn->Click();
    EXPECT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::HomeScreen); }, 200), 0);
    // Wearing a look has to change three things together: the id of the worn entry, the stored
    // home outfit and what the doll has on. If they drift apart, home shows one outfit while the
    // archive marks another.
    EXPECT_EQ(Db().GetChoosedOutfitId(), 2);
    EXPECT_EQ(Db().GetItemCharacter(), two);
    EXPECT_EQ(UI()->GetDataAllItem(), two);
}

TEST_F(CollectionsTest, TheLastRowScrollsClearOfTheBottomBanner) {
    ASSERT_TRUE(ReachHome());
    for (int i = 0; i < 7; ++i) {  // four rows, more than the screen holds
        UI()->RandomAllItem();
        driver->Step(2);
        bool answered = false;
        UI()->SaveToArchives([&](bool) { answered = true; }, 1);
        StepUntil([&] { return answered; }, 20);
    }
    auto* screen = Open<ArchivesScreen>(UIKind::ArchivesScreen);
    ASSERT_NE(screen, nullptr);
    eng::RecyclingList* list = screen->archivesScroll->scroller.Get();
    list->Scroll()->SetScrollOffset(1e6f);  // held at the far end
    driver->Advance(1.0);
    // Seven looks at two a row make four rows, so the last one has index 3.
    eng::SceneObject* last = list->ViewAt(3);
    ASSERT_NE(last, nullptr);
    eng::Rect r;
    ASSERT_TRUE(app->Draw().ScreenRectOf(*last, r));
    // The banner covers the bottom 170 logical px of the screen (y up, origin at the centre).
    const float bannerTop = -Stage::Instance()->uiSize.y / 2 + 170;
    // With y pointing up, r.y is the lower edge of the row. For a logical height of 1920 the
    // banner's top is at -960 + 170 = -790, so the edge may lie at -791 or higher; the one pixel
    // allows for rounding.
    EXPECT_GE(r.y, bannerTop - 1) << "the last row ends under the banner";
}

// Stands in for the dress-up screen, which this test does not need.
class StandInGameScreen : public eng::Component {};

TEST_F(CollectionsTest, EditingOpensTheDressUpForThatEntryWithItsOutfit) {
    ASSERT_TRUE(ReachHome());
    // Spawning a kind that is not registered makes nothing, so the edit button needs some
    // GameScreen to open. The first function builds it inactive and the second switches it on,
    // which is what lets the wait below see it appear. The registry belongs to the running engine,
    // so this has to follow ReachHome.
    UIKindRegistry::Register<StandInGameScreen, std::any>(
        app->GetEngine(), UIKind::GameScreen,
        [](eng::SceneObject& parent) {
            eng::SceneObject* o = parent.CreateChild("StandIn");
            o->AddComponent<StandInGameScreen>();
            o->SetActive(false);
            return o;
        },
        [](StandInGameScreen& s, const std::any&) { s.Owner()->SetActive(true); });
    UI()->RandomAllItem();
    driver->Step(2);
    bool answered = false;
    UI()->SaveToArchives([&](bool) { answered = true; }, 5);
    StepUntil([&] { return answered; }, 20);
    const std::string saved = Db().GetArchivesFullItem(1);
    UI()->RandomAllItem();  // the doll wears something else now
    driver->Step(2);
    // If the random outfit happened to equal the saved one, the later check that editing restores
    // it would prove nothing.
    ASSERT_NE(UI()->GetDataAllItem(), saved);
    auto* screen = Open<ArchivesScreen>(UIKind::ArchivesScreen);
    ArchivesItem* cell = screen->archivesScroll->scroller->ViewAt(0)
                             ->GetComponent<ArchivesDoubleItem>()
                             ->leftItem.Get();
    // Starts from a value other than zero, so that the 0 expected below shows that editing resets
    // the gift hearts.
    UI()->dropHeartValue = 12;
    cell->editBtn->Click();
    EXPECT_GT(StepUntil([&] { return UI()->IsShowing(UIKind::GameScreen); }, 30), 0);
    EXPECT_EQ(UI()->editArchiveId, 1);
    // Editing is not a battle, and -1 keeps the dress-up out of theme mode; a theme draw sets an
    // id above zero.
    EXPECT_EQ(UI()->themeId, -1);
    EXPECT_EQ(UI()->dropHeartValue, 0);
    EXPECT_EQ(UI()->GetDataAllItem(), saved);
    EXPECT_FALSE(UI()->IsAlive(UIKind::ArchivesScreen));
    // The selection preselects the entry's background.
    auto* bg = Open<BGSelectionScreen>(UIKind::BGSelectionScreen);
    // The entry was saved with background 5. Both the chosen id and the highlighted item must
    // follow it, or saving again would quietly swap the background.
    EXPECT_EQ(UI()->selectedThemeId, 5);
    EXPECT_EQ(bg->currentItem.Get(), bg->Item(5));
}

TEST_F(CollectionsTest, DeletingTheWornEntryClearsTheMainOutfit) {
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) {
        db.SetAmountSavedArchives(3);
        db.SetChoosedOutfitId(3);
        db.SetItemCharacter("a,b,c,d,e,f,g");
        db.SetArchivesFullItem(3, "a,b,c,d,e,f,g");
    }));
    // The files have to exist first, or the check that entry 3's thumbnail is gone would pass
    // without any deletion.
    for (int id = 1; id <= 3; ++id) WriteThumbnail(*UI(), id);
    Open<ArchivesScreen>(UIKind::ArchivesScreen);
    UI()->SpawnConfirmPopup(3);
    StepUntil([&] { return UI()->IsShowing(UIKind::ConfirmPopup); }, 30);
    auto* popup = UI()->SlotAs<ConfirmPopup>(UIKind::ConfirmPopup);
    ASSERT_NE(popup, nullptr);
    driver->Advance(1.0);
    SaveShot(*app, "confirm_popup.png");
    EXPECT_EQ(popup->deleteId, 3);
    popup->yesBtn->Click();
    // Entry 3 was the worn one, so no entry is worn now, which -1 stands for, and the stored home
    // outfit goes with it.
    EXPECT_EQ(Db().GetChoosedOutfitId(), -1);
    EXPECT_EQ(Db().GetItemCharacter(), "");
    // Deleting adds the id to a list and leaves the record in place, so the remaining entries keep
    // their numbers: the live ids are 2 and 1, not renumbered. Only the thumbnail file is really
    // removed.
    EXPECT_EQ(Db().GetDeleteArchivesIds(), std::vector<int32_t>{3});
    EXPECT_EQ(Db().GetArchivesFullItem(3), "a,b,c,d,e,f,g");  // the store keeps it
    EXPECT_FALSE(fs::exists(UI()->GetThumbnailPath(3)));
    EXPECT_EQ(UI()->LiveArchiveIds(), (std::vector<int>{2, 1}));
}

TEST_F(CollectionsTest, SavingWritesAJpegThumbnailAndEditingRewritesTheSameEntry) {
    ASSERT_TRUE(ReachHome());
    bool result = false, answered = false;
    UI()->SaveToArchives([&](bool ok) { result = ok, answered = true; }, 6);
    StepUntil([&] { return answered; }, 20);
    ASSERT_TRUE(result);
    EXPECT_EQ(Db().GetAmountSavedArchives(), 1);
    EXPECT_EQ(Db().GetArchivesBackgroundId(1), 6);
    EXPECT_EQ(Db().GetArchivesFullItem(1), UI()->GetDataAllItem());
    std::vector<uint8_t> bytes = ReadAll(UI()->GetThumbnailPath(1));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);  // JPEG under a ".png" name
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[2], 0xFF);

    // Editing entry 3 of 5 writes entry 3 again and keeps the count.
    Db().SetAmountSavedArchives(5);
    { std::ofstream(UI()->GetThumbnailPath(3)) << "old"; }
    // This id decides where the save goes. With it set, entry 3 is overwritten; in the save above,
    // a new entry was added.
    UI()->editArchiveId = 3;
    answered = false;
    UI()->SaveToArchives([&](bool ok) { result = ok, answered = true; }, 2);
    StepUntil([&] { return answered; }, 20);
    EXPECT_TRUE(result);
    EXPECT_EQ(Db().GetAmountSavedArchives(), 5);
    EXPECT_EQ(Db().GetArchivesBackgroundId(3), 2);
    bytes = ReadAll(UI()->GetThumbnailPath(3));
    ASSERT_GE(bytes.size(), 3u);
    // The planted file held the three letters \"old\", so the size check alone would pass on it.
    // The first byte is what shows that a new JPEG replaced it.
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST_F(CollectionsTest, GalleryCopyWithoutPermissionSaysSoAndStillCounts) {
    ASSERT_TRUE(ReachHome());
    // An ordinary file stands where the gallery folder should be, so nothing can be created below
    // it. That makes the copy fail without touching real permissions.
    const fs::path blocked = fs::path(dir.Path()) / "not-a-folder";
    { std::ofstream(blocked) << "x"; }
    plat::SetGalleryDir(blocked.string());
    bool answered = false, result = true;
    UI()->SaveToGallery([&](bool ok) { result = ok, answered = true; });
    StepUntil([&] { return answered; }, 20);
    EXPECT_FALSE(result);
    EXPECT_EQ(Notice(), "Unable To Save");
    // The number is used up even though the copy failed, which is why the successful copy further
    // down is called PellavineSS2 and not PellavineSS1.
    EXPECT_EQ(Db().GetGalleryId(), 1);
    EXPECT_GE(log.Count(eng::LogLevel::Error, "error save to gallery:"), 1);

    const fs::path pictures = fs::path(dir.Path()) / "Pictures";
    plat::SetGalleryDir(pictures.string());
    answered = false;
    UI()->SaveToGallery([&](bool ok) { result = ok, answered = true; });
    StepUntil([&] { return answered; }, 20);
    EXPECT_TRUE(result);
    EXPECT_EQ(Notice(), "Saved To Library");
    const std::string copy = (pictures / "Pellavine" / "PellavineSS2.jpg").string();
    eng::Pixels pic;
    ASSERT_TRUE(eng::image::LoadFile(copy, pic));
    EXPECT_EQ(pic.width, static_cast<int>(UI()->UI_Width));
    // The chosen background is behind the doll, not the camera's plain clear colour.
    const uint8_t* corner = &pic.rgba[0];
    EXPECT_FALSE(corner[0] == 24 && corner[1] == 20 && corner[2] == 34);
    if (const char* shots = std::getenv("PELLAVINE_SHOTS_DIR")) {
        fs::create_directories(shots);
        // Without overwrite_existing, copy_file throws when an earlier run has left a picture of
        // the same name in the folder.
        fs::copy_file(copy, std::string(shots) + "/gallery_PellavineSS2.jpg",
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(CollectionsTest, BackgroundConfigurationIsReadByVersionAndLength) {
    ASSERT_TRUE(ReachHome());
    // Read from the build itself, so the accepted case keeps matching when the version changes.
    const std::string v(ApplicationVersion());
    struct Case {
        const char* name;
        std::string json;
        size_t entries;
    } cases[] = {
        {"19 characters", "{\"data\":[{\"id\":4}]}", 0},
        {"foreign version", R"({"data":[{"version":"9.9.9","id":4,"isReplace":true}]})", 0},
        {"broken", "{\"data\":[{\"version\": oops oops oops}]}", 0},
        {"this version", R"({"data":[{"version":")" + v + R"(","id":3,"rate":0.3}]})", 1},
    };
    for (const Case& c : cases) {
        // Both values are cleared for each case; otherwise a flag or an entry left by the case
        // before could make this one pass.
        UI()->bgConfigData = {};
        UI()->isLoadBgConfigCompleted = false;
        if (std::string(c.name) == "19 characters") {
            // The name of the case promises an exact length, and this keeps an edit of the text
            // from silently turning it into a different case.
            ASSERT_EQ(c.json.size(), 19u);
        }
        UI()->BackgroundRemoteConfigHandle(c.json);
        // The flag means that the configuration was dealt with, not that it was accepted: refused
        // and unreadable texts set it too, so code that waits for it can go on with the built-in
        // backgrounds.
        EXPECT_TRUE(UI()->isLoadBgConfigCompleted) << c.name;
        EXPECT_EQ(UI()->bgConfigData.data.size(), c.entries) << c.name;
    }
    // A weight alone leaves pictures and texts as they are.
    const BackgroundConfigData* e = UI()->bgConfigData.Entry(3);
    // Reads what the last case of the table left behind, so the case with this version has to stay
    // at the end.
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->rate, 0.3f);
    EXPECT_EQ(UI()->bgConfigData.Replacement(3), nullptr);
}

TEST_F(CollectionsTest, AReplacementForFourIsLoadedAndListedInsteadOfTheBuiltIn) {
    // The configuration comes with the remote values, before the backgrounds are cached.
    const std::string config = R"({"data":[{"version":")" + std::string(ApplicationVersion()) +
                               R"(","id":4,"isReplace":true,"replaceData":{"name":"Tea",)"
                               R"("description":"Tea time","itemNames":["07_Dress_a"]}}]})";
    // Written before ReachHome because the values are read during start-up. The background
    // configuration is JSON held as a string inside the outer JSON, and dump() does the escaping
    // of its quotes.
    std::ofstream(plat::WritableDir() + "remote_config.json")
        << nlohmann::json{{"values", {{"hien_qc", true}, {"bg_remote_config", config}}}}.dump();
    ASSERT_TRUE(ReachHome());
    ASSERT_GT(StepUntil([&] { return UI()->isLoadBgConfigCompleted; }, 300), 0);
    // Start-up may already have logged something about backgrounds; clearing here ties the
    // warnings below to the preload and the selection screen.
    log.Clear();
    UI()->PreloadBackground();
    driver->Step(5);
    // The replacement is asked for (this build ships none, so its load fails and is logged);
    // the other nine built-in backgrounds are cached.
    EXPECT_GE(log.Count(eng::LogLevel::Warning, "ReplaceBg/4"), 1);
    Stage* stage = Stage::Instance();
    // A replacement that fails to load leaves the slot empty; the built-in picture 4 is not put in
    // its place.
    EXPECT_EQ(stage->dicBackground.count(4), 0u);
    for (int id : {1, 2, 3, 5, 10}) EXPECT_EQ(stage->dicBackground.count(id), 1u) << id;
    EXPECT_EQ(UI()->bgConfigData.Replacement(4)->replaceData.description, "Tea time");
    Open<BGSelectionScreen>(UIKind::BGSelectionScreen);
    EXPECT_GE(log.Count(eng::LogLevel::Warning, "ReplaceBg/Thumbnail/4"), 1);
}

TEST_F(CollectionsTest, ChoosingBackgrounds) {
    ASSERT_TRUE(ReachHome([](DataBaseManager& db) { db.SetUnlockedBackground(3); }));
    Home()->Owner()->SetActive(false);  // as the dress-up screen leaves it
    auto* screen = Open<BGSelectionScreen>(UIKind::BGSelectionScreen);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->items.size(), 11u);
    Stage* stage = Stage::Instance();
    // Entries 0 and 1 are free; the others are locked until an ad is watched (3 was).
    for (int id = 0; id <= 10; ++id)
        EXPECT_EQ(screen->Item(id)->IsLocked(), id >= 2 && id != 3) << id;
    EXPECT_EQ(screen->currentItem.Get(), screen->Item(0));

    screen->Item(1)->myBtn->Click();
    driver->Step(3);
    EXPECT_EQ(UI()->selectedThemeId, 1);
    EXPECT_FALSE(stage->characterDark->ActiveSelf());
    const std::string voice = screen->currentVoicce;
    // rfind with position 0 can match only at the very start, so this tests for the prefix
    // \"Voice\" and leaves the choice of line open.
    EXPECT_EQ(voice.rfind("Voice", 0), 0u);
    ASSERT_NE(stage->GetBG(), nullptr);
    const eng::Texture* one = stage->GetBG()->texture;
    // Compares texture pointers, not pixels: the stage has to show the cached background and not a
    // second copy of it.
    EXPECT_EQ(one, stage->dicBackground.at(1)->texture);

    // The current background tapped again: no change, no new voice.
    screen->currentVoicce = "untouched";
    // The marker written into the voice field would be replaced by a real name if the tap picked a
    // voice again.
    screen->Item(1)->myBtn->Click();
    EXPECT_EQ(screen->currentVoicce, "untouched");
    EXPECT_EQ(stage->GetBG()->texture, one);

    // A locked one asks for an ad; with ads off it stays locked and the notice says so.
    plat::PreferenceStore::Default().SetInt("hien_qc", 0);
    // Hidden first, so that finding it active afterwards shows it was this tap that raised it.
    UI()->noAdsNotice->SetActive(false);
    screen->Item(5)->myBtn->Click();
    EXPECT_TRUE(screen->Item(5)->IsLocked());
    EXPECT_EQ(UI()->selectedThemeId, 1);
    EXPECT_TRUE(UI()->noAdsNotice->ActiveSelf());
    UI()->HideNoAds();
    // Background 3 was unlocked in the seeded store, so it can be chosen without an ad even while
    // ads are off.
    screen->Item(3)->myBtn->Click();
    driver->Advance(1.0);
    EXPECT_EQ(UI()->selectedThemeId, 3);
    EXPECT_EQ(stage->GetBG()->texture, stage->dicBackground.at(3)->texture);
    SaveShot(*app, "bg_selection.png");

    // Background 0 is the home backdrop under the dark overlay.
    screen->Item(0)->myBtn->Click();
    EXPECT_TRUE(stage->characterDark->ActiveSelf());
    EXPECT_EQ(stage->GetBG()->texture, stage->homeBgSp->texture);
}

TEST_F(CollectionsTest, SavingFromTheSelectionBanksTheGiftPotAndOpensTheArchive) {
    ASSERT_TRUE(ReachHome());
    auto* screen = Open<BGSelectionScreen>(UIKind::BGSelectionScreen);
    ASSERT_NE(screen, nullptr);
    const int hearts = Db().GetUserHeart();
    UI()->dropHeartValue = 30;
    screen->saveBtn->Click();
    // The button goes dead in the same call, before the save has finished, so a second tap cannot
    // save the look twice.
    EXPECT_FALSE(screen->saveBtn->interactable);
    // The pot is paid out and emptied together, without a frame in between. Emptying it matters
    // because a later save would otherwise pay the same 30 hearts again.
    EXPECT_EQ(Db().GetUserHeart(), hearts + 30);
    EXPECT_EQ(UI()->dropHeartValue, 0);
    StepUntil([&] { return UI()->IsShowing(UIKind::ArchivesScreen); }, 60);
    EXPECT_TRUE(UI()->IsShowing(UIKind::ArchivesScreen));
    EXPECT_EQ(Db().GetCountCompletedProcess(), 1);
    EXPECT_EQ(UI()->LiveArchiveIds(), std::vector<int>{1});
}

TEST_F(CollectionsTest, ASharedLookComesBackWithItsOutfitAndBackground) {
    ASSERT_TRUE(ReachHome());
    const fs::path pictures = fs::path(dir.Path()) / "Pictures";
    plat::SetGalleryDir(pictures.string());
    UI()->selectedThemeId = 4;
    const std::string outfit = UI()->GetDataAllItem();
    bool answered = false;
    UI()->SaveToGallery([&](bool) { answered = true; });
    StepUntil([&] { return answered; }, 20);
    const fs::path look = pictures / "Pellavine" / "PellavineSS1_look.png";
    // The look file is written next to the JPEG and may appear after the gallery callback, so it
    // gets a few more frames.
    StepUntil([&] { return fs::exists(look); }, 10);
    ASSERT_TRUE(fs::exists(look));
    eng::Pixels alone;
    ASSERT_TRUE(eng::image::LoadFile(look.string(), alone));
    EXPECT_EQ(alone.rgba[3], 0);  // the doll alone, on nothing

    // Dropped on the window: a new entry with the same outfit and background.
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // SDL 2 hands over the name of a dropped file as memory that the receiver releases with
    // SDL_free, so it must come from SDL's allocator and not point into the string.
    drop.drop.file = SDL_strdup(look.string().c_str());
    app->GetEngine().GetService<eng::Input>().HandleSdlEvent(drop);
    // Checked without stepping a frame: the import is complete when the event handler returns.
    ASSERT_EQ(Db().GetAmountSavedArchives(), 1);
    EXPECT_EQ(Db().GetArchivesFullItem(1), outfit);
    EXPECT_EQ(Db().GetArchivesBackgroundId(1), 4);
    const std::vector<uint8_t> thumb = ReadAll(UI()->GetThumbnailPath(1));
    ASSERT_GE(thumb.size(), 2u);
    EXPECT_EQ(thumb[0], 0xFF);
    EXPECT_EQ(thumb[1], 0xD8);
    EXPECT_EQ(Notice(), "Look Added");
    if (const char* shots = std::getenv("PELLAVINE_SHOTS_DIR")) {
        fs::create_directories(shots);
        fs::copy_file(look, std::string(shots) + "/look_PellavineSS1_look.png",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(UI()->GetThumbnailPath(1), std::string(shots) + "/look_imported_thumb.jpg",
                      fs::copy_options::overwrite_existing);
    }

    // An item the catalog does not know falls back to its category's default, with a warning.
    std::vector<std::string> slots;
    // Splits at the commas and keeps empty slots. For \"a,b\" the first pass has a = 0, b = 1 and
    // takes \"a\"; then a = 2, find fails and min turns npos into 3, taking \"b\"; a = 4 lies past
    // the size and ends the loop.
    for (size_t a = 0, b; a <= outfit.size(); a = b + 1) {
        b = std::min(outfit.find(',', a), outfit.size());
        slots.push_back(outfit.substr(a, b - a));
    }
    // Index 6 is the dress slot, and the category in front of the slash stays valid, so only the
    // item name is unknown.
    slots[6] = "07_Dress/NotOurs99";
    std::string strange;
    for (size_t i = 0; i < slots.size(); ++i) strange += (i ? "," : "") + slots[i];
    const std::vector<uint8_t> png = LookFile::Encode(alone, {strange, 2});
    const fs::path other = fs::path(dir.Path()) / "other.png";
    {
        std::ofstream(other, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    log.Clear();
    // Import returns the id of the new entry, here 2 after the dropped look became 1. The reason
    // argument may be null when the caller does not want the text.
    EXPECT_EQ(LookFile::Import(other.string(), nullptr), 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "NotOurs99"), 1);
    const std::string stored = Db().GetArchivesFullItem(2);
    EXPECT_EQ(stored.find("NotOurs99"), std::string::npos);
    EXPECT_EQ(Db().GetArchivesBackgroundId(2), 2);
}

TEST_F(CollectionsTest, FilesThatAreNotLooksAreRefusedAndChangeNothing) {
    ASSERT_TRUE(ReachHome());
    const fs::path folder(dir.Path());
    eng::Pixels p;
    p.width = p.height = 4;
    p.rgba.assign(64, 255);
    ASSERT_TRUE(eng::image::SavePNG(p, (folder / "plain.png").string()));
    // JPEG data under a .png name: the refusal has to come from the content, since the extension
    // looks right.
    ASSERT_TRUE(eng::image::SaveJPG(p, (folder / "photo.png").string(), 75));
    { std::ofstream(folder / "text.png") << "hello"; }
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"plain.png", "without a Pellavine look"},
                 {"photo.png", "not a PNG"},
                 {"text.png", "not a PNG"},
                 {"missing.png", "no such file"}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(LookFile::Import((folder / c.file).string(), &why), -1) << c.file;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    }
    // Checked once after the four refusals: an import that fails must not use up an entry number.
    EXPECT_EQ(Db().GetAmountSavedArchives(), 0);
    // A look with a picture larger than we accept is refused before it is decoded.
    eng::Pixels wide;
    wide.width = 4097;
    wide.height = 1;
    wide.rgba.assign(4097 * 4, 0);
    Look look;
    std::string why;
    // The outfit comes from the doll and the background id is an ordinary one, so the width is the
    // only thing wrong. The picture is a single row of 4097 * 4 = 16388 bytes, which a limit on
    // the file size or the area alone would let through.
    EXPECT_FALSE(
        LookFile::ReadLook(LookFile::Encode(wide, {UI()->GetDataAllItem(), 1}), look, &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace hometest
