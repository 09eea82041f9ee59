#include "game/progression/heart_ui_controller.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "game/data/data_base_manager.h"
#include "game/progression/value_counter.h"

void HeartUIController::Display(int value) {
    if (eng::Text* t = heartTxt.Get()) t->SetText(std::to_string(value));
}

void HeartUIController::Show() {
    if (DataBaseManager* db = DataBaseManager::Instance()) Display(db->GetUserHeart());
}

void HeartUIController::StartChangingHeart(float time, int currentValue, int endValue) {
    if (count_) StopRoutine(count_);
    count_ = {};
    if (std::llabs(static_cast<long long>(endValue) - currentValue) < 10) {
        Show();
        return;
    }
    count_ = StartRoutine(HeartChanging(time, currentValue, endValue));
}

eng::Routine HeartUIController::HeartChanging(float time, int currentValue, int endValue) {
    std::function<void(int)> show = [this](int v) { Display(v); };
    std::function<void()> stored = [this] {
        Show();
        count_ = {};
    };
    return pellavine::CountTowards(time, currentValue, endValue, std::move(show),
                                   std::move(stored));
}
