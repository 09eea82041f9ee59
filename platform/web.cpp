#include "platform/web.h"

#include "engine/app/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/sdl_renderer.h"
#include "engine/testing/driver.h"
#endif

namespace plat::web {

#ifdef __EMSCRIPTEN__

namespace {
struct Loop {
    eng::Application* app;
    long frames;
    long done;
};
Loop g_loop;
std::unique_ptr<eng::Driver> g_driver;
std::unique_ptr<eng::AutomationSession> g_session;

void OneFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    const bool more = loop.app->Step(loop.app->Config().fixedStep);
    ++loop.done;
    if (!more || (loop.frames >= 0 && loop.done >= loop.frames)) emscripten_cancel_main_loop();
}
}  // namespace

void RunMainLoop(eng::Application& app, long frames) {
    if (frames == 0) return;
    g_loop = Loop{&app, frames, 0};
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

}  // namespace plat::web

// The page's window into the running game (Module.pvQuery in platform/web/pre.js): the
// automation commands that only look (find, active, text, tree), answered while the browser
// runs the frames. "find" also gives "device": the object's centre in canvas pixels, where a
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
    } else if (verb != "find" && verb != "active" && verb != "text" && verb != "tree") {
        out = {{"ok", false}, {"error", "a page answers only find, active, text and tree"}};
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

#endif

}  // namespace plat::web
