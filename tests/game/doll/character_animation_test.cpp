// Which animation the doll plays for ChangeAnimation's arguments, and the return to idle.
#include "game/doll/character_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/skeleton/skeleton_data.h"

using namespace pellavine;

namespace {

// The expected entry is the index itself, or index + 3 when either flag is set on a pose: 2
// becomes 5 and 3 becomes 6. Index 0 stays idle whatever the flags, and a result outside the table
// falls back to idle. Looping follows isLoop, except that idle loops regardless.
TEST(CharacterAnimation, IndexTable) {
    CharacterAnimation a;  // seven entries: idle, three poses, their second forms
    struct Case {
        int index;
        bool backToIdle, isLoop;
        int entry;
        bool loop;
    };
    for (Case c :
         {Case{0, false, false, 0, true}, Case{0, true, false, 0, true},
          Case{0, false, true, 0, true}, Case{2, false, false, 2, false},
          Case{2, true, false, 5, false}, Case{2, false, true, 5, true},
          Case{3, true, true, 6, true}, Case{1, false, false, 1, false},
          Case{9, false, false, 0, true}, Case{4, true, false, 0, true},  // 7 is past the end: idle
          Case{-1, false, false, 0, true}, Case{6, false, false, 6, false}}) {
        auto ch = a.Resolve(c.index, c.backToIdle, c.isLoop);
        EXPECT_EQ(ch.entry, c.entry) << c.index << " " << c.backToIdle << " " << c.isLoop;
        EXPECT_EQ(ch.loop, c.loop) << c.index << " " << c.backToIdle << " " << c.isLoop;
        EXPECT_EQ(ch.name, a.tracks[ch.entry]);
    }
    // With no tracks there is no idle to fall back on, so Resolve answers entry -1 and an empty
    // name, and the entry must not be used as an index.
    a.tracks.clear();
    auto none = a.Resolve(0, false, false);
    EXPECT_EQ(none.entry, -1);
    EXPECT_TRUE(none.name.empty());
}

class CharacterAnimationPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        data = eng::SkeletonData::LoadText(R"({"bones": [{"name": "root"}], "animations": {
            "Idle": {"duration": 2}, "Pose1": {"duration": 1}, "Pose2": {"duration": 1}, "Pose3": {"duration": 1},
            "Pose1_Loop": {"duration": 1}, "Pose2_Loop": {"duration": 1}, "Pose3_Loop": {"duration": 1}}})");
        ASSERT_TRUE(data);
        anim.SetData(data.get());
        // The return to idle hangs on this handler: the doll learns that a pose has ended from the
        // completion event, which Advance raises.
        anim.GetAnimationState().onComplete.Add(
            [this](const eng::TrackEntry& e) { doll.OnSkeletonAnimationComplete(&anim, e); });
    }
    std::string Playing() { return anim.GetAnimationState().GetCurrent(0)->AnimationName(); }
    bool Looping() { return anim.GetAnimationState().GetCurrent(0)->loop; }

    // Declared before anim so that it is destroyed after it, since anim was given the raw pointer.
    std::unique_ptr<eng::SkeletonData> data;
    eng::SkeletonAnimation anim;
    CharacterAnimation doll;
};

TEST_F(CharacterAnimationPlay, BackToIdlePlaysTheSecondFormOnceThenIdleLoops) {
    EXPECT_TRUE(doll.ChangeAnimation(&anim, 2, true, false));
    EXPECT_EQ(Playing(), "Pose2_Loop");
    EXPECT_FALSE(Looping());
    EXPECT_TRUE(doll._isBackIdle);
    anim.Advance(0.5f);
    EXPECT_EQ(Playing(), "Pose2_Loop");
    // 0.5 s + 0.6 s passes the 1 s length, so the completion starts idle and clears the flag.
    anim.Advance(0.6f);
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_TRUE(Looping());
    EXPECT_FALSE(doll._isBackIdle);
    anim.Advance(5);  // idle wraps, nothing changes
    EXPECT_EQ(Playing(), "Idle");
}

TEST_F(CharacterAnimationPlay, APoseWithoutBackToIdleHoldsAndALoopKeepsLooping) {
    doll.ChangeAnimation(&anim, 2, false, false);
    anim.Advance(3);
    EXPECT_EQ(Playing(), "Pose2");
    doll.ChangeAnimation(&anim, 2, false, true);
    anim.Advance(3.5f);
    EXPECT_EQ(Playing(), "Pose2_Loop");
    EXPECT_TRUE(Looping());
    doll.ChangeAnimation(&anim, 0, true, false);  // idle looping, with the flag
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_TRUE(doll._isBackIdle);
}

TEST_F(CharacterAnimationPlay, MissingSkeletonOrAnimationDoesNothing) {
    // The flag is stored before the skeleton is checked: this call fails, yet _isBackIdle is set.
    EXPECT_FALSE(doll.ChangeAnimation(nullptr, 1, true, false));
    EXPECT_TRUE(doll._isBackIdle);
    eng::SkeletonAnimation empty;
    EXPECT_FALSE(doll.ChangeAnimation(&empty, 1, false, false));
    doll.ChangeAnimation(&anim, 1, false, false);
    // Entry 3 still resolves, but the skeleton has no animation of this name, so the call fails at
    // the lookup and must leave track 0 alone.
    doll.tracks[3] = "NoSuchPose";
    EXPECT_FALSE(doll.ChangeAnimation(&anim, 3, false, false));
    EXPECT_EQ(Playing(), "Pose1");  // the track keeps what it played
}

}  // namespace
