/*
 * Turns the command line into LaunchOptions and runs the mode it asks for. RunLauncher parses,
 * publishes the options, applies the folders and simulator settings, and then either returns the
 * result of a tool (stored keys, contact sheet, doll picture) or starts the application with the
 * demo or the game scenes. From there the run is driven by automation commands, the main loop or a
 * screenshot request. The exit code is 2 for a bad command line and 1 when the display cannot
 * start or the screenshot is not saved.
 */
#include "game/app/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/app/application.h"
#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_system.h"
#include "engine/testing/automation.h"
#include "engine/testing/driver.h"
#include "game/app/boot_scene.h"
#include "game/core/launch_options.h"
#include "game/core/logical_size.h"
#include "game/dev/contact_sheet.h"
#include "game/dev/demo_scene.h"
#include "game/dev/doll_preview.h"
#include "game/dev/prefs_tool.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/preference_store.h"
#include "platform/sdk/sim.h"
#include "platform/web.h"

namespace pellavine {

namespace {

// Holds default options until RunLauncher stores the parsed ones.
LaunchOptions g_current;

// Accepts a whole decimal number and nothing after it: "12" passes, while "12x", an empty text and
// a number too big for long fail. errno is cleared first because strtol sets it on overflow but
// does not reset it on success. `out` is written on success only.
bool ParseLong(const char* s, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0') return false;
    out = v;
    return true;
}

// "1080x1920" splits at index 4 into "1080" and "1920"; "1080x" fails because its second half is
// empty. The range check comes before the casts, so the values always fit an int, and w and h stay
// untouched on any failure.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!ParseLong(s.substr(0, x).c_str(), a) || !ParseLong(s.substr(x + 1).c_str(), b))
        return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

const LaunchOptions& LaunchOptions::Current() {
    return g_current;
}
void LaunchOptions::SetCurrent(const LaunchOptions& o) {
    g_current = o;
}

// Written by hand and not tied to Parse, so an option added there needs its line here as well.
std::string LaunchOptions::Usage() {
    return "usage: pellavine [options]\n"
           "  --headless            no display: draw offscreen, manual clock at 1/60 s a frame\n"
           "  --frames N            run N frames, then exit\n"
           "  --screen WxH          device pixel size (default 1080x1920); the window keeps its "
           "aspect\n"
           "  --screenshot PATH     save the last frame as PNG\n"
           "  --vsync               wait for the display's refresh instead of the 60 fps cap\n"
           "  --demo                show the engine demo scene\n"
           "  --automation          JSON commands on standard input, one answer a line on standard "
           "output\n"
           "  --prefs               print the stored keys and values of the player's store, then "
           "exit\n"
           "  --doll OUTFIT         render a doll in that outfit string headless (with --out "
           "PATH)\n"
           "  --out PATH            picture written by --doll\n"
           "  --contact-sheet PATH  every tab icon, thumbnail and a grid of dolls on one PNG\n"
           "  --import-look FILE    add a shared look (a Pellavine look PNG) to the archive\n"
           "  --assets-dir DIR      read-only game data folder (also PELLAVINE_ASSETS_DIR)\n"
           "  --data-dir DIR        writable player data folder (also PELLAVINE_DATA_DIR)\n"
           "  --offline             the network reads as unreachable\n"
           "  --ads MODE            simulated ads: fill, nofill, fail or slow (default fill)\n"
           "  --remote-config FILE  simulated remote-configuration server (default\n"
           "                        remote_config.json in the data folder)\n"
           "  --consent MODE        simulated consent: required, not_required or error\n"
           "  --help                this text\n";
}

// Starts from fresh options, so whatever `o` held is dropped. It stops at the first bad argument
// with `error` set, leaving in `o` what was read so far. When a value option is repeated, the last
// one wins.
bool LaunchOptions::Parse(int argc, char** argv, LaunchOptions& o, std::string& error) {
    o = LaunchOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. The argument is taken as it is, even when it looks like an option: "--out
        // --demo" sets the path to "--demo". At the end of the line it sets `error` and returns
        // null, and the caller gives up.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("a number of frames");
            if (!v) return false;
            // 0 is accepted; with --screenshot it selects the open-ended run at the end of
            // RunLauncher.
            if (!ParseLong(v, o.frames) || o.frames < 0) {
                error = std::string("--frames: not a frame count: ") + v;
                return false;
            }
        } else if (a == "--screen") {
            const char* v = value("WxH");
            if (!v) return false;
            if (!ParseSize(v, o.screenWidth, o.screenHeight)) {
                error = std::string("--screen: expected WxH (16..16384), got ") + v;
                return false;
            }
            // Tells a size that was asked for from the default one, which the two numbers alone
            // cannot.
            o.screenGiven = true;
        } else if (a == "--screenshot") {
            const char* v = value("a path");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--vsync") {
            o.vsync = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--automation") {
            o.automation = true;
        } else if (a == "--prefs") {
            o.prefs = true;
        } else if (a == "--doll") {
            const char* v = value("an outfit string");
            if (!v) return false;
            o.doll = v;
        } else if (a == "--out") {
            const char* v = value("a path");
            if (!v) return false;
            o.out = v;
        } else if (a == "--import-look") {
            const char* v = value("a file");
            if (!v) return false;
            o.importLook = v;
        } else if (a == "--contact-sheet") {
            const char* v = value("a path");
            if (!v) return false;
            o.contactSheet = v;
        } else if (a == "--assets-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            o.assetsDir = v;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--ads") {
            const char* v = value("fill, nofill, fail or slow");
            if (!v) return false;
            // Parsed here just to refuse a bad word early with a clear message. The text itself is
            // stored, and RunLauncher parses it again for the simulator; --consent works the same
            // way.
            if (!plat::sdk::ParseAdFill(v)) {
                error = std::string("--ads: expected fill, nofill, fail or slow, got ") + v;
                return false;
            }
            o.ads = v;
        } else if (a == "--remote-config") {
            const char* v = value("a file");
            if (!v) return false;
            o.remoteConfig = v;
        } else if (a == "--consent") {
            const char* v = value("required, not_required or error");
            if (!v) return false;
            if (!plat::sdk::ParseConsentMode(v)) {
                error =
                    std::string("--consent: expected required, not_required or error, got ") + v;
                return false;
            }
            o.consent = v;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

int RunLauncher(int argc, char** argv) {
    LaunchOptions opt;
    std::string error;
    if (!LaunchOptions::Parse(argc, argv, opt, error)) {
        std::fprintf(stderr, "%s (see --help)\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }
    // Stored before any tool or scene starts, so code that asks LaunchOptions::Current() sees this
    // run's options.
    LaunchOptions::SetCurrent(opt);

    // Folders first: every mode below reads or writes through them.
    if (!opt.dataDir.empty()) plat::SetWritableDir(opt.dataDir);
    if (!opt.assetsDir.empty()) plat::SetDataDir(opt.assetsDir);
    if (opt.offline) plat::Network::ForceOffline(true);
    plat::sdk::SimSettings& sim = plat::sdk::SimSettings::Current();
    // A text that does not parse leaves the simulator's setting and its given flag as they were;
    // the same holds for consent below.
    if (auto f = plat::sdk::ParseAdFill(opt.ads)) {
        sim.ads = *f;
        sim.adsGiven = true;
    }
    if (auto c = plat::sdk::ParseConsentMode(opt.consent)) {
        sim.consent = *c;
        sim.consentGiven = true;
    }
    sim.remoteConfigFile = opt.remoteConfig;

    // The tools return before the application is set up here. If several are given, the first in
    // this order runs: the stored keys, the contact sheet, then the doll.
    if (opt.prefs) return PrintPrefs(std::cout);
    if (!opt.contactSheet.empty()) return RenderContactSheet(opt.contactSheet);
    // --out alone is enough to ask for a doll picture; the outfit string is then passed on without
    // one from the command line.
    if (!opt.doll.empty() || !opt.out.empty()) {
        return RenderDollPreview(opt.doll, opt.out, opt.screenWidth, opt.screenHeight);
    }

    eng::AppConfig cfg;
    // Automation implies headless, so it need not be given as well.
    cfg.headless = opt.headless || opt.automation;
    cfg.screenWidth = opt.screenWidth;
    cfg.screenHeight = opt.screenHeight;
    cfg.logicalSize = LogicalUISize(kReferenceUISize, opt.screenWidth, opt.screenHeight);
    cfg.vsync = opt.vsync;
    cfg.manualClock = opt.automation;
    eng::Application app(cfg);
    if (!app.Init()) {
        std::fprintf(stderr, "cannot start the display (see the log above)\n");
        return 1;
    }
    eng::Engine& engine = app.GetEngine();
    // The data folder has to be set before the scenes are built, because building them loads
    // pictures through the asset store.
    engine.GetService<eng::AssetStore>().SetDataRoot(plat::DataDir());
    // Nobody sees a headless frame: it is drawn only when a picture of it is asked for (the
    // screenshot below, automation's screenshot command, a camera drawing into a target).
    if (cfg.headless) app.Draw().drawEachFrame = false;

    // The demo neither opens the player's store here nor registers the game's scenes.
    if (opt.demo) {
        BuildDemoScene(engine);
    } else {
        // The player's store before anything of the game reads it.
        plat::PreferenceStore::SetDefault(
            plat::PreferenceStore::Open(plat::WritableDir() + plat::PreferenceStore::kFileName));
        // Both scenes are registered before the first is loaded, since the first one loads the
        // main scene by its index a few frames later.
        RegisterGameScenes(engine);
        engine.LoadScene(kFirstSceneIndex);
    }

    // Automation comes before the screenshot and frame options, which are not looked at here. The
    // session runs until its Run returns, and the exit code is then 0.
    if (opt.automation) {
        // Commands on stdin, one answer line each on stdout; logs stay on stderr.
        eng::Driver driver(app);
        eng::AutomationSession session(driver);
        session.Run(std::cin, std::cout);
        return 0;
    }

    if (opt.screenshot.empty()) {
        plat::web::RunMainLoop(app, opt.frames);  // in a browser: the page's frames, no return
        return 0;
    }
    // With --frames 10, nine frames run first, then the picture is requested and the tenth is
    // drawn by RunFrame. The request has to come before that frame, as it is the one to be
    // captured.
    if (opt.frames > 0) {
        // The picture of the last frame exactly as it was drawn (before its end-of-frame work).
        app.Run(opt.frames - 1);
        // The callback writes to this local through a reference, so it must answer before this
        // block ends. If it has not answered by the time RunFrame returns, the run counts as
        // failed and exits with 1.
        bool saved = false;
        app.Draw().RequestScreenshot(opt.screenshot, [&saved](bool ok) { saved = ok; });
        app.RunFrame();
        if (saved) eng::log::Info("screenshot saved: " + opt.screenshot);
        return saved ? 0 : 1;
    }
    // No frame count was given, so the picture is taken after the run has ended rather than during
    // a chosen frame.
    app.Run(opt.frames);  // until quit (or no frame at all): the state as it is now
    return app.SaveScreenshot(opt.screenshot) ? 0 : 1;
}

}  // namespace pellavine
