#pragma once
// What differs when the game runs as a web page (an Emscripten build); everywhere else these do
// what a desktop or a phone does.
//
//   plat::web::RunMainLoop(app, frames);  // the frame loop; a browser paces it itself
//   plat::web::StoreChanged();           // after a write to the player's folder
//   plat::web::Online();                 // the browser's own answer (navigator.onLine)
//
// In a browser the player's folder lives in the page's IndexedDB (IDBFS): the files are in
// memory, and a write reaches IndexedDB only when the page syncs it, so every store commit asks
// for a sync (the page also syncs when it is hidden or left). The page's script
// (platform/web/pre.js) mounts that folder and the read-only data before the game starts.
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

}  // namespace plat::web
