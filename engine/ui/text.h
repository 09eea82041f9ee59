#pragma once
// A text on the UI (SDL2_ttf). The rendered picture is cached and made again only when what it
// shows changes (text, font, size, wrap width, alignment, device pixel scale); the colour is a
// tint, so colour changes and fades cost nothing.
//
// Usage:
//   auto* t = obj->AddComponent<eng::Text>();
//   t->SetText("Play");  t->fontSize = 64;  t->color = eng::Color::FromBytes(90, 40, 80);
#include <memory>
#include <string>

#include "engine/render/graphic.h"

namespace eng {

class Text : public Graphic {
  public:
    PV_CLONEABLE(Text)
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text();
    Text(const Text& o);
    ~Text() override;

    std::string text;
    std::string font = "Quicksand-Bold";
    int fontSize = 48;  // logical pixels; the largest size when bestFit
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;        // break lines at the rect's width
    bool upperCase = false;  // shown in upper case (the text itself is kept)
    bool bestFit = false;    // shrink from fontSize down to minFontSize until it fits the rect
                             // (width and height; without wrap the one line must fit the width)
    int minFontSize = 10;
    float lineSpacing = 1.0f;  // multiple of the font's line height

    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }
    // What is drawn (upper-cased when asked).
    std::string DisplayText() const;
    // Size the text was last laid out at (after best fit); 0 before the first draw.
    int ResolvedFontSize() const { return resolvedSize_; }
    // Size of the laid-out text block in logical pixels for a given width (wrap) .
    Vec2 PreferredSize(float width);
    // How many times the picture has been made (tests check the cache with it).
    int RenderCount() const { return renderCount_; }

    void Draw(DrawContext& ctx) override;
    void ReleaseRendererResources() override;

  private:
    struct Params {
        int size, align;
        bool wrap, upper;
        int fit;
        float spacing, pixelScale, width, height;
        bool operator==(const Params&) const = default;
    };
    struct Cache;
    bool Layout(int pixelSize, float maxWidthPx, std::string& display,
                std::vector<std::string>& lines, float& blockW, float& blockH);
    void Rebuild(DrawContext& ctx, const Params& params);
    std::unique_ptr<Cache> cache_;
    int resolvedSize_ = 0;
    int renderCount_ = 0;
};

}  // namespace eng
