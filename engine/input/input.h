#pragma once
// Input (an engine service): the mouse and the first touch as one primary pointer, the wheel,
// text input, the back signal (Android back key and Escape), and focus / pause of the
// application. Raw events are queued (from SDL, or injected by tests and the automation driver)
// and handled at the Input phase of the next frame, so injected taps take the same path as real
// ones: hit test of the topmost raycast target, then the pointer handlers (pointer_events.h).
//
// Usage:
//   auto& input = engine.GetService<eng::Input>();
//   input.InjectTap({0, 120});            // logical UI pixels, y up, origin at the centre
//   input.onBack.Add([] { ... });
//   if (input.PointerDownThisFrame()) ...
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/signal.h"
#include "engine/input/pointer_events.h"

namespace eng {

class Input : public Service {
  public:
    explicit Input(Engine& engine);
    ~Input() override;

    // --- injection (handled at the next Input phase, in order) ---
    void InjectPointerDown(Vec2 logical);
    void InjectPointerMove(Vec2 logical);
    void InjectPointerUp(Vec2 logical);
    void InjectTap(Vec2 logical) {
        InjectPointerDown(logical);
        InjectPointerUp(logical);
    }
    void InjectWheel(Vec2 lines);
    void InjectText(std::string utf8);
    void InjectBackspace();
    void InjectSubmit();
    void InjectBack();
    void InjectFocus(bool hasFocus);  // also pauses / resumes when pauseOnFocusLoss
    // A key press with its modifier state (SDL_Keymod bits); raised on onKey as it is.
    void InjectKey(SDL_Keycode key, uint16_t mod = KMOD_NONE);

    // Feeds one SDL event. `toLogical` maps a window point in normalized coordinates (0..1 from
    // the top-left) to logical UI space; set it once (the application does).
    void HandleSdlEvent(const SDL_Event& e);
    std::function<Vec2(float nx, float ny)> toLogical;
    bool pauseOnFocusLoss = true;

    // --- state, as of the current frame ---
    Vec2 PointerPosition() const { return position_; }
    bool PointerHeld() const { return held_; }
    bool PointerDownThisFrame() const { return downFrame_ == frame_; }
    bool PointerUpThisFrame() const { return upFrame_ == frame_; }
    bool BackThisFrame() const { return backFrame_ == frame_; }
    Vec2 WheelThisFrame() const { return wheelFrame_ == frame_ ? wheel_ : Vec2{}; }
    bool Dragging() const { return dragging_; }

    Event<> onBack;
    // A file dropped on the window (its path), raised as the event arrives.
    Event<std::string> onFileDropped;
    // Every key press (desktop shortcuts), with the SDL key code and modifier bits.
    Event<SDL_Keycode, uint16_t> onKey;

    // Pixels the pointer must move from its press before a drag begins (logical pixels).
    float dragThreshold = 12;

    // The selected object (input fields); null clears.
    void Select(SceneObject* obj);
    SceneObject* Selected() const { return selected_.Get(); }

    // Processes queued events now (the Input phase hook calls this).
    void ProcessQueue();

  private:
    enum class Kind { Down, Move, Up, Wheel, Text, Backspace, Submit, Back, Focus, Key };
    struct Raw {
        Kind kind;
        Vec2 v;
        std::string text;
        bool flag = false;
        SDL_Keycode key = SDLK_UNKNOWN;
        uint16_t mod = KMOD_NONE;
    };
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p);
    SceneObject* HitObject(Vec2 p);
    template <class H>
    static SceneObject* FindHandler(SceneObject* from, H** out);

    Engine& engine_;
    int hook_ = 0;
    std::vector<Raw> queue_;
    std::vector<Raw> work_;
    int64_t frame_ = 0;
    int64_t downFrame_ = -1, upFrame_ = -1, backFrame_ = -1, wheelFrame_ = -1;
    Vec2 position_, pressPosition_, wheel_;
    bool held_ = false;
    bool dragging_ = false;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    Ref<SceneObject> downObj_, clickObj_, dragObj_, selected_;
};

}  // namespace eng
