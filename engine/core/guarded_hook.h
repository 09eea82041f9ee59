#pragma once
// Calls a component hook so that an exception it throws is logged and the frame goes on.
//   GuardedHook("Update", c, [&] { c->Update(); });
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

void LogHookFailure(const char* what, const Component* c, const std::exception& ex);

template <class Fn>
void GuardedHook(const char* what, Component* c, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        LogHookFailure(what, c, ex);
    }
}

}  // namespace eng
