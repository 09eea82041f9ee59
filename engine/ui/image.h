#pragma once
// A picture on the UI: a sprite (or a plain colour without one), tinted by `color`.
//   Simple   the sprite stretched over the rect (or fitted inside it with preserveAspect)
//   Sliced   9-slice: the sprite's borders keep their size, the middle stretches
//   Filled   a part of the sprite, `fillAmount` 0..1, growing from the left or from the bottom
#include "engine/render/graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    PV_CLONEABLE(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Bottom };

    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Scale of the 9-slice borders (1: sprite pixels are logical pixels).
    float borderScale = 1;

    // The sprite is copied (its texture stays owned by whoever made it); null clears. A picture
    // the asset store decodes when drawn is kept by address and asked for its texture each draw.
    void SetSprite(const Sprite* s);
    void SetSprite(const Sprite& s) { SetSprite(&s); }
    const Sprite* GetSprite() const {
        return onDraw_ ? onDraw_ : sprite_.texture ? &sprite_ : nullptr;
    }
    bool HasSprite() const { return sprite_.texture != nullptr || onDraw_ != nullptr; }
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    void SetAlpha(float a) { color.a = a; }

    void Draw(DrawContext& ctx) override;
    void PrepareTextures(Renderer& renderer) override;
    // A plain colour, or a simple stretched opaque picture, at full alpha and not turned.
    bool CoversOpaque(const Mat2D& matrix, const Rect& rect, float alpha,
                      const Rect& area) const override;

  private:
    Sprite sprite_;
    const Sprite* onDraw_ = nullptr;  // the store's picture, decoded when first drawn
};

}  // namespace eng
