/*
 * Tests when components wake, start, update and end, and how that follows the tree of objects they
 * sit in. Counter does most of the watching: it counts its hook calls and, when given a shared
 * list, also records them with the owner's name, so that the order across objects can be compared.
 * Tests call engine functions and look at the counts straight away, then run frames to see what
 * was put off. Lookup, cloning, sibling order, reparenting and throwing hooks are covered too.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../frame_fixture.h"
#include "engine/core/scene_object.h"

namespace {

// Counts its hook calls.
struct Counter : eng::Component {
    std::map<std::string, int> n;
    // Optional and not owned; while it is null, only the counts are kept.
    std::vector<std::string>* order = nullptr;
    int value = 0;  // copied by Clone
    void Hit(const char* what) {
        ++n[what];
        if (order) order->push_back(Owner()->Name() + "." + what);
    }
    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void Update() override { Hit("Update"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
    // Asking for a hook that never ran adds a 0 entry, so tests can compare with 0 without looking
    // it up first.
    int operator[](const char* what) { return n[what]; }
    PV_CLONEABLE(Counter)
};

struct Plain : eng::Component {};  // not cloneable

// The log outlives the engine: components still write to it while the engine tears down.
struct OrderLog {
    std::vector<std::string> order;
};
class LifecycleTest : public OrderLog, public coretest::FrameTest {};

TEST_F(LifecycleTest, AwakeBeforeTheFirstFrameAndStartOnceAtItsBeginning) {
    auto* c = engine.CreateObject("A")->AddComponent<Counter>();
    EXPECT_EQ((*c)["Awake"], 1);
    EXPECT_EQ((*c)["OnEnable"], 1);
    EXPECT_EQ((*c)["Start"], 0);
    Frame();
    EXPECT_EQ((*c)["Start"], 1);
    EXPECT_EQ((*c)["Update"], 1);
    c->SetEnabled(false);
    c->SetEnabled(true);
    Frames(2);
    EXPECT_EQ((*c)["Start"], 1);
    EXPECT_EQ((*c)["Awake"], 1);
    EXPECT_EQ((*c)["OnEnable"], 2);
    EXPECT_EQ((*c)["OnDisable"], 1);
    // One update from the first frame and two from the last two. Switching off and on again
    // between frames costs no update and does not bring Start back.
    EXPECT_EQ((*c)["Update"], 3);
}

TEST_F(LifecycleTest, ObjectMadeInactiveWakesOnlyWhenFirstShown) {
    eng::SceneObject* o = engine.CreateObject("A");
    o->SetActive(false);
    auto* c = o->AddComponent<Counter>();
    Frames(2);
    EXPECT_EQ((*c)["Awake"], 0);
    EXPECT_EQ((*c)["Update"], 0);
    o->SetActive(true);
    EXPECT_EQ((*c)["Awake"], 1);
    // Showing the object wakes its component at once, but Start still waits for the next frame.
    EXPECT_EQ((*c)["Start"], 0);
    Frame();
    EXPECT_EQ((*c)["Start"], 1);
    EXPECT_EQ((*c)["Update"], 1);
}

TEST_F(LifecycleTest, EnableAndDisableFollowTheHierarchy) {
    eng::SceneObject* parent = engine.CreateObject("P");
    eng::SceneObject* child = parent->CreateChild("C");
    eng::SceneObject* hidden = parent->CreateChild("H");
    hidden->SetActive(false);
    auto* pc = parent->AddComponent<Counter>();
    auto* cc = child->AddComponent<Counter>();
    auto* hc = hidden->AddComponent<Counter>();
    auto* off = child->AddComponent<Counter>();
    off->SetEnabled(false);
    // The list is attached only after the components were added, so their first Awake and OnEnable
    // calls are not in it.
    for (auto* c : {pc, cc, hc, off}) c->order = &order;
    Frame();
    order.clear();

    parent->SetActive(false);
    // The parent comes before its child. The hidden child and the component that was switched off
    // are missing because they were not active to begin with.
    EXPECT_EQ(order, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frame();
    // The one update is from the frame before the parent was hidden; the frame just run added
    // none.
    EXPECT_EQ((*cc)["Update"], 1);
    order.clear();

    parent->SetActive(true);
    EXPECT_EQ(order, (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
    EXPECT_EQ((*hc)["Awake"], 0);      // its own flag still keeps it off
    EXPECT_EQ((*off)["OnEnable"], 1);  // only when it was added, before it was switched off
    EXPECT_EQ((*off)["Awake"], 1);
    hidden->SetActive(true);
    EXPECT_EQ((*hc)["Awake"], 1);
    EXPECT_EQ((*hc)["OnEnable"], 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesRefs) {
    eng::SceneObject* o = engine.CreateObject("A");
    eng::SceneObject* child = o->CreateChild("B");
    auto* c = o->AddComponent<Counter>();
    auto* cc = child->AddComponent<Counter>();
    eng::Ref<eng::SceneObject> ref = o;
    eng::Ref<Counter> childRef = cc;
    Frame();
    o->Destroy();
    o->Destroy();  // twice is once
    // Destroy only marks the object. References stay good until the end of the frame, while the
    // lookups below skip it at once, along with the child's component.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o->IsDestroyRequested());
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ((*c)["OnDestroy"], 0);
    Frame();
    // The plain pointers o, c and cc dangle from here on, so only the references may still be
    // asked.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(engine.Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyOncePerComponent) {
    eng::SceneObject* o = engine.CreateObject("A");
    auto* c = o->AddComponent<Counter>();
    auto* cc = o->CreateChild("B")->AddComponent<Counter>();
    c->order = cc->order = &order;
    Frame();
    order.clear();
    o->Destroy();
    Frame();
    // The request came before the frame, so both components still get that frame's Update.
    // OnDisable then runs on the whole subtree before the first OnDestroy.
    EXPECT_EQ(order, (std::vector<std::string>{"A.Update", "B.Update", "A.OnDisable", "B.OnDisable",
                                               "A.OnDestroy", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    eng::SceneObject* o = engine.CreateObject("A");
    auto* c = o->AddComponent<Counter>();
    o->AddComponent<Plain>();
    eng::Ref<Counter> ref = c;
    Frame();
    c->Destroy();
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Counter>(), nullptr);
    EXPECT_NE(o->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(engine.Find("A"), o);
}

TEST_F(LifecycleTest, FindByTypeNameAndPathSkipsWhatIsGoing) {
    eng::SceneObject* home = engine.CreateObject("HomeScreen");
    eng::SceneObject* btn = home->CreateChild("BattleBtn");
    eng::SceneObject* icon = btn->CreateChild("Icon");
    auto* counter = icon->AddComponent<Counter>();
    eng::SceneObject* spare = engine.CreateObject("Spare");
    auto* spareCounter = spare->AddComponent<Counter>();
    EXPECT_EQ(engine.Find("HomeScreen/BattleBtn/Icon"), icon);
    EXPECT_EQ(home->Find("BattleBtn/Icon"), icon);
    EXPECT_EQ(engine.Find("HomeScreen/Nope"), nullptr);
    EXPECT_EQ(home->FindDeep("Icon"), icon);
    EXPECT_EQ(icon->Path(), "HomeScreen/BattleBtn/Icon");
    // Two objects hold a Counter, and the one under the screen that was created first is found.
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), counter);
    EXPECT_EQ(engine.FindObjectsOfType<Counter>().size(), 2u);

    home->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), spareCounter);  // live objects only
    // Passing true includes inactive objects, so the hidden screen's component comes first again.
    EXPECT_EQ(engine.FindObjectOfType<Counter>(true), counter);
    home->SetActive(true);

    btn->Destroy();
    // Only the button was destroyed, but whatever lies below it disappears from the lookups with
    // it, even with inactive objects included.
    EXPECT_EQ(engine.Find("HomeScreen/BattleBtn/Icon"), nullptr);
    EXPECT_EQ(home->FindDeep("Icon"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(true), spareCounter);
    spare->Destroy();
    EXPECT_EQ(engine.FindObjectOfType<Counter>(true), nullptr);
}

TEST_F(LifecycleTest, CloneCopiesTheSubtreeAndWakesTheCopyOnItsOwn) {
    eng::SceneObject* o = engine.CreateObject("Cell");
    o->transform.anchoredPosition = {10, 20};
    o->layer = "Character";
    auto* c = o->AddComponent<Counter>();
    c->value = 7;
    o->AddComponent<Plain>();
    eng::SceneObject* label = o->CreateChild("Label");
    label->SetActive(false);
    label->AddComponent<Counter>()->value = 3;
    Frame();

    // The copy belongs to the test and is not in the tree yet, so its components have not been
    // woken.
    auto copy = o->Clone();
    EXPECT_EQ(copy->Name(), "Cell");
    EXPECT_EQ(copy->transform.anchoredPosition, eng::Vec2(10, 20));
    EXPECT_EQ(copy->layer, "Character");
    auto* cc = copy->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, c);
    EXPECT_NE(cc->Id(), c->Id());
    EXPECT_EQ(cc->value, 7);
    // A component type that is not cloneable is left out of the copy and does not make the cloning
    // fail.
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_FALSE(copy->Child(0)->ActiveSelf());
    EXPECT_EQ(copy->Child(0)->GetComponent<Counter>()->value, 3);

    // Starts the copy's counts from nothing, so the ones checked below come only from its own
    // waking.
    cc->n.clear();
    // Ownership moves into the tree here, and joining it is what wakes the copy. From now on,
    // placed is the pointer to use, as copy is empty.
    eng::SceneObject* placed = engine.Root().AddChild(std::move(copy));
    EXPECT_EQ((*cc)["Awake"], 1);
    EXPECT_EQ((*cc)["OnEnable"], 1);
    Frame();
    EXPECT_EQ((*cc)["Start"], 1);
    EXPECT_EQ((*c)["Start"], 1);
    EXPECT_EQ(placed->Parent(), &engine.Root());
}

TEST_F(LifecycleTest, SiblingOrderMovesToFrontAndBack) {
    eng::SceneObject* p = engine.CreateObject("P");
    eng::SceneObject* a = p->CreateChild("A");
    eng::SceneObject* b = p->CreateChild("B");
    eng::SceneObject* c = p->CreateChild("C");
    // The order goes from A, B, C to B, C, A, and then to C, B, A once C moves to the front.
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(p->Child(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(a->SiblingIndex(), 2);
    // An index past the end is cut down to the last place, which gives C, A, B.
    b->SetSiblingIndex(99);
    EXPECT_EQ(p->Child(2), b);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    coretest::LogCatcher log;
    eng::SceneObject* shown = engine.CreateObject("Shown");
    eng::SceneObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    auto* c = shown->CreateChild("X")->AddComponent<Counter>();
    // Moving under a hidden parent disables the component during the call, with no frame needed.
    c->Owner()->SetParent(hidden);
    EXPECT_EQ((*c)["OnDisable"], 1);
    EXPECT_FALSE(c->IsActiveAndEnabled());
    // X now sits below Hidden, so Hidden can't go below X. The move is logged and Hidden keeps its
    // old parent.
    hidden->SetParent(c->Owner());  // a cycle is refused
    EXPECT_EQ(hidden->Parent(), &engine.Root());
    EXPECT_TRUE(log.Has("descendant"));
}

struct Grumpy : eng::Component {
    // Lets a test stop the throwing from OnEnable and OnDisable; Awake throws regardless.
    bool grumpy = true;
    void Awake() override { throw std::runtime_error("awake broke"); }
    void OnEnable() override {
        if (grumpy) throw std::runtime_error("enable broke");
    }
    void OnDisable() override {
        if (grumpy) throw std::runtime_error("disable broke");
    }
};

TEST_F(LifecycleTest, FailingHookIsLoggedWhereverItIsCalledFrom) {
    coretest::LogCatcher log;
    eng::SceneObject* o = engine.CreateObject("A");
    // Awake runs inside this call, so its exception has to be caught there and must not reach the
    // test.
    auto* g = o->AddComponent<Grumpy>();
    EXPECT_TRUE(log.Has("awake broke"));
    EXPECT_NO_THROW(g->SetEnabled(false));
    EXPECT_NO_THROW(g->SetEnabled(true));
    EXPECT_TRUE(log.Has("disable broke"));
    EXPECT_TRUE(log.Has("enable broke"));
    // A hook that throws does not undo the switch: the component still counts as enabled.
    EXPECT_TRUE(g->IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(time().frameCount, 1);
    // The component is still alive when the engine is taken down, so its last OnDisable should
    // pass quietly.
    g->grumpy = false;
}

}  // namespace
