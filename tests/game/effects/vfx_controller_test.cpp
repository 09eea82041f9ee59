// The four particle-effect players: parent or not, looping flags, restart on repeat, stop.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "game/effects/double_vfx_controller.h"
#include "game/effects/list_vfx_controller.h"
#include "game/effects/single_vfx_controller.h"
#include "game/effects/triple_vfx_controller.h"

using namespace pellavine;

namespace {

// Puts the four effect controllers through one scenario, so they are held to the same rules
// whatever their number of particle systems. Players() gives a table whose `make` adds a
// controller to an object, wires in its systems and hands back `play` and `stop` closures. The
// test body works only through those closures, stepping time with the fixture's Frame.
struct Player {
    const char* name;
    int systems;
    // builds the player on `obj` with these systems; returns play(parent, loops) and stop
    std::function<void(eng::SceneObject*, std::vector<eng::ParticleSystem*>&,
                       std::function<void(eng::SceneObject*, bool)>&, std::function<void()>&)>
        make;
};

class VFXTest : public ::testing::Test {
  protected:
    // The clock moves before the tick, so the tick already sees the new time.
    void Frame(double s = 1.0 / 60) {
        clock.Advance(s);
        engine.Tick();
    }
    // Must stay above the engine, which takes its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the engine.
    eng::ManualClock clock;
    eng::Engine engine{&clock};
};

std::vector<Player> Players() {
    return {
        {"Single", 1,
         [](eng::SceneObject* o, auto& ps, auto& play, auto& stop) {
             auto* c = o->AddComponent<SingleVFXController>();
             c->ps = ps[0];
             play = [c](eng::SceneObject* p, bool l) { c->Play(p, l); };
             stop = [c] { c->Stop(); };
         }},
        {"Double", 2,
         [](eng::SceneObject* o, auto& ps, auto& play, auto& stop) {
             auto* c = o->AddComponent<DoubleVFXController>();
             c->ps1 = ps[0];
             c->ps2 = ps[1];
             // The second flag is the inverse of the first, so a controller that gave one flag to
             // both systems would be noticed.
             play = [c](eng::SceneObject* p, bool l) { c->Play(p, l, !l); };
             stop = [c] { c->Stop(); };
         }},
        {"Triple", 3,
         [](eng::SceneObject* o, auto& ps, auto& play, auto& stop) {
             auto* c = o->AddComponent<TripleVFXController>();
             c->ps1 = ps[0];
             c->ps2 = ps[1];
             c->ps3 = ps[2];
             play = [c](eng::SceneObject* p, bool l) { c->Play(p, l, !l, l); };
             stop = [c] { c->Stop(); };
         }},
        {"List", 4,
         [](eng::SceneObject* o, auto& ps, auto& play, auto& stop) {
             auto* c = o->AddComponent<ListVFXController>();
             for (auto* p : ps) c->ps.emplace_back(p);
             play = [c](eng::SceneObject* p, bool l) { c->Play(p, l); };
             stop = [c] { c->Stop(); };
         }},
    };
}

TEST_F(VFXTest, PlayMovesUnderTheParentSetsLoopsRestartsAndStopHides) {
    auto* stage = engine.CreateObject("Stage");
    auto* slot = stage->CreateChild("Slot");
    slot->transform.anchoredPosition = {50, 60};
    for (const Player& p : Players()) {
        SCOPED_TRACE(p.name);
        auto* obj = stage->CreateChild(p.name);
        obj->transform.anchoredPosition = {300, 400};
        obj->transform.localScale = {2, 2, 2};
        std::vector<eng::ParticleSystem*> ps;
        for (int i = 0; i < p.systems; ++i) {
            auto* s = obj->CreateChild("PS")->AddComponent<eng::ParticleSystem>();
            // Off, so that a system found playing was started by the controller.
            s->playOnAwake = false;
            // Longer than the half second played below, so the time read there has not reached the
            // end of a cycle.
            s->duration = 2;
            ps.push_back(s);
        }
        std::function<void(eng::SceneObject*, bool)> play;
        std::function<void()> stop;
        p.make(obj, ps, play, stop);
        // Hidden first, so the active check after `play` shows that playing switches the object
        // on.
        obj->SetActive(false);
        Frame();

        play(nullptr, true);  // no parent: stays where it is
        EXPECT_EQ(obj->Parent(), stage);
        EXPECT_EQ(obj->transform.anchoredPosition, eng::Vec2(300, 400));
        EXPECT_TRUE(obj->ActiveSelf());
        EXPECT_TRUE(ps[0]->looping);
        // Single has no second system. For Double the flag is !true, so false; List has one flag
        // for all its systems.
        if (p.systems >= 2) {
            EXPECT_EQ(ps[1]->looping, std::string(p.name) == "List");  // its own flag
        }
        for (auto* s : ps) EXPECT_TRUE(s->IsPlaying());
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_GT(ps[0]->Time(), 0.4f);

        play(slot, false);  // restart while running, under the slot
        EXPECT_EQ(obj->Parent(), slot);
        EXPECT_EQ(obj->transform.anchoredPosition, eng::Vec2(0, 0));
        EXPECT_EQ(obj->transform.localScale, eng::Vec3(1, 1, 1));
        EXPECT_FALSE(ps[0]->looping);
        // No frame has run since `play`, so a restarted system is still exactly at 0.
        EXPECT_FLOAT_EQ(ps[0]->Time(), 0);
        for (auto* s : ps) EXPECT_TRUE(s->IsPlaying());

        stop();
        EXPECT_FALSE(obj->ActiveSelf());
        for (auto* s : ps) EXPECT_FALSE(s->IsPlaying());
        // Empties the slot again before the next player.
        obj->SetParent(stage);
    }
}

}  // namespace
