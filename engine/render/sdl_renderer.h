#pragma once
// SDL2 backend of the renderer, on SDL_Renderer. Two modes:
//   window     draws into a resizable window; the logical UI is letterboxed into it
//   offscreen  draws into a software surface of the device pixel size (no display needed)
// Logical space: logical UI pixels, y up, origin at the centre of the logical screen.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class SdlTexture final : public Texture {
  public:
    ~SdlTexture() override;
    SDL_Texture* handle = nullptr;
    bool isTarget = false;
};

class SdlRenderer final : public Renderer {
  public:
    // Offscreen: a software renderer over a surface of width x height device pixels.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    // Window: an accelerated renderer (software if none), vsync as asked. The window is borrowed.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync);
    ~SdlRenderer() override;

    void SetLogicalSize(Vec2 size) override;  // default 1080 x 1920
    Vec2 ScreenLogicalSize() const { return logical_; }
    // Device pixels of the screen (window drawable or offscreen surface).
    int DeviceWidth() const;
    int DeviceHeight() const;
    // Letterbox viewport of the logical screen inside the device pixels.
    SDL_Rect Viewport() const;
    // Device pixel (y down from the top-left) to logical UI space (y up, origin at the centre).
    Vec2 DeviceToLogical(Vec2 device) const;
    SDL_Renderer* Handle() const { return renderer_; }
    bool IsOffscreen() const { return surface_ != nullptr; }
    Color letterboxColor = Color::Black();

    // Renderer
    bool SupportsRenderTarget(GraphicsFormat format) const override;
    std::unique_ptr<Texture> CreateTexture(const Pixels& pixels) override;
    std::unique_ptr<Texture> CreateClearTexture(int width, int height) override;
    bool UpdateTexture(Texture& texture, const Pixels& pixels) override;
    bool UpdateTextureRect(Texture& texture, int x, int y, const Pixels& pixels) override;
    void DrawQuad(const Quad& quad) override;
    std::unique_ptr<Texture> CreateRenderTarget(int width, int height) override;
    void SetRenderTarget(Texture* target) override;
    Texture* GetRenderTarget() const override { return target_; }
    Vec2 LogicalSize() const override;
    float PixelScale() const override;
    void Clear(Color color) override;
    void PushClip(const Rect& logicalRect) override;
    void PopClip() override;
    Pixels ReadPixels() override;
    void Present() override;

    size_t DrawCalls() const { return drawCalls_; }  // since the last Present

    // For benchmarks: while `record` is set, every quad and clip drawn to the screen (not into
    // a target) is appended to it; with `rasterise` off, quads, clears and presents are taken
    // and dropped, which leaves the engine's own work apart from SDL's.
    struct RecordedOp {
        enum Kind { DrawQuad, PushClip, PopClip };
        Kind kind;
        Quad quad;
        Rect clip;
    };
    std::vector<RecordedOp>* record = nullptr;
    bool rasterise = true;

  private:
    SdlRenderer() = default;
    void UpdateMapping();
    void ApplyClip();
    SDL_Rect BaseClip() const;
    // A turned (not sheared) picture as a filtered copy; false when it must be triangles.
    // A software copy stretched past the target's edge, made for the part that shows only; false
    // when it cannot (SDL then draws it).
    bool DrawStretchedPart(const SdlTexture& tex, const SDL_Rect& src, const SDL_FRect& dst,
                           SDL_Color col, SDL_BlendMode blend);
    bool DrawTurnedCopy(const SdlTexture& tex, const Quad& q,
                        SDL_Color col);  // the whole target, or the logical viewport on the screen
    SDL_FPoint ToDevice(Vec2 logical) const {
        return {origin_.x + logical.x * scale_, origin_.y - logical.y * scale_};
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool software_ = false;  // SDL's software renderer (offscreen, or a window without GPU)
    Vec2 logical_{1080, 1920};
    Texture* target_ = nullptr;
    // logical -> device mapping of the current target: device = origin + (x, -y) * scale
    SDL_FPoint origin_{0, 0};
    float scale_ = 1;
    std::vector<SDL_Rect> clips_;  // device pixels, already intersected
    size_t drawCalls_ = 0;
    // The window's output size from the frame's Clear to its Present (0: ask SDL).
    int frameW_ = 0, frameH_ = 0;
    // Scratch of turned quads (clipped and cut into tiles), kept to spare allocations.
    std::vector<SDL_Vertex> geomVerts_;
    std::vector<int> geomIndices_;
    // DrawStretchedPart's band of rows, its texture and the columns' positions.
    static constexpr int kBandRows = 64;
    std::vector<uint32_t> band_;
    SDL_Texture* bandTexture_ = nullptr;
    int bandW_ = 0;
    std::vector<int> stretchCols_;
};

}  // namespace eng
