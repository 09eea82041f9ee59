// Loading our skeleton format: good data by index, bad entries logged and skipped.
#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_fixture.h"

namespace {

// Collects log lines for as long as it lives and then puts the previous sink back. The sink holds
// this object's address, so the object must stay where it was made and not be copied. Declare it
// before the load whose messages are wanted.
struct LogLines {
    std::vector<std::string> lines;
    eng::log::Sink previous;
    LogLines() {
        previous =
            eng::log::SetSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { eng::log::SetSink(previous); }
    // Matches any part of a line, so the tests fix the telling words and leave the rest of the
    // message free.
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(SkeletonData, FixtureLoadsBonesSlotsSkinsAndAnimationsByName) {
    auto data = skeleton_test::LoadFixture();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Bones().size(), 3u);
    EXPECT_EQ(data->FindBoneIndex("head"), 2);
    // A parent is an index into Bones(), here the body at 1.
    EXPECT_EQ(data->FindBone("head")->parent, 1);
    EXPECT_FLOAT_EQ(data->FindBone("head")->rotation, 10);
    EXPECT_FLOAT_EQ(data->FindBone("head")->scale.x, 2);
    // Slots keep file order: it is the draw order.
    ASSERT_EQ(data->Slots().size(), 4u);
    EXPECT_EQ(data->Slots()[0].name, "BACK");
    EXPECT_EQ(data->FindSlotIndex("HEAD"), 3);
    EXPECT_EQ(data->FindSlot("TORSO")->color, eng::Color::FromBytes(0xff, 0x80, 0x40, 0xff));
    EXPECT_FLOAT_EQ(data->FindSlot("HEAD")->color.a, 0.5f);
    EXPECT_EQ(data->FindSlot("SHIRT")->attachmentName, "SHIRT");
    ASSERT_NE(data->DefaultSkin(), nullptr);
    EXPECT_EQ(data->FindSkin("08_Shirt/Blouse01")->Size(), 2u);
    // Attachments are looked up by slot index and name together. SHIRT is slot 2, between TORSO at
    // 1 and HEAD at 3.
    const eng::Attachment* tee = data->FindSkin("08_Shirt/Tee01")->GetAttachment(2, "SHIRT");
    ASSERT_NE(tee, nullptr);
    EXPECT_EQ(tee->path, "Doll/08_Shirt/Tee01/SHIRT");
    EXPECT_EQ(tee->color, eng::Color(0, 1, 0, 1));
    // Path defaults to the attachment's name.
    EXPECT_EQ(data->DefaultSkin()->GetAttachment(3, "HEAD")->path, "HEAD");
    EXPECT_FLOAT_EQ(data->FindAnimation("Idle")->duration, 2);
    EXPECT_FLOAT_EQ(data->FindAnimation("Wave")->duration, 1);  // its last key
    EXPECT_FLOAT_EQ(data->FindAnimation("Still")->duration, 0);
    EXPECT_EQ(data->FindAnimation("Nope"), nullptr);
    EXPECT_EQ(data->FindSkin("Nope"), nullptr);
}

// One bad entry takes down what depends on it: "arm" goes because its parent is unknown, and then
// slot "A", which hangs on "arm", goes too. A bad value inside a good entry only falls back to its
// default.
TEST(SkeletonData, BadEntriesAreLoggedAndSkipped) {
    LogLines log;
    auto data = eng::SkeletonData::LoadText(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "ghost"}, {"name": "leg", "parent": "root", "x": "far"},
                {"name": "root"}, 7],
      "slots": [{"name": "A", "bone": "arm"}, {"name": "B", "bone": "leg", "color": "zz"}, {"name": "C"}],
      "skins": [{"name": "s", "attachments": {"NOPE": {"x": {}}, "B": {"b": {"width": 1, "height": 1}, "bad": 3}}},
                {"attachments": {}}],
      "animations": {"a": {"bones": {"arm": {"rotate": []}, "leg": {"rotate": "x"}},
                           "slots": {"A": {}, "B": {"color": [{"time": 1}]}}}, "b": 5}
    })",
                                            {}, "bad");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Bones().size(), 2u);  // root, leg
    // "far" is not a number, so x takes its default of 0 and the bone itself stays.
    EXPECT_FLOAT_EQ(data->FindBone("leg")->position.x, 0);
    ASSERT_EQ(data->Slots().size(), 1u);  // B
    EXPECT_EQ(data->FindSlot("B")->color, eng::Color::White());
    // Only "b" is left: "NOPE" names no slot and "bad" is a number instead of an object.
    EXPECT_EQ(data->FindSkin("s")->Size(), 1u);
    // The animation survives although parts of its contents are unusable; "b" is a plain number
    // and is dropped whole.
    EXPECT_NE(data->FindAnimation("a"), nullptr);
    EXPECT_EQ(data->FindAnimation("b"), nullptr);
    EXPECT_TRUE(log.Has("unknown parent \"ghost\""));
    EXPECT_TRUE(log.Has("unknown bone \"arm\""));
    EXPECT_TRUE(log.Has("unknown slot \"NOPE\""));
    EXPECT_TRUE(log.Has("\"x\" is not a number"));
    EXPECT_TRUE(log.Has("bad colour"));
    EXPECT_TRUE(log.Has("repeated name \"root\""));
}

TEST(SkeletonData, WronglyTypedValuesAreLoggedAndSkippedAsTheFormatSays) {
    LogLines log;
    auto data = eng::SkeletonData::LoadText(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": 3}, {"name": "leg", "parent": "root"}],
      "slots": [{"name": "A", "bone": "leg", "attachment": 5}, {"name": "B", "bone": "root", "attachment": "b"}],
      "skins": [{"name": "default", "attachments": {"B": {"b": {"path": 7, "width": 1, "height": 1}}}}],
      "animations": {
        "walk": {"duration": 1e-40,
                 "bones": {"leg": {"rotate": [5, {"time": -1, "value": 3},
                                              {"time": 1, "value": 2, "curve": "bezier"},
                                              {"time": 0.5, "value": 1, "curve": 4},
                                              {"time": 1e-42, "value": 9}]}},
                 "slots": {"B": {"attachment": [{"time": 0, "name": 3}]}}},
        "walk": {"duration": 9},
        "long": {"duration": -2, "bones": {"leg": {"translate": [{"time": 2, "x": 1e300}]}}},
        "huge": {"duration": 1e39}
      }
    })",
                                            {}, "typed");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->FindBone("arm"), nullptr);  // a numeric parent is not a root
    EXPECT_TRUE(log.Has("bone \"arm\": \"parent\" is not a bone name"));
    // The slot is kept, just without an attachment.
    EXPECT_EQ(data->FindSlot("A")->attachmentName, "");
    EXPECT_TRUE(log.Has("slot \"A\": \"attachment\" is not a text"));
    // "B" is slot 1. A path of the wrong type is treated like an absent one, so the attachment's
    // name stands in.
    EXPECT_EQ(data->DefaultSkin()->GetAttachment(1, "b")->path, "b");
    EXPECT_TRUE(log.Has("\"path\" is not a text"));

    // The text has four entries, two of them called "walk". The first one wins, so the duration of
    // 9 must not show up anywhere.
    ASSERT_EQ(data->Animations().size(), 3u);
    const eng::Animation* walk = data->FindAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // 1e-40 is below the smallest normal float, about 1.2e-38, so it is refused like a negative
    // number.
    EXPECT_FLOAT_EQ(walk->duration,
                    1);  // the first "walk", its bad duration replaced by the last key
    EXPECT_TRUE(log.Has("animation \"walk\" is repeated"));
    EXPECT_TRUE(log.Has("\"duration\" is negative or too small"));
    const auto& rotate = walk->bones.at(0).rotate;
    ASSERT_EQ(rotate.size(), 2u);  // not an object, negative time and denormal time are dropped
    // The file gives the key at 1 s before the one at 0.5 s, so this also checks that keys end up
    // sorted by time. The key at 1 s, now second, had the unknown curve and falls back to Linear.
    EXPECT_FLOAT_EQ(rotate[0].time, 0.5f);
    EXPECT_EQ(rotate[1].curve, eng::CurveType::Linear);
    EXPECT_TRUE(log.Has("a key that is not an object"));
    EXPECT_TRUE(log.Has("\"time\" is negative or too small"));
    EXPECT_TRUE(log.Has("unknown curve \"bezier\""));
    EXPECT_TRUE(log.Has("\"curve\" is not a text"));
    // A key whose name has the wrong type keeps its place in time, with an empty name.
    ASSERT_EQ(walk->slots.at(0).attachment.size(), 1u);
    EXPECT_EQ(walk->slots[0].attachment[0].name, "");
    EXPECT_TRUE(log.Has("\"name\" is not a text"));

    const eng::Animation* lng = data->FindAnimation("long");
    // The duration of -2 is refused and the last key's time of 2 is used instead.
    EXPECT_FLOAT_EQ(lng->duration, 2);
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The value becomes
    // 0 rather than infinity, and the key stays.
    EXPECT_FLOAT_EQ(lng->bones.at(0).translate.at(0).value.x, 0);
    EXPECT_TRUE(log.Has("\"x\" is out of range"));
    // 1e39 is too large for a float as well, and with no keys to take a length from, 0 remains.
    EXPECT_FLOAT_EQ(data->FindAnimation("huge")->duration, 0);
    EXPECT_TRUE(log.Has("\"duration\" is out of range"));
}

TEST(SkeletonData, ATinyLoopDurationCountsAtMostEightWrapsAStep) {
    auto data = eng::SkeletonData::LoadText(
        R"({"bones": [{"name": "root"}], "animations": {"blink": {"duration": 1e-30}}})", {}, "t");
    ASSERT_TRUE(data);
    // The cap below is only tested if the loader keeps this tiny but normal float. Replaced by 0,
    // the animation would complete just once.
    ASSERT_FLOAT_EQ(data->FindAnimation("blink")->duration, 1e-30f);
    eng::AnimationState state(*data);
    int completions = 0;
    state.onComplete.Add([&](const eng::TrackEntry&) { ++completions; });
    state.SetAnimation(0, "blink", /*loop=*/true);
    state.Update(1000);  // 1e33 wraps: far past what an integer holds
    // 1000 / 1e-30 is 1e33 wraps, but a single update raises no more than 8 completions, so one
    // step cannot flood the handlers.
    EXPECT_EQ(completions, 8);
}

TEST(SkeletonData, UnusableTextGivesNoDataAndALogLine) {
    LogLines log;
    // Well-formed and balanced, but nested 200 deep and with no object at the top: loading must
    // end in a null result, not in an exhausted stack.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    for (const std::string& text :
         {std::string(""), std::string("{\"bones\": ["), std::string("[]"),
          std::string("{\"bones\": []}"), std::string("{\"bones\": 3}"), deep}) {
        // Emptied for each text, so a line logged for an earlier one cannot pass for this one's.
        log.lines.clear();
        EXPECT_EQ(eng::SkeletonData::LoadText(text, {}, "t"), nullptr) << text.substr(0, 20);
        EXPECT_FALSE(log.lines.empty());
    }
    EXPECT_EQ(eng::SkeletonData::LoadFile("/nonexistent/doll.json"), nullptr);
}

TEST(SkeletonData, MissingPicturesAreCountedAndLogged) {
    auto data = skeleton_test::LoadFixture();
    eng::Sprite torso;
    torso.region = {0, 0, 50, 80};
    LogLines log;
    // The attachment keeps the pointer that the callback returns, so the sprite has to outlive its
    // use through the data. A null return counts as missing.
    int missing = data->ResolvePictures([&](const std::string& path) -> const eng::Sprite* {
        return path == "Doll/Body/TORSO" ? &torso : nullptr;
    });
    // Every attachment but the torso's one is missing.
    EXPECT_EQ(missing, static_cast<int>(data->Attachments().size()) - 1);
    EXPECT_TRUE(log.Has("missing picture \"Doll/08_Shirt/Tee01/SHIRT\""));
    EXPECT_EQ(data->DefaultSkin()->GetAttachment(1, "TORSO")->sprite, &torso);
    // Without a size, an attachment takes its picture's pixels at pixelsPerUnit.
    eng::Attachment a;
    a.sprite = &torso;
    // 50 / 100 = 0.5 and 80 / 100 = 0.8 units.
    EXPECT_EQ(a.DrawSize(100), eng::Vec2(0.5f, 0.8f));
}

// Each round damages the fixture text in a few places and loads it. Refusing it is fine, but
// whatever loads must stand being posed with every skin and every animation.
TEST(SkeletonData, MutatedTextsNeverCrashAndWhatLoadsCanPlay) {
    const auto quiet =
        static_cast<eng::LogLevel>(3);  // above every level: thousands of lines stay off stderr
    // The sink and the stderr level are separate outputs, so both are silenced.
    auto previous = eng::log::SetSink([](eng::LogLevel, const std::string&) {});
    eng::log::SetStderrLevel(quiet);
    const std::string base = skeleton_test::kFixtureJson;
    const std::string swaps = "{}[]\",:0-9e.n ";
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 2^32, so from the fixed seed each run makes the same 3000 texts
    // and a failing round can be found again.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        for (int k = 1 + static_cast<int>(next() % 4); k > 0; --k) {
            // The modulo needs a text that is not empty. Each round starts again from the full
            // fixture and loses at most 4 x 12 = 48 characters.
            size_t at = next() % text.size();
            switch (next() % 3) {
                case 0:
                    text[at] = swaps[next() % swaps.size()];
                    break;
                case 1:
                    // The count may run past the end; erase then stops at the last character.
                    text.erase(at, 1 + next() % 12);
                    break;
                default:
                    text.insert(at, 1, swaps[next() % swaps.size()]);
                    break;
            }
        }
        auto data = eng::SkeletonData::LoadText(text, {}, "mutated");
        if (!data) continue;
        ++loaded;
        eng::Skeleton sk(*data);
        for (const auto& skin : data->Skins()) {
            sk.SetSkin(skin.get());
            sk.SetSlotsToSetupPose();
        }
        for (const auto& a : data->Animations()) {
            // The times cover the start, two points within Wave and Idle and one beyond the end of
            // both, so keys are sampled between and after each other.
            for (float t : {0.0f, 0.3f, 0.7f, 5.0f}) a.Apply(sk, t);
        }
        sk.UpdateWorldTransform();
    }
    eng::log::SetSink(previous);
    eng::log::SetStderrLevel(eng::LogLevel::Info);
    // Guards against an empty success: if nearly every text were refused, the posing above would
    // hardly run.
    EXPECT_GT(loaded, 100);  // many mutations keep a usable file
}

}  // namespace
