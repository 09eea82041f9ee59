// Stage pictures and outfits: the avatar cache, pictures from the data folder (paths from outside
// must stay inside it), worn items and the home outfit.
#include <set>

#include "engine/assets/asset_store.h"
#include "engine/ui/image.h"
#include "game/doll/item_data.h"
#include "game/stage/stage_fixture.h"

using namespace pellavine;

namespace stagetest {
namespace {

using PicturesTest = StageTest;

// The object starts inactive, so a test can see that a finished load switches it on.
eng::Image* NewImage(eng::Engine& e, const char* name) {
    eng::SceneObject* o = e.CreateObject(name);
    o->SetActive(false);
    return o->AddComponent<eng::Image>();
}

TEST_F(PicturesTest, AvatarFromTheCacheCompletesInTheSameCall) {
    stage->PreloadAvatar();
    ASSERT_EQ(stage->dicAvatars.size(), 8u);
    eng::Image* img = NewImage(app->GetEngine(), "Avatar");
    int done = 0;
    stage->LoadCharacterAvatarVer2(img, 3, [&] { ++done; });
    // No frame has run since the call, so the callback must have come from inside it.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(img->Owner()->ActiveSelf());
    ASSERT_NE(img->GetSprite(), nullptr);
    EXPECT_EQ(img->GetSprite()->texture, stage->dicAvatars[3]->texture);
}

TEST_F(PicturesTest, AvatarNotCachedLoadsOnALaterFrameAndIsKept) {
    ASSERT_TRUE(stage->dicAvatars.empty());
    eng::Image* img = NewImage(app->GetEngine(), "Avatar");
    int done = 0;
    stage->LoadCharacterAvatarVer2(img, 5, [&] { ++done; });
    EXPECT_EQ(done, 0);
    // A few frames give the load time to finish; the count of 0 just above shows that it did not
    // finish inside the call.
    Frames(3);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(stage->dicAvatars.count(5), 1u);
    ASSERT_NE(img->GetSprite(), nullptr);
    EXPECT_EQ(img->GetSprite()->texture, stage->dicAvatars[5]->texture);

    // A missing avatar: nothing is set, nothing is called.
    eng::Image* other = NewImage(app->GetEngine(), "Other");
    stage->LoadCharacterAvatarVer2(other, 42, [&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(other->GetSprite(), nullptr);
    EXPECT_EQ(stage->dicAvatars.count(42), 0u);

    // No image: nothing at all.
    stage->LoadCharacterAvatarVer2(nullptr, 5, [&] { ++done; });
    // Avatar 5 is in the cache by now, so a wrong callback could come at once as well as later;
    // the check after these frames covers both.
    Frames(2);
    EXPECT_EQ(done, 1);

    // The image goes before the load ends: no call.
    eng::Image* gone = NewImage(app->GetEngine(), "Gone");
    // Avatar 6 has not been asked for in this test, so it is not cached and the load is still
    // pending when the image is destroyed.
    stage->LoadCharacterAvatarVer2(gone, 6, [&] { ++done; });
    gone->Owner()->Destroy();
    Frames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(PicturesTest, DataFolderPictureLoadsAndUnsafePathsAreRefused) {
    eng::Image* img = NewImage(app->GetEngine(), "Tab");
    int done = 0;
    stage->LoadImageStreamingAssets(img, "TabIcons/02_Hair.png", [&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 1);
    ASSERT_NE(img->GetSprite(), nullptr);
    const eng::Sprite* before = img->GetSprite();
    const std::string root = app->GetEngine().GetService<eng::AssetStore>().DataRoot();
    EXPECT_NE(
        stage->GetFileLocationStreamingAssets("TabIcons/02_Hair.png").find("TabIcons/02_Hair.png"),
        std::string::npos);
    // rfind with position 0 can match only at the start, so a result of 0 means that the path
    // begins with the data root.
    EXPECT_EQ(stage->GetFileLocationStreamingAssets("TabIcons/02_Hair.png").rfind(root, 0), 0u);

    // The paths climb with \"..\" at the start, in the middle, at the end and alone, or with
    // backslashes, or they start from the file system root, a home folder or a drive letter.
    const char* unsafe[] = {"../secret.png",
                            "TabIcons/../../etc/passwd",
                            "/etc/passwd",
                            "..",
                            "a/..",
                            "TabIcons\\..\\x.png",
                            "",
                            "~/x.png",
                            "C:/x.png"};
    for (const char* path : unsafe) {
        // A new recorder for each path makes sure that the refusal was logged for this path and is
        // not left over from an earlier one.
        Warnings w;
        stage->LoadImageStreamingAssets(img, path, [&] { ++done; });
        Frames(2);
        // The count stays at the 1 left by the good load above, and the image keeps the picture
        // from that load.
        EXPECT_EQ(done, 1) << path;
        EXPECT_EQ(img->GetSprite()->texture, before->texture) << path;
        EXPECT_TRUE(w.Has("refused")) << path;
        EXPECT_EQ(stage->GetFileLocationStreamingAssets(path), "") << path;
    }
    // Names that only look odd are fine.
    EXPECT_TRUE(Stage::IsSafeDataPath("Themes/..hidden/1.png"));
    // Only a whole path part equal to \"..\" climbs. A search for two dots anywhere in the text
    // would refuse this name too.
    EXPECT_TRUE(Stage::IsSafeDataPath("a..b.png"));

    // A missing file: unchanged, uncalled.
    stage->LoadImageStreamingAssets(img, "TabIcons/NoSuchTab.png", [&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(img->GetSprite()->texture, before->texture);
}

TEST_F(PicturesTest, WornItemsAndTheHomeOutfit) {
    Frames(1);  // the doll starts in the default outfit
    const std::vector<ItemData*> hair = stage->GetItemUse("03_HairColor");
    EXPECT_EQ(hair.size(), 2u);
    for (ItemData* i : hair) {
        ASSERT_NE(i, nullptr);
        EXPECT_FALSE(i->itemName.empty());
    }
    EXPECT_TRUE(stage->GetItemUse("07_Dress").empty());  // "default": nothing worn
    EXPECT_TRUE(stage->GetItemUse("NotACategory").empty());

    // Nothing saved: one of the ready-made lines.
    stage->defaultItems =
        "\n" +
        std::string(
            "01_Pose/01,02_Hair/BobCut01,default,04_Eyebrows/SoftBrow01,05_Eyes/RoundEyes01,"
            "06_Mouth/Smile01,default,08_Shirt/Tee01,default,default,11_Pants/Shorts01,default,"
            "default,default,default,default,default,18_SkinColor/Skin01,19_HairUpColor/00_L,"
            "20_HairDownColor/00_R\r\n\n");
    // The text has a newline in front and a blank line at the end, yet only the outfit counts as a
    // line.
    ASSERT_EQ(stage->DefaultItemLines().size(), 1u);
    // With a single line to draw from, the result is certain whatever the random generator gives.
    stage->ShuffleItemAtHome();
    EXPECT_EQ(stage->GetDataAllItem(), stage->DefaultItemLines()[0]);

    // Saved: the saved outfit comes back.
    stage->ResetItem();
    stage->SaveDataMain();
    const std::string saved = stage->GetDataAllItem();
    stage->QuickSetItem(stage->DefaultItemLines()[0]);
    // The outfit must really differ from the saved one here, or the last check would pass even if
    // nothing were restored.
    ASSERT_NE(stage->GetDataAllItem(), saved);
    stage->ShuffleItemAtHome();
    EXPECT_EQ(stage->GetDataAllItem(), saved);
}

TEST_F(PicturesTest, ShippedReadyMadeOutfitsAreAllDrawn) {
    ASSERT_FALSE(stage->defaultItems.empty());
    const auto lines = stage->DefaultItemLines();
    ASSERT_GE(lines.size(), 2u);
    // A fixed seed makes the draws the same on each run, so the test cannot fail now and then by
    // chance.
    stage->StageRandom().seed(1);
    std::set<std::string> seen;
    // There are 40 draws for each line. If the lines are drawn evenly, two lines give 80 draws,
    // and the chance of missing one of them is tiny.
    for (int i = 0; i < 40 * static_cast<int>(lines.size()); ++i) {
        stage->ShuffleItemAtHome();
        seen.insert(stage->GetDataAllItem());
    }
    // Equal counts also need each line to give an outfit text of its own: two lines with the same
    // result would leave the set one short.
    EXPECT_EQ(seen.size(), lines.size());
}

}  // namespace
}  // namespace stagetest
