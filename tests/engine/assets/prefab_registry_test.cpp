/*
 * Checks how registered builder functions are turned into object trees, and how the handles to
 * those trees are given back. A test instantiates a reference under a shared layer, looks at the
 * handle, releases it, and then steps frames, because objects and assets go away during later
 * ticks and not inside the release call. The builders load sprites as they run, which lets the
 * tests follow whether a release also frees those assets. Failed builds and trees destroyed from
 * outside are covered as well.
 */
#include "engine/assets/prefab_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/test_data_dir.h"
#include "engine/core/engine.h"

namespace {

using eng::AssetKind;
using eng::SceneObject;

// Member order matters: the engine takes the clock's address and the two references come from the
// engine, so they are declared in that order. Destruction runs backwards, so the engine is gone
// before its clock and the data folder.
class PrefabTest : public ::testing::Test {
  protected:
    PrefabTest()
        : engine(&clock),
          assets(engine.GetService<eng::AssetStore>()),
          prefabs(engine.GetService<eng::PrefabRegistry>()) {
        assets.SetDataRoot(dir.Path());
        dir.WritePicture("Icons/star.png", 4, 4, 255, 255, 0);
        dir.WritePicture("Icons/shared.png", 4, 4, 0, 255, 255);
        layer = engine.CreateObject("ScreenLayer");
        // The builder captures the fixture and notes the sprite it loaded, so a test can tell that
        // it ran. Its loads happen inside the Instantiate call, and that is how the registry can
        // tie them to the instance.
        auto home = [this](SceneObject& parent) {
            auto* root = parent.CreateChild("HomeScreen");
            root->CreateChild("BattleBtn");
            builtIcon = assets.LoadSprite("Icons/star");
            assets.LoadSprite("Icons/shared");
            return root;
        };
        // One builder is registered under two names that differ just in asset ownership, so any
        // difference in what stays cached comes from that flag.
        prefabs.Register("Screens/Home", home, /*ownsAssets=*/true);
        prefabs.Register("Screens/Keeps", home);
    }
    // The clock moves first so that the tick sees a new time.
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    pvtest::TestDataDir dir;
    eng::ManualClock clock;
    eng::Engine engine;
    eng::AssetStore& assets;
    eng::PrefabRegistry& prefabs;
    SceneObject* layer = nullptr;
    const eng::Sprite* builtIcon = nullptr;
};

TEST_F(PrefabTest, BuildsTheTreeUnderTheParentInTheSameCall) {
    // No frame is stepped between this call and the checks, which proves that the tree is built
    // before Instantiate returns.
    eng::PrefabHandle h = prefabs.Instantiate("Screens/Home", layer);
    ASSERT_TRUE(prefabs.Succeeded(h));
    SceneObject* inst = prefabs.Instance(h);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->Parent(), layer);
    EXPECT_NE(engine.Find("ScreenLayer/HomeScreen/BattleBtn"), nullptr);
    EXPECT_NE(builtIcon, nullptr);
    EXPECT_EQ(prefabs.Reference(h), "Screens/Home");

    // A second call makes a new tree and does not hand back the first one. Siblings with the same
    // name are allowed, so the layer ends up with two.
    eng::PrefabHandle second = prefabs.Instantiate("Screens/Home", layer);
    EXPECT_NE(prefabs.Instance(second), inst);
    EXPECT_EQ(prefabs.InstanceCount("Screens/Home"), 2u);
    EXPECT_EQ(layer->ChildCount(), 2u);
}

TEST_F(PrefabTest, ReleaseDestroysTheInstanceAndFreesAssetsNothingElseHolds) {
    // This load happens outside any builder, so it is a hold of its own on the picture. It
    // outlives the release below, while Icons/star, loaded by the builder alone, does not.
    assets.LoadSprite("Icons/shared");  // held by the game directly too
    eng::PrefabHandle h = prefabs.Instantiate("Screens/Home", layer);
    // The Ref does not keep the object alive: it turns false once the object is destroyed, where a
    // plain pointer would dangle.
    eng::Ref<SceneObject> inst = prefabs.Instance(h);
    ASSERT_TRUE(inst);

    EXPECT_TRUE(prefabs.Release(h));
    EXPECT_FALSE(prefabs.IsValid(h));
    EXPECT_FALSE(prefabs.Release(h));  // a second release is a no-op
    // The instance goes at the end of the frame; its picture stays drawable until then.
    EXPECT_TRUE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
    Frame();
    EXPECT_FALSE(inst);
    EXPECT_EQ(layer->ChildCount(), 0u);
    // The first frame removes the object, and by the end of this second one the unused picture has
    // been unloaded too.
    Frame();
    EXPECT_FALSE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
    EXPECT_TRUE(assets.IsLoaded("Icons/shared", AssetKind::Sprite));
}

TEST_F(PrefabTest, WithoutOwningItsAssetsAReleaseLeavesThemCached) {
    eng::PrefabHandle h = prefabs.Instantiate("Screens/Keeps", layer);
    ASSERT_TRUE(prefabs.Succeeded(h));
    prefabs.Release(h);
    Frame();
    Frame();
    EXPECT_EQ(layer->ChildCount(), 0u);
    EXPECT_TRUE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
}

TEST_F(PrefabTest, AnAssetSharedByTwoInstancesLivesUntilTheLastIsReleased) {
    eng::PrefabHandle a = prefabs.Instantiate("Screens/Home", layer);
    eng::PrefabHandle b = prefabs.Instantiate("Screens/Home", layer);
    prefabs.Release(a);
    // Two frames are enough for an unload, as the end of this test shows, so a picture still
    // loaded after them is really being held by the second instance.
    Frame();
    Frame();
    EXPECT_TRUE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
    prefabs.Release(b);
    Frame();
    Frame();
    EXPECT_FALSE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
}

TEST_F(PrefabTest, FailedBuildsGiveAFailedHandleAndLeaveNothingBehind) {
    SceneObject* elsewhere = engine.CreateObject("Elsewhere");
    prefabs.Register(
        "Broken/Throws",
        [this](SceneObject& parent) -> SceneObject* {
            // A child is made and a sprite loaded before the throw, so the registry has both an
            // object and an asset to clean up.
            parent.CreateChild("HalfBuilt");
            assets.LoadSprite("Icons/star");
            throw std::runtime_error("authoring mistake");
        },
        /*ownsAssets=*/true);
    prefabs.Register("Broken/Nothing", [](SceneObject&) -> SceneObject* { return nullptr; });
    // This child is real but hangs under another object, so a non-null result alone does not count
    // as success.
    prefabs.Register("Broken/WrongParent",
                     [elsewhere](SceneObject&) { return elsewhere->CreateChild("Stray"); });
    struct Case {
        const char* ref;
        const char* error;
    };
    for (const Case& c :
         {Case{"Screens/Nope", "no such asset reference"},
          Case{"Broken/Throws", "authoring mistake"}, Case{"Broken/Nothing", "made nothing"},
          Case{"Broken/WrongParent", "not a child of the parent"}}) {
        SCOPED_TRACE(c.ref);
        // A fresh catcher for each case keeps a line logged by an earlier one from satisfying the
        // check.
        pvtest::LogCatcher log;
        eng::PrefabHandle h = prefabs.Instantiate(c.ref, layer);
        EXPECT_TRUE(prefabs.Failed(h));
        EXPECT_FALSE(prefabs.IsValid(h));
        EXPECT_NE(prefabs.Error(h).find(c.error), std::string::npos) << prefabs.Error(h);
        EXPECT_TRUE(log.Has(c.ref, c.error));
        // A failed handle is invalid yet still has to be given back, and its first release returns
        // true.
        EXPECT_TRUE(prefabs.Release(h));
    }
    Frame();
    Frame();
    EXPECT_EQ(layer->ChildCount(), 0u);  // the half-built child is gone
    EXPECT_FALSE(assets.IsLoaded("Icons/star", AssetKind::Sprite));
}

TEST_F(PrefabTest, AnInstanceDestroyedElsewhereReadsInvalidAndStillReleases) {
    eng::PrefabHandle h = prefabs.Instantiate("Screens/Home", layer);
    // Destroying the parent takes the instance with it. The handle reads invalid at once, before
    // the frame runs, but its entry remains until Release, which brings the handle count to zero.
    layer->Destroy();
    EXPECT_FALSE(prefabs.IsValid(h));
    Frame();
    EXPECT_EQ(prefabs.Instance(h), nullptr);
    EXPECT_TRUE(prefabs.Release(h));
    EXPECT_EQ(prefabs.HandleCount(), 0u);
}

}  // namespace
