/*
 * Resolves font names to files and opens each name once, on the first Get, keeping the result in
 * fonts_ for later calls. A registered path wins over the data folder, and Open tries the default
 * font when the asked one fails. All of it depends on SDL_ttf having started; otherwise Get
 * returns null at once.
 */
#include "engine/ui/font_library.h"

#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"

namespace eng {

FontLibrary::FontLibrary(Engine& engine) : engine_(engine) {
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

std::string FontLibrary::FontDir() const {
    return engine_.GetService<AssetStore>().DataRoot() + "/" + kFontFolder;
}

std::string FontLibrary::ResolvedPath(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    const std::string p = FontDir() + "/" + name + ".ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p : "";
}

TTF_Font* FontLibrary::Open(const std::string& name) {
    const std::string path = ResolvedPath(name);
    if (TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 32)) return f;
    const std::string why = path.empty() ? "not in " + FontDir() : "cannot be read: " + path;
    const std::string fallback = name == kDefaultFont ? "" : ResolvedPath(kDefaultFont);
    if (TTF_Font* f = fallback.empty() ? nullptr : TTF_OpenFont(fallback.c_str(), 32)) {
        log::Warn("font '" + name + "' " + why + "; using " + kDefaultFont);
        return f;
    }
    log::Error("no font can be opened for '" + name + "' (" + why + "); texts are not drawn");
    return nullptr;
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    auto it = fonts_.find(name);
    // A failed open is stored as null too, so it is logged once and not retried, even if Register
    // later adds a path for that name.
    if (it == fonts_.end()) it = fonts_.emplace(name, Open(name)).first;
    TTF_Font* f = it->second;
    // The handle is shared by every size of this name, so a caller finishes with it before asking
    // for another size. Sizes below 1 become 1.
    if (f && TTF_SetFontSize(f, std::max(1, pixelSize)) != 0) return nullptr;
    return f;
}

}  // namespace eng
