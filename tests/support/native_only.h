#pragma once
// A test of something only a native build can do (start or kill a process) skips in the web
// build, which runs the suite under node, and says why:
//
//   TEST(Store, SurvivesSigkill) { PV_NATIVE_ONLY("kills a child process"); ... }
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define PV_NATIVE_ONLY(why) GTEST_SKIP() << "native build only: " << (why)
#else
#define PV_NATIVE_ONLY(why) static_cast<void>(0)
#endif
