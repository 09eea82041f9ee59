#include "game/app/loading_text.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace pellavine {

void LoadingText::OnEnable() {
    if (!loadingTxt.Get() && Owner()) loadingTxt = Owner()->GetComponent<eng::Text>();
    SetCaption(0);
    StopRoutine(running_);
    running_ = StartRoutine(Animate());
}

void LoadingText::OnDisable() {
    StopRoutine(running_);
    running_ = {};
}

eng::Routine LoadingText::Animate() {
    for (int i = 0;; i = (i + 1) % 4) {
        co_await eng::WaitSeconds{kStep};
        SetCaption(i);
    }
}

void LoadingText::SetCaption(int dots) {
    if (eng::Text* t = loadingTxt.Get()) t->SetText("LOADING" + std::string(dots, '.'));
}

}  // namespace pellavine
