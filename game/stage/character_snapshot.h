#pragma once
// Pictures of the player's doll: a square portrait for the archive thumbnail, a picture of the
// logical UI size with the chosen background for the gallery, and the doll alone on a clear
// background for a look that can be shared. Lives beside the doll's CharacterController, as the
// stage owns the doll's cameras and the background behind it.
//
//   snapshot->ScreenShoot([](eng::Pixels pic) { ... }, [] { ... });          // 400 x 400
//   snapshot->ScreenShootFullBody([](eng::Pixels pic) { ... }, nullptr);     // UI size
//
// Exactly one of the two callbacks runs (an absent one is skipped), one frame later: the camera
// renders into a target in the Draw phase and the target is read back at the end of that frame.
// A picture is 24-bit colour (alpha 255) except the doll alone, which keeps its alpha. The caller
// owns the pixels. Failures never escape: they end in the failure callback.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"

namespace eng {
class Camera;
class Canvas;
class Image;
}  // namespace eng

namespace pellavine {

class CharacterSnapshot : public eng::Component {
  public:
    using Success = std::function<void(eng::Pixels)>;
    using Callback = std::function<void()>;
    static constexpr int kPortraitSize = 400;

    // --- set by the stage builder ---
    eng::Ref<eng::Camera> _cameraScreenShootAva;   // frames the doll for the portrait
    eng::Ref<eng::Camera> _cameraScreenShootFull;  // frames the whole stage; the canvas's own
    eng::Ref<eng::Canvas> _bgCanvas;               // carries the background behind the doll
    eng::Ref<eng::Image> _bgImg;                   // the background on that canvas
    // Made from _cameraScreenShootFull at the first full picture, kept for the doll's life.
    eng::Ref<eng::Camera> _cameraClone;

    void ScreenShoot(Success successCallBack, Callback failCallBack);
    void ScreenShootFullBody(Success successCallBack, Callback failCallBack);
    // The doll alone on a clear background at the logical UI size, alpha kept.
    void ScreenShootDollAlone(Success successCallBack, Callback failCallBack);

    // Takes the picture: `camera` renders into `rTex` this frame, which is read back at its end.
    // `endCallBack` runs last in every case.
    eng::Routine ScreenShootProcessVer3(std::unique_ptr<eng::Texture> rTex,
                                        eng::Ref<eng::Camera> camera, Success successCallBack,
                                        Callback endCallBack, Callback fallCallBack,
                                        bool opaque = true);
    // The chosen background (the stage's) onto _bgImg.
    void SetBgToShoot();

    // The clone, made on first use; null when there is no full camera to copy.
    eng::Camera* CloneCamera();
    // The logical UI size, each side truncated to whole pixels.
    static void PictureSize(int& width, int& height);

  private:
    void FullPicture(Success successCallBack, Callback failCallBack, bool withBackground);
};

}  // namespace pellavine
