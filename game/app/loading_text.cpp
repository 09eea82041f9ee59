#include "game/app/loading_text.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace pellavine {

void LoadingText::OnEnable() {
    if (!loadingTxt.Get() && Owner()) loadingTxt = Owner()->GetComponent<eng::Text>();
    KeepWordStill();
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

void LoadingText::KeepWordStill() {
    eng::Text* t = loadingTxt.Get();
    if (!t || !t->Owner() || wordFixed_) return;
    // The box is as wide as the longest caption and the text starts at its left edge, so the
    // dots grow to the right of a word that stays put while the whole stays centred.
    t->SetText("LOADING...");
    const float widest = t->PreferredSize(100000).x;
    if (widest <= 0) return;  // no font yet: centred as before
    t->Owner()->transform.sizeDelta.x = widest + 2;
    t->hAlign = eng::Text::HAlign::Left;
    wordFixed_ = true;
}

void LoadingText::SetCaption(int dots) {
    if (eng::Text* t = loadingTxt.Get()) t->SetText("LOADING" + std::string(dots, '.'));
}

}  // namespace pellavine
