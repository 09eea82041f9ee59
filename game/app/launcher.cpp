#include "game/app/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace pellavine {

int RunLauncher(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: pellavine [--headless] [--frames N]\n");
            return 0;
        } else {
            std::fprintf(stderr, "unknown option: %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    eng::ManualClock manual;
    eng::Engine engine(headless ? static_cast<eng::Clock*>(&manual) : nullptr);
    for (long f = 0; frames < 0 || f < frames; ++f) {
        if (headless) manual.Advance(1.0 / 60.0);
        engine.Tick();
        if (engine.QuitRequested()) break;
    }
    return 0;
}

}  // namespace pellavine
