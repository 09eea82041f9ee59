/*
 * Compares three kinds of single-instance component by what they do when asked for an instance.
 * One only finds what the scene holds, one finds or creates and then closes once its object is
 * destroyed, and one creates its object on demand and again after a destroy. Small probe types
 * stand for each kind. The tests create, hide, reset and destroy their objects, step a frame where
 * a destroy has to take effect, and check both the pointer and the objects in the scene.
 */
#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include "../../engine/frame_fixture.h"
#include "engine/core/scene_object.h"

using namespace pellavine;

namespace app_probes {

struct ScreenManager : QSingleton<ScreenManager> {
    int awakes = 0;
    // The base step is called first; the count after it shows that a second manager still gets
    // through its own Awake.
    void Awake() override {
        QSingleton::Awake();
        ++awakes;
    }
};

// The probes live in a named namespace because the objects made for them are named after their
// types, and the tests compare those names.
struct AdService : QF_Singleton<AdService> {};

struct LazyHelper : Singleton<LazyHelper> {};

}  // namespace app_probes

namespace {

using app_probes::AdService;
using app_probes::LazyHelper;
using app_probes::ScreenManager;

// Looks at direct children of the root only, not deeper in the tree.
int CountNamed(eng::Engine& e, const std::string& name) {
    int n = 0;
    for (auto& ch : e.Root().Children()) n += ch->Name() == name ? 1 : 0;
    return n;
}

class SingletonTest : public coretest::FrameTest {};

TEST_F(SingletonTest, FirstCreatedManagerWinsAndTheSecondIsLeftAlive) {
    auto* first = engine.CreateObject("UI")->AddComponent<ScreenManager>();
    auto* second = engine.CreateObject("UI2")->AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), first);
    Frame();
    EXPECT_EQ(ScreenManager::Instance(), first);
    // Losing the slot does not disable or destroy the second manager; removing it is left to the
    // caller.
    EXPECT_TRUE(second->IsActiveAndEnabled());
    EXPECT_EQ(second->awakes, 1);  // the derived creation step still ran
}

TEST_F(SingletonTest, QSingletonFindsButNeverCreates) {
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    EXPECT_EQ(engine.Root().ChildCount(), 0u);
    // One sitting on a hidden object (never woken) is still found in the scene.
    eng::SceneObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    auto* m = hidden->AddComponent<ScreenManager>();
    EXPECT_EQ(m->awakes, 0);
    EXPECT_EQ(ScreenManager::Instance(), m);
}

TEST_F(SingletonTest, DestroyedManagerIsReplacedByTheNextOneCreated) {
    auto* first = engine.CreateObject("UI")->AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), first);
    first->Owner()->Destroy();
    // Destroy takes effect with the frame, so the slot is checked after one has run.
    Frame();
    EXPECT_EQ(ScreenManager::Instance(), nullptr);  // never a dangling pointer
    auto* next = engine.CreateObject("UI")->AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), next);
}

TEST_F(SingletonTest, QFSingletonCreatesExactlyOneObjectNamedAfterTheBareType) {
    EXPECT_FALSE(AdService::Exists());
    AdService* a = AdService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner()->Name(), "AdService");
    EXPECT_EQ(AdService::Instance(), a);
    EXPECT_TRUE(AdService::Exists());
    Frame();
    EXPECT_EQ(AdService::Instance(), a);
    EXPECT_EQ(CountNamed(engine, "AdService"), 1);
    EXPECT_EQ(engine.FindObjectsOfType<AdService>(true).size(), 1u);
}

TEST_F(SingletonTest, QFSingletonUsesOneAlreadyInTheScene) {
    auto* placed = engine.CreateObject("Services")->AddComponent<AdService>();
    EXPECT_EQ(AdService::Instance(), placed);
    // Finding the placed component must come before creating one, or a second object with the
    // type's name would appear here.
    EXPECT_EQ(CountNamed(engine, "AdService"), 0);
}

TEST_F(SingletonTest, QFSingletonResetEmptiesTheSlotWithoutClosingIt) {
    AdService* a = AdService::Instance();
    AdService::Reset();
    EXPECT_FALSE(AdService::Exists());
    // Reset forgets the pointer but leaves the object in the scene, so the next request searches
    // and returns the same component.
    EXPECT_EQ(AdService::Instance(), a);  // found again, not made again
    EXPECT_EQ(CountNamed(engine, "AdService"), 1);
}

TEST_F(SingletonTest, QFSingletonClosesForTheRestOfTheRunOnceDestroyed) {
    AdService* a = AdService::Instance();
    a->Owner()->Destroy();
    Frame();
    EXPECT_EQ(AdService::Instance(), nullptr);
    // Asked twice, because a request that finds the slot closed must not open it for the next one.
    EXPECT_EQ(AdService::Instance(), nullptr);
    EXPECT_FALSE(AdService::Exists());
    EXPECT_EQ(engine.Root().ChildCount(), 0u);  // nothing made during shutdown
}

TEST(SingletonRuns, QFSingletonOpensAgainInTheNextRun) {
    {
        // The inner scope ends the first engine before the second is built. The closed state must
        // end with that run, or the type would stay unusable for the rest of the process.
        eng::ManualClock clock;
        eng::Engine run(&clock);
        AdService::Instance()->Owner()->Destroy();
        clock.Advance(0.1);
        run.Tick();
        EXPECT_EQ(AdService::Instance(), nullptr);
    }
    eng::ManualClock clock;
    eng::Engine next(&clock);
    EXPECT_NE(AdService::Instance(), nullptr);
}

TEST_F(SingletonTest, LazySingletonMakesItsOwnObjectWithTheFullTypeName) {
    LazyHelper* h = LazyHelper::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Owner()->Name(), "_SingleBehaviour_<app_probes.LazyHelper>");
    EXPECT_EQ(LazyHelper::Instance(), h);
    eng::Ref<LazyHelper> old = h;
    h->Owner()->Destroy();
    Frame();
    EXPECT_FALSE(old);
    LazyHelper* again = LazyHelper::Instance();  // no quit flag: it is made anew
    ASSERT_NE(again, nullptr);
    // Compared through references because a new object may be given the memory of the destroyed
    // one, which would make plain addresses look equal.
    EXPECT_FALSE(eng::Ref<LazyHelper>(again) == old);
    EXPECT_EQ(again->Owner()->Name(), "_SingleBehaviour_<app_probes.LazyHelper>");
}

TEST(TypeName, BareDropsNamespacesAndFullUsesDots) {
    EXPECT_EQ(pellavine::TypeNameOf(typeid(app_probes::AdService), true), "AdService");
    EXPECT_EQ(pellavine::TypeNameOf(typeid(app_probes::AdService), false), "app_probes.AdService");
    // A type without a namespace comes through unchanged.
    EXPECT_EQ(pellavine::TypeNameOf(typeid(int), true), "int");
}

}  // namespace
