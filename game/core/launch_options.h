#pragma once
// The command line of the game, parsed once by the launcher and readable by anything that needs
// it (LaunchOptions::Current()).
#include <string>

namespace pellavine {

struct LaunchOptions {
    bool headless = false;   // --headless: no display, offscreen drawing, manual clock
    long frames = -1;        // --frames N: run N frames then exit (< 0: until quit)
    int screenWidth = 1080;  // --screen WxH: the device's pixel size
    int screenHeight = 1920;
    bool screenGiven = false;
    std::string screenshot;  // --screenshot PATH: PNG of the last frame
    bool vsync = false;      // --vsync
    bool demo = false;       // --demo: the engine demo scene instead of the game

    // Filled in by other parts of the game (see the stubs in launcher.cpp).
    bool automation = false;   // --automation: JSON commands on stdin, answers on stdout
    bool prefs = false;        // --prefs: print the stored keys and values, then exit
    std::string doll;          // --doll "<outfit string>": render a doll headless
    std::string out;           // --out PATH: where --doll writes its picture
    std::string assetsDir;     // --assets-dir DIR (or PELLAVINE_ASSETS_DIR)
    std::string dataDir;       // --data-dir DIR (or PELLAVINE_DATA_DIR)
    bool offline = false;      // --offline: the network reads as unreachable
    std::string ads;           // --ads fill|nofill|fail|slow: how the simulated ad networks answer
    std::string remoteConfig;  // --remote-config FILE: the simulated remote-configuration server
    std::string consent;       // --consent required|not_required|error
    // --contact-sheet PATH: the whole wardrobe on one PNG
    std::string contactSheet;
    std::string importLook;  // --import-look FILE: add a shared look to the archive at start

    bool help = false;

    // Parses argv; false with a message in `error` for an unknown option or a bad value.
    static bool Parse(int argc, char** argv, LaunchOptions& out, std::string& error);
    static std::string Usage();
    // The options of this run (defaults before the launcher parsed them).
    static const LaunchOptions& Current();
    static void SetCurrent(const LaunchOptions& o);
};

}  // namespace pellavine
