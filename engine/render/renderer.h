#pragma once
// The one drawing interface of the engine. The SDL2 backend implements it for a window and for an
// offscreen surface; everything that draws (UI graphics, the doll's skeleton, particles) goes
// through it. Coordinates handed to the renderer are logical UI pixels, y up, origin at the
// centre of the logical screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_format.h"

namespace eng {

// CPU-side picture: 8-bit RGBA, straight alpha, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    bool Empty() const { return width <= 0 || height <= 0; }
};

class Texture {
  public:
    virtual ~Texture() = default;
    int width = 0;
    int height = 0;
    // Every pixel has alpha 255: drawn at full alpha it needs no blending and hides what lies
    // under it. The renderer sets it for pictures it makes; whoever fills a render target with
    // an opaque picture may set it for the target.
    bool opaque = false;
};

// A picture as the game uses it: a region of a texture (pixels, top-left origin) and a pivot.
struct Sprite {
    std::string name;
    Texture* texture = nullptr;  // owned by whoever created the sprite (the asset store)
    Rect region;                 // in texture pixels, y down from the top-left corner
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};  // 9-slice borders in pixels: left, bottom, right, top
    float Width() const { return region.w; }
    float Height() const { return region.h; }
};

// One textured (or plain) quad: `local` is a rect in the quad's own space, `transform` maps it
// into logical UI pixels.
struct Quad {
    const Texture* texture = nullptr;  // nullptr draws a plain colour
    Rect source;                       // texture pixels (y down); ignored without a texture
    Rect local;
    Mat2D transform;
    Color color = Color::White();  // multiplied into the texture, straight alpha
};

class Renderer : public RenderDevice {
  public:
    ~Renderer() override = default;
    virtual std::unique_ptr<Texture> CreateTexture(const Pixels& pixels) = 0;
    // A w x h texture, every pixel transparent, to be filled with UpdateTextureRect. Renderers
    // that can make one without a whole-size picture in memory do.
    virtual std::unique_ptr<Texture> CreateClearTexture(int width, int height) {
        if (width <= 0 || height <= 0) return nullptr;
        return CreateTexture(
            Pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)});
    }
    virtual void DrawQuad(const Quad& quad) = 0;

    // Replaces the pixels of a texture made by CreateTexture (same size); false if it cannot.
    virtual bool UpdateTexture(Texture& texture, const Pixels& pixels) = 0;
    // Replaces the pixels of a part of it: `pixels` goes at (x, y), y down; false if it cannot
    // (out of the texture, or a renderer that keeps no pixels).
    virtual bool UpdateTextureRect(Texture& texture, int x, int y, const Pixels& pixels) {
        (void)texture, (void)x, (void)y, (void)pixels;
        return false;
    }

    // Render targets: a texture of w x h pixels that can be drawn into and drawn with.
    virtual std::unique_ptr<Texture> CreateRenderTarget(int width, int height) = 0;
    // Null draws to the screen (window back buffer or offscreen surface). While a target is set,
    // logical coordinates are the target's pixels (origin at its centre, y up).
    virtual void SetRenderTarget(Texture* target) = 0;
    virtual Texture* GetRenderTarget() const = 0;

    // Logical UI size of the screen (the game computes it around 1080 x 1920).
    virtual void SetLogicalSize(Vec2 size) = 0;
    // Logical size of the current target: the logical UI size for the screen, pixels for a target.
    virtual Vec2 LogicalSize() const = 0;
    // Device pixels per logical pixel on the current target.
    virtual float PixelScale() const = 0;

    virtual void Clear(Color color) = 0;
    // Clipping: the rect (logical pixels, axis-aligned) is intersected with the current clip.
    virtual void PushClip(const Rect& logicalRect) = 0;
    virtual void PopClip() = 0;

    // Reads the whole current target (the letterboxed logical area for the screen) as RGBA.
    virtual Pixels ReadPixels() = 0;
    // Shows the frame (window) or finishes it (offscreen).
    virtual void Present() = 0;
};

// 24-bit RGB copy of a picture (rows top to bottom, 3 bytes a pixel).
std::vector<uint8_t> ToRGB24(const Pixels& pixels);

}  // namespace eng
