#include "engine/ui/font_library.h"

#include <filesystem>

#include "engine/core/log.h"

namespace eng {

namespace {
const char* kFallbacks[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

FontLibrary::FontLibrary(Engine&) {
    searchDirs = {std::string(PV_SOURCE_DIR) + "/assets/fonts",
                  "/usr/share/fonts/truetype/quicksand", "/usr/share/fonts/truetype/dejavu"};
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log::Error(std::string("SDL_ttf init: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
    for (auto& [name, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    // TTF_Quit is left to process exit: other engines in the same process may still use it.
}

void FontLibrary::Register(const std::string& name, const std::string& path) {
    files_[name] = path;
}

std::string FontLibrary::ResolvedPath(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    for (auto& dir : searchDirs) {
        std::string p = dir + "/" + name + ".ttf";
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return "";
}

TTF_Font* FontLibrary::Open(const std::string& name) {
    std::string path = ResolvedPath(name);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 32);
    if (!f) {
        for (const char* fb : kFallbacks) {
            f = TTF_OpenFont(fb, 32);
            if (f) {
                log::Warn("font '" + name + "' not found; using " + fb);
                break;
            }
        }
    }
    if (!f) log::Error("no font can be opened for '" + name + "'; texts are not drawn");
    return f;
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    auto it = fonts_.find(name);
    if (it == fonts_.end()) it = fonts_.emplace(name, Open(name)).first;
    TTF_Font* f = it->second;
    if (f && TTF_SetFontSize(f, std::max(1, pixelSize)) != 0) return nullptr;
    return f;
}

}  // namespace eng
