// Sampling keys (linear vs stepped), posing a skeleton, and the track state with its queued
// completion events.
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_fixture.h"

namespace {

// The curve of a key governs the stretch from that key to the next: 0 to 1 s is interpolated, 1 to
// 2 s holds 10 until the key at 2 s.
TEST(AnimationSampling, LinearInterpolatesSteppedHoldsAndEndsClamp) {
    std::vector<eng::FloatKey> keys = {{0, 0, eng::CurveType::Linear},
                                       {1, 10, eng::CurveType::Stepped},
                                       {2, 30, eng::CurveType::Linear}};
    struct Case {
        float time, expect;
    };
    // At 0.25 s the value is 0 + (10 - 0) * 0.25 = 2.5. At 1.99 s it is still 10, then it jumps to
    // 30 at 2 s. Times of -1 and 9 take the first and last key's value.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{0.5f, 5}, Case{1, 10},
                   Case{1.5f, 10}, Case{1.99f, 10}, Case{2, 30}, Case{9, 30}}) {
        EXPECT_FLOAT_EQ(eng::Animation::Sample(keys, c.time), c.expect) << "t=" << c.time;
    }
    EXPECT_FLOAT_EQ(eng::Animation::Sample(std::vector<eng::FloatKey>{}, 1), 0);
    // KeyIndex gives the last key at or before the time: -1 ahead of the first key, and a time
    // exactly on a key already belongs to that key.
    EXPECT_EQ(eng::Animation::KeyIndex(keys, -0.1f), -1);
    EXPECT_EQ(eng::Animation::KeyIndex(keys, 1.0f), 1);
}

// The same skeleton is posed three times in a row. Keyed translation and rotation are added to the
// setup pose, not to what the previous Apply left, so nothing piles up between the calls.
TEST(AnimationSampling, ApplyPosesBonesOverSetupAndSwitchesAttachments) {
    auto data = skeleton_test::LoadFixture();
    eng::Skeleton sk(*data);
    sk.SetSkin("08_Shirt/Tee01");
    // The slots are reset after the skin is chosen, so that SHIRT holds the skin's tee. The
    // pointer taken below is later used to check that the very same attachment comes back.
    sk.SetSlotsToSetupPose();
    const eng::Animation* wave = data->FindAnimation("Wave");
    const eng::Animation* idle = data->FindAnimation("Idle");
    eng::Bone& body = sk.Bones()[1];
    eng::Slot& shirt = *sk.FindSlot("SHIRT");
    const eng::Attachment* tee = shirt.attachment;
    ASSERT_NE(tee, nullptr);

    wave->Apply(sk, 0.6f);
    // Stepped translation holds the first key; linear scale moves; setup y = 2 is kept.
    EXPECT_FLOAT_EQ(body.position.x, 0);
    EXPECT_FLOAT_EQ(body.position.y, 2);
    // Scale runs from 1 towards 3 over the second, which gives 2.2 at 0.6 s.
    EXPECT_FLOAT_EQ(body.scale.x, 1 + 2 * 0.6f);
    EXPECT_EQ(shirt.attachment, nullptr);  // hidden by the 0.5 s key
    EXPECT_NEAR(shirt.color.r, 0.4f, 1e-5);

    wave->Apply(sk, 1.0f);
    // The stepped x jumps from 0 to 4 on reaching its key, and y is the setup 2 plus a keyed 2.
    EXPECT_FLOAT_EQ(body.position.x, 4);
    EXPECT_FLOAT_EQ(body.position.y, 4);
    EXPECT_EQ(shirt.attachment, tee);  // back through the skin at 0.75 s

    idle->Apply(sk, 0.5f);
    EXPECT_FLOAT_EQ(sk.Bones()[2].rotation, 10 + 10);  // setup 10 + keyed 10
}

class TrackTest : public ::testing::Test {
  protected:
    // Declared before the state, which is built from *data: members are built in this order and
    // destroyed in reverse, so the data outlives the state.
    std::unique_ptr<eng::SkeletonData> data = skeleton_test::LoadFixture();
    eng::AnimationState state{*data};
    std::vector<std::string> events;
    // Called by the tests themselves, so that each decides where this handler stands among the
    // others on onComplete.
    void Record() {
        state.onComplete.Add([this](const eng::TrackEntry& e) {
            events.push_back(std::to_string(e.trackIndex) + ":" + e.AnimationName());
        });
    }
};

TEST_F(TrackTest, PlayOnceCompletesOnceAndHoldsItsLastFrame) {
    Record();
    ASSERT_NE(state.SetAnimation(0, "Wave", false), nullptr);
    state.Update(0.5f);
    EXPECT_TRUE(events.empty());
    // 0.5 + 0.5 lands exactly on Wave's 1 s, and reaching the end already counts as completing.
    state.Update(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"0:Wave"});
    state.Update(3);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 1);
}

TEST_F(TrackTest, LoopCompletesAtEveryWrapAndWrapsItsTime) {
    Record();
    state.SetAnimation(0, "Idle", true);
    state.Update(1.9f);
    EXPECT_TRUE(events.empty());
    // 1.9 + 0.2 = 2.1 s in a 2 s loop: one completion and 0.1 s into the next round. The 4 s below
    // bring the total to 6.1 s, which makes three wraps.
    state.Update(0.2f);  // past 2 s
    EXPECT_EQ(events.size(), 1u);
    EXPECT_NEAR(state.GetCurrent(0)->AnimationTime(), 0.1f, 1e-5);
    state.Update(4);  // two more wraps in one long frame
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(state.GetCurrent(0)->completions, 3);
}

// A length of 0 has no wraps to count, so a looping track must behave like a play-once one here: a
// single completion on the first update and none on the second.
TEST_F(TrackTest, ZeroLengthAnimationsCompleteOnce) {
    Record();
    state.SetAnimation(0, "Still", true);
    state.SetAnimation(1, "Still", false);
    state.Update(0.016f);
    state.Update(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"0:Still", "1:Still"}));
}

TEST_F(TrackTest, EventsArriveAfterEveryTrackAdvancedInTrackOrder) {
    state.SetAnimation(0, "Wave", false);
    state.SetAnimation(1, "Wave", false);
    std::vector<float> track1TimeSeen;
    state.onComplete.Add([&](const eng::TrackEntry& e) {
        events.push_back(std::to_string(e.trackIndex));
        track1TimeSeen.push_back(state.GetCurrent(1)->time);
        // A handler may replace the animation of its own track: it starts from 0 and does not
        // take this frame's time.
        if (e.trackIndex == 0) state.SetAnimation(0, "Idle", true);
    });
    // Past Wave's 1 s, so both tracks complete in the same update. The entry's raw time stays
    // 1.25, while AnimationTime() is what stops at the end.
    state.Update(1.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1"}));
    // Track 1 had already advanced when track 0's handler ran: state changes first, events after.
    EXPECT_FLOAT_EQ(track1TimeSeen[0], 1.25f);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "Idle");
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->time, 0);
}

TEST_F(TrackTest, AThrowingHandlerIsLoggedAndLaterEventsStillArrive) {
    state.SetAnimation(0, "Wave", false);
    state.SetAnimation(1, "Wave", false);
    // Added ahead of Record's handler, so the throw for track 0 comes before anything is recorded.
    // In the other order "0:Wave" would appear in events as well.
    state.onComplete.Add([](const eng::TrackEntry& e) {
        if (e.trackIndex == 0) throw std::runtime_error("boom");
    });
    Record();
    state.Update(1);
    EXPECT_EQ(events, std::vector<std::string>{"1:Wave"});  // track 0's raise stopped at the throw
    // A second round shows that the throw neither dropped the handlers nor left events stuck in
    // the queue: exactly one more event arrives, again from track 1.
    state.SetAnimation(0, "Wave", false);
    state.SetAnimation(1, "Wave", false);
    state.Update(1);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TrackTest, UnknownNamesAndClearingLeaveTracksSafe) {
    state.SetAnimation(0, "Idle", true);
    EXPECT_EQ(state.SetAnimation(0, "Nope", false), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "Idle");  // unchanged
    EXPECT_EQ(state.SetAnimation(-1, "Idle", false), nullptr);
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // Track 7 was never used. Clearing it, updating with an emptied track 0 and asking for track 3
    // must all do no harm.
    state.ClearTrack(7);
    state.Update(1);
    EXPECT_EQ(state.GetCurrent(3), nullptr);
}

TEST(SkeletonAnimationComponent, AdvancesWithScaledGameTimeEachFrame) {
    auto data = skeleton_test::LoadFixture();
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto* obj = engine.CreateObject("Doll");
    auto* anim = obj->AddComponent<eng::SkeletonAnimation>();
    EXPECT_FALSE(anim->Valid());
    anim->SetData(data.get());
    ASSERT_TRUE(anim->Valid());
    int done = 0;
    anim->GetAnimationState().onComplete.Add([&](const eng::TrackEntry&) { ++done; });
    anim->GetAnimationState().SetAnimation(0, "Idle", true);
    // 30 frames of 1/60 s are about 0.5 s, well short of Idle's 2 s loop, so no completion is due.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    float t = anim->GetAnimationState().GetCurrent(0)->time;
    EXPECT_NEAR(t, engine.GetTime().time, 1e-3);
    // Idle at 0.5 s: head rotation 10 + 10; the world matrix follows.
    EXPECT_NEAR(anim->GetSkeleton().Bones()[2].rotation, 10 + 20 * t, 1e-3);
    // With the scale at 0 the 200 frames below pass about 3.3 s of real time. If the component
    // used unscaled time, t would move and Idle would wrap, making done non-zero.
    engine.GetTime().timeScale = 0;
    for (int i = 0; i < 200; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    EXPECT_NEAR(anim->GetAnimationState().GetCurrent(0)->time, t, 1e-6);
    EXPECT_EQ(done, 0);
}

// Resets the doll's slots every frame, as an outfit rebuild does.
class SetupPoseEveryUpdate : public eng::Component {
  public:
    eng::SkeletonAnimation* anim = nullptr;
    // Undoes whatever attachment the animation set, so a pose applied during the update phase
    // would be lost.
    void Update() override { anim->GetSkeleton().SetSlotsToSetupPose(); }
};

TEST(SkeletonAnimationComponent, PoseIsAppliedAfterEveryUpdateOfTheFrame) {
    auto data = skeleton_test::LoadFixture();
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto* obj = engine.CreateObject("Doll");
    auto* anim = obj->AddComponent<eng::SkeletonAnimation>();
    anim->SetData(data.get());
    // With the tee in the skin, every reset puts the shirt back, so a null attachment at the end
    // can only come from the animation's key being applied afterwards.
    anim->GetSkeleton().SetSkin("08_Shirt/Tee01");
    obj->AddComponent<SetupPoseEveryUpdate>()->anim = anim;  // updates after the skeleton
    anim->GetAnimationState().SetAnimation(0, "Wave", false);
    for (int i = 0; i < 36; ++i) {  // 0.6 s: the shirt is keyed off from 0.5 to 0.75 s
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    EXPECT_EQ(anim->GetSkeleton().FindSlot("SHIRT")->attachment, nullptr);
}

}  // namespace
