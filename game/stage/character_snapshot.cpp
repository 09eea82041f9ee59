/*
 * Takes pictures of the doll by letting a camera draw one frame into an off-screen target and
 * reading that target back. The public calls prepare a target and a camera, then hand both to one
 * routine, which waits for the end of the frame, reads the pixels, frees the target and reports.
 * Full pictures use a copy of the stage camera, and for a picture with background the canvas is
 * lent to that copy until the routine's end callback gives it back.
 */
#include "game/stage/character_snapshot.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/ui/image.h"
#include "game/core/extensions.h"
#include "game/core/guarded.h"
#include "game/stage/stage.h"

namespace pellavine {

namespace {

eng::Renderer* CurrentRenderer() {
    eng::Engine* e = eng::Engine::Current();
    return e ? e->GetService<eng::DrawSystem>().GetRenderer() : nullptr;
}

// Switches the camera's whole scene object; a missing camera or owner is skipped, so clean-up code
// can call this without checks.
void SetCameraActive(eng::Camera* camera, bool active) {
    if (camera && camera->Owner()) camera->Owner()->SetActive(active);
}

void Fail(const CharacterSnapshot::Callback& cb) {
    Guarded("Snapshot: the failure callback", cb);
}

// A target of w x h pixels on the current renderer, with the game's format choice; null when
// there is no renderer or it refuses.
std::unique_ptr<eng::Texture> MakeTarget(int w, int h) {
    eng::Renderer* r = CurrentRenderer();
    if (!r || w <= 0 || h <= 0) return nullptr;
    // Our renderer draws every target in one 8-bit format; the choice is kept for the log.
    (void)Extensions::GetRenderTextureFormat(r);
    return r->CreateRenderTarget(w, h);
}

}  // namespace

void CharacterSnapshot::PictureSize(int& width, int& height) {
    // Portrait size used while no stage exists. A stage size of 1080.6 x 2340 gives 1080 x 2340.
    eng::Vec2 ui{1080, 1920};
    if (Stage* s = Stage::Instance()) ui = s->uiSize;
    width = static_cast<int>(ui.x);
    height = static_cast<int>(ui.y);
}

void CharacterSnapshot::ScreenShoot(Success successCallBack, Callback failCallBack) {
    try {
        std::unique_ptr<eng::Texture> target = MakeTarget(kPortraitSize, kPortraitSize);
        if (!target) throw std::runtime_error("no render target");
        // Checked before the routine starts, so an inactive doll ends in the failure callback
        // through the catch below.
        if (!IsActiveAndEnabled()) throw std::runtime_error("the doll is not active");
        StartRoutine(ScreenShootProcessVer3(std::move(target), _cameraScreenShootAva,
                                            std::move(successCallBack), nullptr,
                                            std::move(failCallBack)));
        return;
    } catch (const std::exception& e) {
        eng::log::Warn(std::string("Snapshot: the portrait could not start: ") + e.what());
        Fail(failCallBack);
    }
}

eng::Camera* CharacterSnapshot::CloneCamera() {
    // The clone is reused while it lives; once its ref is empty, the next full picture makes a new
    // one.
    if (eng::Camera* c = _cameraClone.Get()) return c;
    eng::Camera* full = _cameraScreenShootFull.Get();
    if (!full || !full->Owner() || !full->Owner()->Parent()) return nullptr;
    eng::SceneObject* src = full->Owner();
    std::unique_ptr<eng::SceneObject> copy = src->Clone();
    if (!copy) return nullptr;
    copy->SetName(src->Name() + "Clone");
    // Added beside the original under the same parent, so the copied local transform frames the
    // same view. It stays off except during a picture.
    eng::SceneObject* o = src->Parent()->AddChild(std::move(copy));
    o->SetActive(false);
    _cameraClone = o->GetComponent<eng::Camera>();
    return _cameraClone.Get();
}

void CharacterSnapshot::ScreenShootFullBody(Success successCallBack, Callback failCallBack) {
    FullPicture(std::move(successCallBack), std::move(failCallBack), true);
}

void CharacterSnapshot::ScreenShootDollAlone(Success successCallBack, Callback failCallBack) {
    FullPicture(std::move(successCallBack), std::move(failCallBack), false);
}

// Shared by both full pictures. Anything that fails before the routine starts is logged and goes
// to the failure callback; after that the routine reports.
void CharacterSnapshot::FullPicture(Success successCallBack, Callback failCallBack,
                                    bool withBackground) {
    try {
        eng::Camera* clone = CloneCamera();
        if (!clone) throw std::runtime_error("no stage camera to copy");
        eng::Canvas* canvas = _bgCanvas.Get();
        // The doll alone: the canvas stays on the stage camera, which draws nothing while off.
        if (canvas && withBackground) canvas->worldCamera = clone;
        clone->backgroundColor =
            withBackground ? _cameraScreenShootFull->backgroundColor : eng::Color::Clear();
        int w = 0, h = 0;
        PictureSize(w, h);
        std::unique_ptr<eng::Texture> target = MakeTarget(w, h);
        // The restore step runs at the end of the routine, so it holds a ref and looks the
        // snapshot up again instead of keeping `this`.
        eng::Ref<CharacterSnapshot> self = this;
        Callback restore = [self] {
            CharacterSnapshot* s = self.Get();
            if (!s) return;
            if (eng::Canvas* c = s->_bgCanvas.Get())
                c->worldCamera = s->_cameraScreenShootFull.Get();
        };
        if (!target) {
            // The routine has not taken over the restore step yet, so it must run here before the
            // throw, or the canvas would stay on the clone.
            restore();
            throw std::runtime_error("no render target");
        }
        if (!IsActiveAndEnabled()) {
            restore();
            throw std::runtime_error("the doll is not active");
        }
        StartRoutine(ScreenShootProcessVer3(std::move(target), eng::Ref<eng::Camera>(clone),
                                            std::move(successCallBack), std::move(restore),
                                            std::move(failCallBack), withBackground));
        return;
    } catch (const std::exception& e) {
        eng::log::Warn(std::string("Snapshot: the full picture could not start: ") + e.what());
        Fail(failCallBack);
    }
}

void CharacterSnapshot::SetBgToShoot() {
    eng::Image* img = _bgImg.Get();
    if (!img) return;
    Stage* stage = Stage::Instance();
    const eng::Sprite* bg = stage ? stage->GetBG() : nullptr;
    if (bg) img->SetSprite(bg);
}

// Parameters are taken by value because they must live in the coroutine frame across the wait; the
// frame also owns the target.
eng::Routine CharacterSnapshot::ScreenShootProcessVer3(std::unique_ptr<eng::Texture> rTex,
                                                       eng::Ref<eng::Camera> camera,
                                                       Success successCallBack,
                                                       Callback endCallBack, Callback fallCallBack,
                                                       bool opaque) {
    auto end = [&endCallBack] { Guarded("Snapshot: the end callback", endCallBack); };
    if (!rTex || !camera.Get()) {
        SetCameraActive(camera.Get(), false);
        Fail(fallCallBack);
        end();
        co_return;
    }
    // Done before the wait, so the frame about to be drawn already shows the stage's current
    // background.
    if (opaque) SetBgToShoot();
    SetCameraActive(camera.Get(), true);
    camera->targetTexture = rTex.get();
    // A routine that dies while it waits (the doll disabled, the scene going) still lets go of
    // the target before it is freed, rests the camera and says the picture failed.
    struct Unfinished {
        eng::Ref<eng::Camera> cam;
        // These refer to the routine's own parameters, which outlive this local when the frame is
        // destroyed.
        const Callback& fail;
        const Callback& end;
        bool done = false;
        ~Unfinished() {
            if (done) return;
            if (eng::Camera* c = cam.Get()) {
                c->targetTexture = nullptr;
                SetCameraActive(c, false);
            }
            Fail(fail);
            Guarded("Snapshot: the end callback", end);
        }
    } unfinished{camera, fallCallBack, endCallBack};
    co_await eng::WaitForEndOfFrame{};
    // From here the code below cleans up and reports; without this flag the destructor would run
    // the callbacks a second time.
    unfinished.done = true;

    eng::Pixels picture;
    bool ok = false;
    // Looked up again, since the camera may have been destroyed during the wait.
    eng::Camera* cam = camera.Get();
    try {
        eng::Renderer* r = CurrentRenderer();
        if (!r || !cam) throw std::runtime_error("the renderer or the camera is gone");
        // The read works on the renderer's current target, so ours is set for the read and the
        // former one put back.
        eng::Texture* previous = r->GetRenderTarget();
        r->SetRenderTarget(rTex.get());
        picture = r->ReadPixels();
        r->SetRenderTarget(previous);
        if (picture.Empty() || picture.width != rTex->width || picture.height != rTex->height)
            throw std::runtime_error("nothing was read back");
        if (opaque) {
            // Pixels are four bytes with alpha last, so alpha sits at 3, 7, 11 and so on: 160000
            // writes for a 400 x 400 portrait.
            for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        }
        ok = true;
    } catch (const std::exception& e) {
        eng::log::Warn(std::string("Snapshot: the picture failed: ") + e.what());
    }
    // The camera must let go before the target is freed. The comparison leaves alone a different
    // target set in the meantime.
    if (cam && cam->targetTexture == rTex.get()) cam->targetTexture = nullptr;
    rTex.reset();
    SetCameraActive(cam, false);
    if (ok) {
        Guarded("Snapshot: the success callback", [&] {
            if (successCallBack) successCallBack(std::move(picture));
        });
    } else {
        Fail(fallCallBack);
    }
    end();
}

}  // namespace pellavine
