#pragma once
// Small helpers the screens share: game-time callbacks, shuffling, countdown text and the
// snapshot target format.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/render_format.h"

namespace pellavine {

class Extensions {
  public:
    using Action = std::function<void()>;

    // Waits `time` seconds of scaled game time, then calls back. Start it on your component:
    //   _routine = StartRoutine(Extensions::DelayCallBackByTime(cb, 4.0f));
    // Failures of the callback are not caught here (the routine scheduler logs them).
    static eng::Routine DelayCallBackByTime(Action callback, float time);
    // Waits for the end of the current frame, then calls back.
    static eng::Routine DelayCallBackByFrame(Action callback);

    // Fisher-Yates from the back; lists of 0 or 1 elements are left alone and draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = Draw(n);  // 0 .. n-1
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // Countdown text "MM:SS" (minutes not wrapped at 60).
    static std::string ConvertFloatToTimeString(float _floatValue);

    // The first render-target format the device can render to, in the game's order of preference.
    static eng::RenderTextureFormat GetRenderTextureFormat(const eng::RenderDevice* device);

    // How many numbers Shuffle has drawn so far (tests read it).
    static uint64_t RandomDraws() { return draws_; }

  private:
    static size_t Draw(size_t n);
    static std::mt19937& Rng();
    static inline uint64_t draws_ = 0;
};

}  // namespace pellavine
