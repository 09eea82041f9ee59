/*
 * Counts a badge down a second at a time, runs the completion and then hides the badge. Countdown
 * stops the running routine before it starts another, so a restart replaces the old count and that
 * count's completion is dropped.
 */
#include "game/battle/countdown_opponent.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/core/guarded.h"
#include "game/sound/sound_manager.h"

namespace pellavine {

void CountdownOpponent::Countdown(int time, Action completedAct) {
    if (eng::Text* t = timeTxt.Get())
        t->SetText(Extensions::ConvertFloatToTimeString(static_cast<float>(time) - 0.1f));
    eng::SceneObject* o = Owner();
    if (!o) return;
    eng::Tweens().KillTweensOf(o);
    o->transform.localScale = {0.1f, 0.1f, 0.1f};
    o->SetActive(true);
    eng::Tweens().Scale(o, 1.0f, kGrowSeconds);
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(kSound);
    StopAllRoutines();
    StartRoutine(CountdownCorou(time, std::move(completedAct)));
}

eng::Routine CountdownOpponent::CountdownCorou(int time, Action completedAct) {
    for (int i = time; i > 0; --i) {
        // For a time of 3 the converter is given 2.9, 1.9 and 0.9. A time of 0 skips the loop and
        // goes straight to "00:00" and the completion.
        if (eng::Text* t = timeTxt.Get())
            t->SetText(Extensions::ConvertFloatToTimeString(static_cast<float>(i) - 0.1f));
        co_await eng::WaitSeconds{1};
    }
    if (eng::Text* t = timeTxt.Get()) t->SetText("00:00");
    Guarded("Countdown: the completion", completedAct);
    if (Owner()) Owner()->SetActive(false);
}

}  // namespace pellavine
