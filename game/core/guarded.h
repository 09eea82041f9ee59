#pragma once
// The game's rule for failures it can live with: one log line, and the game goes on. A
// completion, a banner refresh or an outfit step that throws must not stop the flow that called
// it, and must not take the frame down with it.
//
//   Guarded("Loading: the end transition", [&] { ... });
//   Guarded("UIManager: a spawn completion", act);  // an empty std::function is skipped
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/log.h"

namespace pellavine {

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    if constexpr (std::is_same_v<std::remove_cvref_t<Fn>, std::function<void()>>) {
        if (!fn) return;
    }
    try {
        fn();
    } catch (const std::exception& e) {
        eng::log::Warn(std::string(what) + " failed: " + e.what());
    } catch (...) {
        eng::log::Warn(std::string(what) + " failed");
    }
}

}  // namespace pellavine
