#pragma once
// What differs when the game runs as a web page (an Emscripten build); everywhere else these do
// what a desktop or a phone does.
//
//   plat::web::RunMainLoop(app, frames);  // the frame loop; a browser paces it itself
//   plat::web::StoreChanged();           // after a write to the player's folder
//   plat::web::Online();                 // the browser's own answer (navigator.onLine)
//   plat::web::InBrowser();              // a page (not node): its gallery is the downloads
//
// A page that is hidden (another tab, the phone's home screen) is an app gone to the
// background: the page script (platform/web/pre.js) reports each change, the game hears the
// phone's SDL_APP_*ENTERBACKGROUND / *ENTERFOREGROUND events, one frame runs at once so that it
// hears the pause before the browser stops the page, and no frame runs until it is shown again.
// The page also stops its sound while hidden.
//
// In a browser the player's folder lives in the page's IndexedDB (IDBFS): the files are in
// memory, and a write reaches IndexedDB only when the page syncs it, so every store commit asks
// for a sync (the page also syncs when it is hidden or left). The page's script
// (platform/web/pre.js) mounts that folder and the read-only data before the game starts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Application;
}

namespace plat::web {

// True in an Emscripten build, whether in a browser or under node.
constexpr bool kWebBuild =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

// Runs `frames` frames (< 0: until quit). On a desktop or phone this is Application::Run. In a
// browser the page calls Application::Step once an animation frame and this call does not
// return: the page, not a sleep, paces the frames.
void RunMainLoop(eng::Application& app, long frames);

// Asks the page to copy the player's folder to IndexedDB; several asks while one copy runs make
// one more copy after it. Nothing to do outside a browser.
void StoreChanged();

// Whether the browser says it is online; only called in a web build.
bool Online();

// True when the game runs in a web page (not under node, not natively).
bool InBrowser();

// Hands `bytes` to the browser as a download named `fileName` (its type from the extension):
// a page's files live in memory, so the browser's downloads are where a picture is kept. True
// when the browser took the file; false, with the reason in `why`, when it cannot save files.
bool Download(const std::vector<uint8_t>& bytes, std::string_view fileName,
              std::string* why = nullptr);

}  // namespace plat::web
