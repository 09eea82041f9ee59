#include "platform/web.h"

#include "engine/app/application.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/sdl_renderer.h"
#include "engine/testing/driver.h"

// The bytes handed to the page's download (platform/web/pre.js); named arguments, not EM_ASM's
// numbered ones.
EM_JS(int, pv_download,
      (const unsigned char* data, size_t size, const char* name, const char* type), {
          if (!Module["pvDownload"]) return 1;
          return Module["pvDownload"](HEAPU8.subarray(data, data + size), UTF8ToString(name),
                                      UTF8ToString(type));
      });
#endif

namespace plat::web {

#ifdef __EMSCRIPTEN__

namespace {
struct Loop {
    eng::Application* app;
    long frames;
    long done;
    bool running;
};
Loop g_loop;
bool g_hidden = false;  // the page is hidden: the app is in the background
std::unique_ptr<eng::Driver> g_driver;
std::unique_ptr<eng::AutomationSession> g_session;

void StepOnce(Loop& loop) {
    const bool more = loop.app->Step(loop.app->Config().fixedStep);
    ++loop.done;
    if (!more || (loop.frames >= 0 && loop.done >= loop.frames)) {
        loop.running = false;
        emscripten_cancel_main_loop();
    }
}

void OneFrame(void* arg) {
    // A hidden page gets no animation frames from the browser; should one come all the same,
    // the app is still in the background, where it runs no frames.
    if (!g_hidden) StepOnce(*static_cast<Loop*>(arg));
}

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}
}  // namespace

void RunMainLoop(eng::Application& app, long frames) {
    if (frames == 0) return;
    g_loop = Loop{&app, frames, 0, true};
    // fps 0: the browser's animation frames; simulate an endless loop so the stack (and the app
    // on it) stays as it is.
    emscripten_set_main_loop_arg(OneFrame, &g_loop, 0, 1);
}

void StoreChanged() {
    EM_ASM({
        if (Module["pvSyncStore"]) Module["pvSyncStore"]();
    });
}

bool Online() {
    return EM_ASM_INT({ return (typeof navigator != "object" || navigator.onLine) ? 1 : 0; }) != 0;
}

bool InBrowser() {
    return EM_ASM_INT({ return typeof document == "object" ? 1 : 0; }) != 0;
}

bool Download(const std::vector<uint8_t>& bytes, std::string_view fileName, std::string* why) {
    const std::string name(fileName);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    const char* type = ext == "png"                    ? "image/png"
                       : ext == "jpg" || ext == "jpeg" ? "image/jpeg"
                                                       : "application/octet-stream";
    // 0: the browser took the file (platform/web/pre.js, Module.pvDownload).
    const int rc = pv_download(bytes.data(), bytes.size(), name.c_str(), type);
    if (rc == 0) return true;
    if (why) {
        *why = rc == 1   ? "this page cannot hand files to the browser"
               : rc == 2 ? "this browser cannot save a file from a page"
                         : "the browser refused the download of " + name;
    }
    return false;
}

}  // namespace plat::web

// The page was hidden (1) or shown again (0): platform/web/pre.js, on visibilitychange. The
// game hears what a phone's app hears when it leaves and comes back (Application and Input turn
// these into pause / resume and focus); on leaving, one frame runs now, before the browser stops
// the page, so that the game has heard it.
extern "C" EMSCRIPTEN_KEEPALIVE void pv_web_visibility(int hidden) {
    using plat::web::g_hidden;
    using plat::web::g_loop;
    using plat::web::Push;
    static bool away = false;  // the game was told it left
    g_hidden = hidden != 0;
    if (g_hidden && !away && g_loop.app && g_loop.running) {
        away = true;
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
        plat::web::StepOnce(g_loop);
    } else if (!g_hidden && away) {
        away = false;
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
    }
}

// The page's window into the running game (Module.pvQuery in platform/web/pre.js): the
// automation commands that only look (find, active, text, tree) and "state" (the frame count,
// the game's time, whether the app is in the background), answered while the browser runs the
// frames. "find" also gives "device": the object's centre in canvas pixels, where a
// test taps it through the browser's own input.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pv_web_query(const char* line) {
    using plat::web::g_driver;
    using plat::web::g_loop;
    using plat::web::g_session;
    static std::string answer;
    if (!g_session && g_loop.app) {
        g_driver = std::make_unique<eng::Driver>(*g_loop.app);  // says once: a real clock
        g_session = std::make_unique<eng::AutomationSession>(*g_driver);
    }
    nlohmann::json out;
    const nlohmann::json cmd = nlohmann::json::parse(line ? line : "", nullptr, false);
    const std::string verb =
        cmd.is_object() && cmd.contains("cmd") && cmd["cmd"].is_string() ? cmd["cmd"] : "";
    if (!g_session) {
        out = {{"ok", false}, {"error", "the game is not running"}};
    } else if (verb == "state") {
        // The frame clock and the app's place (the page's hide and show reach it as the
        // phone's background and foreground).
        const eng::Time& t = g_loop.app->GetEngine().GetTime();
        out = {{"ok", true},
               {"frame", t.frameCount},
               {"time", t.time},
               {"unscaledTime", t.unscaledTime},
               {"background", g_loop.app->InBackground()},
               {"hidden", plat::web::g_hidden}};
    } else if (verb != "find" && verb != "active" && verb != "text" && verb != "tree") {
        out = {{"ok", false}, {"error", "a page answers only find, active, text, tree and state"}};
    } else {
        out = g_session->Handle(line);
        eng::SdlRenderer* r = g_loop.app->Renderer();
        if (verb == "find" && r && out.value("ok", false) && out.contains("position")) {
            // The mapping is affine: two points give it back the other way.
            const eng::Vec2 a = r->DeviceToLogical({0, 0}), b = r->DeviceToLogical({1, 1});
            const float x = out["position"][0], y = out["position"][1];
            out["device"] = {(x - a.x) / (b.x - a.x), (y - a.y) / (b.y - a.y)};
        }
    }
    answer = out.dump();
    return answer.c_str();
}

namespace plat::web {

#else

void RunMainLoop(eng::Application& app, long frames) {
    app.Run(frames);
}

void StoreChanged() {}

bool Online() {
    return true;
}

bool InBrowser() {
    return false;
}

bool Download(const std::vector<uint8_t>&, std::string_view, std::string* why) {
    if (why) *why = "no browser to download to";
    return false;
}

#endif

}  // namespace plat::web
