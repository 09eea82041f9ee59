#pragma once
// Fonts by name (an engine service). "Quicksand-Bold", "Quicksand-Regular", ... come from the
// Debian package fonts-quicksand; a name that cannot be found falls back to DejaVu Sans with one
// log line. One TTF_Font per name; its size is set for each measure and render.
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class FontLibrary : public Service {
  public:
    explicit FontLibrary(Engine& engine);
    ~FontLibrary() override;

    static constexpr const char* kDefaultFont = "Quicksand-Bold";

    // Adds a font file under a name (searched before the system folders).
    void Register(const std::string& name, const std::string& path);
    // Folders searched for "<name>.ttf" (after registered files).
    std::vector<std::string> searchDirs;

    // The font at a pixel size, or null when no font at all can be opened.
    TTF_Font* Get(const std::string& name, int pixelSize);
    // Path the name resolved to ("" if none).
    std::string ResolvedPath(const std::string& name);

  private:
    TTF_Font* Open(const std::string& name);
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    bool ttfReady_ = false;
};

}  // namespace eng
