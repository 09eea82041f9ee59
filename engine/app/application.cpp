/*
 * Runs the engine as an SDL application: Init opens a window or an offscreen surface, then each
 * Step pumps SDL events into Input, moves the manual clock if there is one and ticks the engine,
 * and RunFrame adds the frame cap. Background changes take a detour: the event pump only queues
 * them in pendingPauses_, and hooks registered by the constructor deliver them inside the tick,
 * around Input's own queue. A third hook, at the end of the frame, tells newly live components
 * that the app is running. Resumes and that launch notice both go through MarkRunning, which keeps
 * one set of ids already told.
 */
#include "engine/app/application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/frame_pacing.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "engine/render/sdl_renderer.h"

namespace eng {

Application::Application(AppConfig config) : config_(std::move(config)) {
    // At least one pixel each way: Init divides by these to scale the window.
    config_.screenWidth = std::max(1, config_.screenWidth);
    config_.screenHeight = std::max(1, config_.screenHeight);
    usesManual_ = config_.headless || config_.manualClock;
    engine_ = std::make_unique<Engine>(usesManual_ ? static_cast<Clock*>(&manual_) : nullptr);
    // Around the Input phase's queue (order 0, where focus changes are handled): a return from
    // the background is told before the focus comes back, a leave after the focus has gone.
    resumeHook_ = engine_->AddPhaseHook(
        Phase::Input, [this] { DeliverPauses(true); }, -1);
    pauseHook_ = engine_->AddPhaseHook(
        Phase::Input, [this] { DeliverPauses(false); }, 1);
    launchHook_ = engine_->AddPhaseHook(Phase::EndOfFrame, [this] {
        // Else told when the app comes back.
        if (!background_ && engine_->LiveEpoch() != toldEpoch_) MarkRunning(/*tell=*/true);
    });
}

Application::~Application() {
    engine_.reset();  // scene and services (the renderer among them) before the window
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DrawSystem& Application::Draw() {
    return engine_->GetService<DrawSystem>();
}
Input& Application::GetInput() {
    return engine_->GetService<Input>();
}

bool Application::Init() {
    // One pointer: no mouse events made from touches or touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (config_.headless) {
        // No display and no speakers: a headless run is silent (it still records what it plays).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(std::string("SDL video: ") + SDL_GetError());
        return false;
    }
    sdlVideo_ = true;

    std::unique_ptr<SdlRenderer> r;
    if (config_.headless) {
        r = SdlRenderer::CreateOffscreen(config_.screenWidth, config_.screenHeight);
    } else {
        // The window keeps the device's aspect, scaled down to fit the desktop.
        int w = config_.screenWidth, h = config_.screenHeight;
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            // One factor for both sides keeps the aspect, and 1.0 stops enlarging. A 1080 x 1920
            // device on 1920 x 1040 usable pixels gives min(1, 1.6, 0.4875), a window of about 526
            // x 936.
            const float s = std::min({1.0f, usable.w * 0.9f / w, usable.h * 0.9f / h});
            w = std::max(1, static_cast<int>(w * s));
            h = std::max(1, static_cast<int>(h * s));
        }
        window_ =
            SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log::Error(std::string("window: ") + SDL_GetError());
            return false;
        }
        r = SdlRenderer::CreateForWindow(window_, config_.vsync);
    }
    if (!r) return false;
    renderer_ = r.get();
    engine_->vsync = config_.vsync;
    // Focus changes are not pauses (see the header); this application delivers pauses itself.
    GetInput().pauseOnFocusLoss = false;
    DrawSystem& draw = Draw();
    draw.SetRenderer(std::move(r));
    draw.SetLogicalSize(config_.logicalSize);
    lastW_ = renderer_->DeviceWidth();
    lastH_ = renderer_->DeviceHeight();
    draw.SetScreenPixels(lastW_, lastH_);
    // Takes positions as fractions of the surface: nx 0.5 on a 1080 wide surface is device x 540.
    // The size is read on each call, so a resize needs no new mapping.
    GetInput().toLogical = [this](float nx, float ny) {
        return renderer_->DeviceToLogical(
            {nx * renderer_->DeviceWidth(), ny * renderer_->DeviceHeight()});
    };
    log::Info(std::string("display: ") + (config_.headless ? "offscreen " : "window ") +
              std::to_string(lastW_) + "x" + std::to_string(lastH_) + " device pixels");
    return true;
}

void Application::PumpEvents() {
    Input& input = GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) engine_->RequestQuit();
        OnLifecycleEvent(e);
        input.HandleSdlEvent(e);
    }
    if (renderer_) {
        const int w = renderer_->DeviceWidth(), h = renderer_->DeviceHeight();
        if (w != lastW_ || h != lastH_) {
            lastW_ = w;
            lastH_ = h;
            Draw().SetScreenPixels(w, h);
            onScreenResized.Raise(w, h);
        }
    }
}

void Application::OnLifecycleEvent(const SDL_Event& e) {
    bool toBackground = background_;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) {
        toBackground = true;
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        // Coming to the foreground with the window still minimised leaves the app in the
        // background.
        toBackground = minimised_;
    } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                toBackground = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // Restored, or shown again from the task bar; a restore of a maximised window
                // that was never minimised changes nothing.
                if (!minimised_) return;
                minimised_ = false;
                toBackground = false;
                break;
            default:
                return;
        }
    } else {
        return;
    }
    // Minimising and SDL's background event can both report one departure; only a real change is
    // queued, so the queue alternates.
    if (toBackground == background_) return;
    background_ = toBackground;
    pendingPauses_.push_back(toBackground);
}

// Called twice a tick. With a pause then a resume queued, the first call stops at the pause and
// the second delivers both in order; with a resume then a pause, each call delivers one.
void Application::DeliverPauses(bool onlyResumes) {
    size_t n = 0;
    while (n < pendingPauses_.size() && !(onlyResumes && pendingPauses_[n])) {
        const bool paused = pendingPauses_[n++];
        engine_->SendApplicationPause(paused);
        // Those that went live in the background have now had their resume.
        if (!paused) MarkRunning(/*tell=*/false);
    }
    pendingPauses_.erase(pendingPauses_.begin(), pendingPauses_.begin() + n);
}

namespace {
// The mask works as a modulo only because table sizes are powers of two (64, then doubled).
size_t SlotOf(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask;
}
}  // namespace

bool Application::IdSet::Contains(uint64_t key) const {
    if (slots_.empty()) return false;
    const size_t mask = slots_.size() - 1;
    // Linear probing, wrapping at the end. It stops because Insert keeps at least half the slots
    // empty.
    for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        if (slots_[i] == key + 1) return true;
        if (slots_[i] == 0) return false;
    }
}

void Application::IdSet::Insert(uint64_t key) {
    // With 64 slots the 33rd key gives 66 > 64, and the keys are hashed again into 128, since the
    // mask has changed. The recursion goes one level: the old keys fill at most a quarter of the
    // new table.
    if (2 * (size_ + 1) > slots_.size()) {  // at most half full
        std::vector<uint64_t> old;
        old.swap(slots_);
        slots_.assign(std::max<size_t>(64, old.size() * 2), 0);
        size_ = 0;
        for (uint64_t k : old)
            if (k) Insert(k - 1);
    }
    const size_t mask = slots_.size() - 1;
    for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        if (slots_[i] == key + 1) return;
        if (slots_[i] == 0) {
            slots_[i] = key + 1;
            ++size_;
            return;
        }
    }
}

void Application::IdSet::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    size_ = 0;
}

// The epoch is noted before the walk, so a component that goes live inside a callback makes a
// later end-of-frame hook walk again.
void Application::MarkRunning(bool tell) {
    // A list that only grows would keep every component ever made: now and then it is made
    // afresh from the live ones.
    toldEpoch_ = engine_->LiveEpoch();
    const bool prune = toldRunning_.Size() > 2 * engine_->LiveComponentCount() + 256;
    if (prune) keptTold_.Clear();
    walk_.clear();
    walk_.push_back(&engine_->Root());
    while (!walk_.empty()) {
        SceneObject* o = walk_.back();
        walk_.pop_back();
        // Skips the whole subtree, as the children are pushed only further down.
        if (!o->ActiveSelf() || o->IsDestroyRequested()) continue;
        // Indexed, with the size read anew each time, since a callback may add components and so
        // invalidate an iterator.
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
            const ObjectId id = c->Id();
            // Generation in the high half: index 5 reused at generation 2 gives 0x200000005, a
            // different key from generation 1, so the newcomer is told too.
            const uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
            const bool told = toldRunning_.Contains(key);
            if (prune) keptTold_.Insert(key);
            if (told) continue;
            // Recorded before the call, so a handler that throws is not called again on the next
            // walk.
            toldRunning_.Insert(key);
            if (!tell) continue;
            try {
                c->OnApplicationPause(false);
            } catch (const std::exception& ex) {
                log::Error(std::string("OnApplicationPause failed: ") + ex.what());
            }
        }
        // Pushed in reverse, so the first child is popped first and components hear in scene
        // order.
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            walk_.push_back(it->get());
    }
    if (prune) toldRunning_.Swap(keptTold_);
}

bool Application::RunFrame() {
    return RunFrame(config_.fixedStep);
}

bool Application::Step(double seconds) {
    if (engine_->QuitRequested()) return false;
    PumpEvents();
    // A negative step is taken as zero, so the manual clock does not run backwards. With a real
    // clock the argument is unused.
    if (usesManual_) manual_.Advance(std::max(0.0, seconds));
    engine_->Tick();
    return !engine_->QuitRequested();
}

bool Application::RunFrame(double seconds) {
    if (!Step(seconds)) return false;
    if (!usesManual_ && !engine_->vsync && engine_->targetFrameRate > 0) {
        // Frame cap: sleep what is left of the period; a late frame does not sleep.
        const FramePace pace =
            PaceFrame(nextFrameAt_, engine_->GetClock().Now(), 1.0 / engine_->targetFrameRate);
        nextFrameAt_ = pace.nextDeadline;
        // SDL_Delay takes whole milliseconds and the cast cuts: 12.3 ms left sleeps 12. The
        // deadline keeps the exact time, so the error does not add up.
        if (pace.sleep > 0.0005) SDL_Delay(static_cast<Uint32>(pace.sleep * 1000));
    }
    return !engine_->QuitRequested();
}

long Application::Run(long frames) {
    long n = 0;
    while (frames < 0 || n < frames) {
        const bool more = RunFrame();
        // Counted before the quit test, so the frame that ended the run is included.
        ++n;
        if (!more) break;
    }
    return n;
}

bool Application::SaveScreenshot(const std::string& path) {
    Pixels p = Draw().Capture();
    if (p.Empty()) {
        log::Error("screenshot: nothing to read back");
        return false;
    }
    if (!image::SavePNG(p, path)) return false;
    log::Info("screenshot saved: " + path);
    return true;
}

}  // namespace eng
