// The money and heart counters: the step table, short changes, counting down, and the stored
// value winning at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/data/data_base_manager.h"
#include "game/progression/heart_ui_controller.h"
#include "game/progression/money_ui_controller.h"
#include "game/progression/value_counter.h"
#include "platform/preference_store.h"
#include "platform/temp_dir.h"

using namespace pellavine;

namespace {

class CounterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::PreferenceStore::SetDefault(plat::PreferenceStore::Open(dir / "p.db"));
        db = engine.CreateObject("DataBaseManager")->AddComponent<DataBaseManager>();
        eng::SceneObject* o = engine.CreateObject("Counters");
        text = o->CreateChild("MoneyTxt")->AddComponent<eng::Text>();
        hearts = o->CreateChild("HeartTxt")->AddComponent<eng::Text>();
        money = o->AddComponent<MoneyUIController>();
        money->moneyTxt = text;
        heart = o->AddComponent<HeartUIController>();
        heart->heartTxt = hearts;
        Frame();
    }
    void TearDown() override { plat::PreferenceStore::SetDefault(nullptr); }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    // Every distinct text shown, sampled once a frame for `seconds`.
    std::vector<std::string> Watch(eng::Text* t, double seconds) {
        std::vector<std::string> seen{t->GetText()};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame();
            if (t->GetText() != seen.back()) seen.push_back(t->GetText());
        }
        return seen;
    }
    static std::vector<std::string> Numbers(int from, int step, int count, int last) {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i) v.push_back(std::to_string(from + i * step));
        v.push_back(std::to_string(last));
        return v;
    }

    TempDir dir;
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    DataBaseManager* db = nullptr;
    eng::Text* text = nullptr;
    eng::Text* hearts = nullptr;
    MoneyUIController* money = nullptr;
    HeartUIController* heart = nullptr;
};

}  // namespace

TEST(CountStepTest, TenthOfTheChangeAndOneBelowTen) {
    struct Case {
        int from, to, step;
    };
    for (Case c : {Case{1000, 1500, 50}, Case{0, 10, 1}, Case{0, 9, 1}, Case{500, 300, 20},
                   Case{0, 19, 1}, Case{0, 25, 2}, Case{7, 7, 1}})
        EXPECT_EQ(pellavine::CountStep(c.from, c.to), c.step) << c.from << " -> " << c.to;
}

// Every value the count hands to the display, in order, with the time it was shown.
TEST_F(CounterTest, TheCountShowsEachStepThenTheStoredValue) {
    std::vector<std::pair<int, double>> shown;
    double storedAt = -1;
    auto now = [&] { return engine.GetTime().time; };
    const double t0 = now();
    money->StartRoutine(pellavine::CountTowards(
        1.0f, 1000, 1500, [&](int v) { shown.emplace_back(v, now() - t0); },
        [&] { storedAt = now() - t0; }));
    for (int i = 0; i < 80; ++i) Frame();
    ASSERT_EQ(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, 1000 + 50 * static_cast<int>(i));
        EXPECT_NEAR(shown[i].second, 0.1 * i, 1.0 / 60 + 1e-6);
    }
    EXPECT_NEAR(storedAt, shown.back().second, 1e-9);  // right after the last step
}

TEST_F(CounterTest, CountsUpInTenthsAndEndsOnTheStoredValue) {
    db->SetMoney(1500);
    money->StartChangingMoney(1.0f, 1000, 1500);
    EXPECT_EQ(text->GetText(), "1000");
    // 1000, 1050, ... one step every 0.1 s; the last step (1450) is replaced by the stored 1500
    // in the same frame, so the screen shows ten values.
    EXPECT_EQ(Watch(text, 1.2), Numbers(1000, 50, 9, 1500));
    EXPECT_FALSE(money->IsCounting());
}

TEST_F(CounterTest, StepsAreTimedByTheShareOfTheChange) {
    db->SetMoney(1500);
    money->StartChangingMoney(1.0f, 1000, 1500);
    for (int i = 0; i < 5; ++i) Frame();  // 0.083 s
    EXPECT_EQ(text->GetText(), "1000");
    for (int i = 0; i < 2; ++i) Frame();  // 0.117 s
    EXPECT_EQ(text->GetText(), "1050");
}

TEST_F(CounterTest, ShortChangesShowTheStoredValueAtOnce) {
    db->SetUserHeart(109);
    heart->StartChangingHeart(1.0f, 100, 109);
    EXPECT_EQ(hearts->GetText(), "109");
    EXPECT_FALSE(heart->IsCounting());

    // A change of exactly 10 counts in ones: 100..109 then the stored 110.
    db->SetUserHeart(110);
    heart->StartChangingHeart(1.0f, 100, 110);
    EXPECT_EQ(Watch(hearts, 1.2), Numbers(100, 1, 9, 110));
}

TEST_F(CounterTest, CountsDownForAPurchase) {
    db->SetMoney(300);
    money->StartChangingMoney(0.5f, 500, 300);
    EXPECT_EQ(Watch(text, 0.7), Numbers(500, -20, 9, 300));
}

TEST_F(CounterTest, TheStoredValueWinsAndANewCountReplacesTheOld) {
    db->SetMoney(1234);  // changed meanwhile by something else
    money->StartChangingMoney(1.0f, 1000, 1500);
    EXPECT_EQ(Watch(text, 1.2).back(), "1234");

    db->SetMoney(2000);
    money->StartChangingMoney(1.0f, 0, 1000);
    for (int i = 0; i < 20; ++i) Frame();
    money->StartChangingMoney(1.0f, 1000, 2000);  // the first count stops here
    const auto seen = Watch(text, 1.2);
    EXPECT_EQ(seen.front(), "1000");
    EXPECT_EQ(seen, Numbers(1000, 100, 9, 2000));
}
