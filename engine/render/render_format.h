#pragma once
// Pixel formats for off-screen render targets, and the question a renderer answers about them.
namespace eng {

// Formats a device may be able to render into.
enum class GraphicsFormat {
    R16G16B16A16_UNorm,
    R8G8B8A8_UNorm,
    R16G16B16A16_SFloat,
    R5G6B5_UNormPack16,
    B10G11R11_UFloatPack32,
    R32G32B32A32_SFloat,
};

// Render-target formats as the game names them.
enum class RenderTextureFormat {
    ARGB64,
    ARGB32,
    ARGBHalf,
    RGB565,
    DefaultHDR,
    ARGBFloat,
    Default,
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual bool SupportsRenderTarget(GraphicsFormat format) const = 0;
};

}  // namespace eng
