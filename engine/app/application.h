#pragma once
// The application shell: SDL set-up, a window or an offscreen surface, the engine with its clock,
// and the frame loop. One frame is RunFrame(): SDL events into Input, the clock moved, one
// engine Tick (which draws and presents), then the frame cap for real-clock runs.
//
//   window    resizable, keeps the device aspect (--screen WxH), letterboxes the logical UI;
//             real clock, frame cap engine.targetFrameRate (60) unless vsync
//   headless  SDL's dummy video driver, a software renderer on an offscreen surface of the
//             device size; manual clock at a fixed 1/60 s a frame, no cap (deterministic)
//
// Focus and pause are two things. A focus change (another window comes to the front) reaches
// components only as OnApplicationFocus. Pause is the app going to the background: SDL's
// SDL_APP_WILLENTERBACKGROUND / SDL_APP_DIDENTERFOREGROUND on a phone, minimising and restoring
// the window on a desktop; components get OnApplicationFocus(false) then
// OnApplicationPause(true), and OnApplicationPause(false) then OnApplicationFocus(true). Every
// component is also told OnApplicationPause(false) once, at the end of its first frame while the
// app is in the foreground: the resume after launch that a game can count on seeing.
//
// Usage:
//   eng::AppConfig cfg;  cfg.headless = true;  cfg.screenWidth = 1080;  cfg.screenHeight = 2400;
//   eng::Application app(cfg);
//   if (!app.Init()) return 1;
//   BuildScene(app.GetEngine());
//   app.Run(60);                      // or: while (app.RunFrame()) {}
//   app.SaveScreenshot("out.png");
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class DrawSystem;
class Input;
class SdlRenderer;

struct AppConfig {
    bool headless = false;
    int screenWidth = 1080;  // device pixels (the phone being imitated)
    int screenHeight = 1920;
    Vec2 logicalSize{1080, 1920};  // the game may change it later (DrawSystem::SetLogicalSize)
    bool vsync = false;
    // Manual clock (fixed step per frame); headless runs always use one.
    bool manualClock = false;
    double fixedStep = 1.0 / 60.0;  // seconds a frame with the manual clock
    std::string title = "Pellavine";
};

class Application {
  public:
    explicit Application(AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool Init();  // false (with a log line) when SDL or the renderer cannot start

    Engine& GetEngine() { return *engine_; }
    DrawSystem& Draw();
    Input& GetInput();
    SdlRenderer* Renderer() const { return renderer_; }
    const AppConfig& Config() const { return config_; }
    ManualClock* GetManualClock() { return usesManual_ ? &manual_ : nullptr; }
    bool Headless() const { return config_.headless; }

    // One frame; false once the engine was asked to quit (window closed, RequestQuit).
    bool RunFrame();
    // One frame without the frame cap, for a host that paces frames itself (a browser calls it
    // once an animation frame); RunFrame is Step plus the cap.
    bool Step(double seconds);
    // Frames with the manual clock advanced by `seconds` (automation's advance); real clock: one
    // frame.
    bool RunFrame(double seconds);
    // Runs `frames` frames (< 0: until quit). Returns the number run.
    long Run(long frames);
    // Draws the current state now and writes it as PNG.
    bool SaveScreenshot(const std::string& path);

    Event<int, int> onScreenResized;  // device pixels
    bool InBackground() const { return background_; }

  private:
    void PumpEvents();
    void OnLifecycleEvent(const SDL_Event& e);
    void DeliverPauses(bool onlyResumes);
    // Marks live components as told they run; `tell`: tells those not told yet.
    void MarkRunning(bool tell);
    AppConfig config_;
    ManualClock manual_;
    bool usesManual_ = false;
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    SdlRenderer* renderer_ = nullptr;  // owned by the DrawSystem
    bool sdlVideo_ = false;
    double nextFrameAt_ = 0;
    int lastW_ = 0, lastH_ = 0;
    // Background state as SDL reported it, and the changes not yet delivered to components
    // (true: to the background).
    bool background_ = false;
    bool minimised_ = false;
    std::vector<bool> pendingPauses_;
    // Components already told they run (ObjectId index and generation), and walk scratch.
    // Component ids, open addressing in one array: a component seen for the first time (a pooled
    // effect shown at last) costs no allocation once the array has grown to the screen's size.
    class IdSet {
      public:
        bool Contains(uint64_t key) const;
        void Insert(uint64_t key);
        void Clear();  // keeps the array
        size_t Size() const { return size_; }
        void Swap(IdSet& o) noexcept {
            slots_.swap(o.slots_);
            std::swap(size_, o.size_);
        }

      private:
        std::vector<uint64_t> slots_;  // key + 1; 0: empty
        size_t size_ = 0;
    };
    IdSet toldRunning_, keptTold_;
    std::vector<SceneObject*> walk_;
    // The engine's live epoch at the last walk: the scene is walked again only when some
    // component has gone live since, not every frame.
    uint64_t toldEpoch_ = ~uint64_t{0};
    int resumeHook_ = 0, pauseHook_ = 0, launchHook_ = 0;
};

}  // namespace eng
