#pragma once
// Fonts by name (an engine service). A name is a file "<name>.ttf" in the Fonts folder of the game
// data (AssetStore::DataRoot()), which the build fills from Debian's fonts-quicksand
// ("Quicksand-Bold" is the one the game draws with); no system folder is read, since a phone has
// none. A name that cannot be opened falls back to kDefaultFont with one log line; without that
// either, texts are not drawn (one error line). One TTF_Font per name; its size is set for each
// measure and render.
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

#include "engine/core/engine.h"

namespace eng {

class FontLibrary : public Service {
  public:
    explicit FontLibrary(Engine& engine);
    ~FontLibrary() override;

    static constexpr const char* kDefaultFont = "Quicksand-Bold";
    static constexpr const char* kFontFolder = "Fonts";  // inside the data folder

    // Adds a font file under a name (looked up before the data folder).
    void Register(const std::string& name, const std::string& path);

    // The font at a pixel size, or null when no font at all can be opened.
    TTF_Font* Get(const std::string& name, int pixelSize);
    // Path the name resolved to ("" if none).
    std::string ResolvedPath(const std::string& name);
    // The folder fonts are read from: <data root>/Fonts.
    std::string FontDir() const;

  private:
    TTF_Font* Open(const std::string& name);
    Engine& engine_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    bool ttfReady_ = false;
};

}  // namespace eng
