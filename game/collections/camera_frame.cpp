/*
 * Fades the four viewfinder corners in from clear to white, skipping missing ones.
 */
#include "game/collections/camera_frame.h"

#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"

namespace pellavine {

void CameraFrame::Effect() {
    auto& tw = eng::Tweens();
    for (eng::Image* img : {tl.Get(), tr.Get(), bl.Get(), br.Get()}) {
        if (!img) continue;
        // An unfinished fade would otherwise compete with the new one for the alpha.
        tw.KillTweensOf(img);
        img->color = eng::Color(1, 1, 1, 0);
        tw.Alpha(
            img, [img] { return img->color.a; }, [img](float a) { img->SetAlpha(a); }, 1.0f,
            kFadeSeconds);
    }
}

}  // namespace pellavine
