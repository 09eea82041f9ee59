#pragma once
// Generated pictures for the app shell's own pieces (popup frame, dimmer, close button, curtain,
// notices) until drawn art replaces them. A GeneratedGraphic makes its texture at the size it is
// drawn (device pixels times `resolution`) the first time it is drawn, and again only when that
// size changes; so scaling tweens cost nothing.
//
//   auto* g = obj->AddComponent<GeneratedGraphic>();
//   g->generator = [](int w, int h, float s) { return PanelPixels(w, h, s, PanelStyle{}); };
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"

namespace pellavine {

namespace shell_art {

// The shell's palette: soft pastels with a deep plum for text and outlines.
inline constexpr eng::Color kPlum = eng::Color::FromBytes(92, 52, 96);
inline constexpr eng::Color kRose = eng::Color::FromBytes(244, 150, 178);
inline constexpr eng::Color kBlush = eng::Color::FromBytes(255, 214, 226);
inline constexpr eng::Color kCream = eng::Color::FromBytes(255, 249, 246);
inline constexpr eng::Color kLilac = eng::Color::FromBytes(206, 184, 240);
inline constexpr eng::Color kMint = eng::Color::FromBytes(176, 228, 210);
inline constexpr eng::Color kGold = eng::Color::FromBytes(255, 214, 120);
inline constexpr eng::Color kDim = eng::Color::FromBytes(30, 14, 38);  // dimmer tone (alpha by use)

struct PanelStyle {
    eng::Color top = kCream;                                   // fill, top of the gradient
    eng::Color bottom = eng::Color::FromBytes(255, 236, 242);  // fill, bottom
    eng::Color outline = kRose;
    float radius = 56;        // logical pixels
    float outlineWidth = 10;  // logical pixels
    float shadow = 22;        // soft drop shadow below, logical pixels (drawn inside the rect)
    bool highlight = true;    // one soft highlight band near the top-left
};

// The steps the pictures are drawn with (also what the panels' check lays on every pixel).
float Clamp01(float v);
// Signed distance from (x, y) to a rounded box centred at (cx, cy) with half sizes (hx, hy).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r);
// `c` at coverage `a` laid over the straight-alpha RGBA floats at `dst`.
void Over(float* dst, eng::Color c, float a);

// w x h texture pixels; `scale` = texture pixels per logical pixel.
eng::Pixels PanelPixels(int w, int h, float scale, const PanelStyle& style);
// A round button face with a cross (close buttons).
eng::Pixels CloseButtonPixels(int w, int h, float scale);
// The transition curtain: pleated pastel cloth with a scalloped gold-trimmed leading (left)
// edge. `lead` and `trail` are the widths (logical pixels) of the edge zones left and right of
// the part that covers the screen.
eng::Pixels CurtainPixels(int w, int h, float scale, float lead, float trail);

}  // namespace shell_art

class GeneratedGraphic : public eng::Graphic {
  public:
    using Generator = std::function<eng::Pixels(int w, int h, float scale)>;
    Generator generator;
    float resolution = 1;  // texture pixels per device pixel
    int maxSize = 2048;    // texture pixels, either side

    void Draw(eng::DrawContext& ctx) override;
    int Generations() const { return generations_; }  // pictures made so far

  private:
    std::unique_ptr<eng::Texture> texture_;
    const eng::Renderer* renderer_ = nullptr;
    int w_ = 0, h_ = 0;
    int generations_ = 0;
};

}  // namespace pellavine
