#pragma once
// Base of every component that draws: UI images and texts, the doll's skeleton, particle systems.
// The scene drawer (engine/render/scene_renderer.h) walks the tree in drawing order and calls
// Draw on each active Graphic with a DrawContext.
//
// Usage:
//   class Dot : public eng::Graphic {
//   public:
//       PV_CLONEABLE(Dot)
//       void Draw(eng::DrawContext& ctx) override {
//           eng::Quad q;
//           q.local = ctx.rect;               // own rect, relative to the pivot
//           q.transform = ctx.matrix;         // own space -> logical UI pixels
//           q.color = ctx.Tint(color);
//           ctx.renderer.DrawQuad(q);
//       }
//   };
//
// Spaces: `matrix` maps the object's local space (origin at its pivot, y up; logical pixels for
// UI objects, world units for objects under a world-space canvas) into logical UI pixels, y up,
// origin at the centre of the logical screen. That is the space Renderer::DrawQuad takes.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {

class SceneObject;

struct DrawContext {
    Renderer& renderer;
    const SceneObject& object;
    Mat2D matrix;          // object local space -> logical UI pixels
    Rect rect;             // the object's local rect (relative to its pivot)
    float alpha = 1;       // product of the canvas-group alphas above the object
    float pixelScale = 1;  // device pixels per logical pixel (for crisp text and shapes)

    // A colour with the inherited group alpha applied.
    Color Tint(Color c) const {
        c.a *= alpha;
        return c;
    }
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;  // hit by pointer hit testing (when the object is drawn)

    virtual void Draw(DrawContext& ctx) = 0;
    // The renderer is about to be replaced (DrawSystem::SetRenderer): free the textures made
    // with it while it still lives; Draw makes them again on the next one.
    virtual void ReleaseRendererResources() {}

    // True when this graphic, drawn with `matrix`, `rect` and the inherited `alpha`, paints every
    // pixel of `area` (logical pixels of the screen) opaque, so that nothing drawn before it
    // there can be seen. Default: false (a graphic that cannot tell never hides anything).
    virtual bool CoversOpaque(const Mat2D& matrix, const Rect& rect, float alpha,
                              const Rect& area) const {
        (void)matrix;
        (void)rect;
        (void)alpha;
        (void)area;
        return false;
    }

    // The area this graphic paints, in its local space (the space `matrix` maps), when it can
    // tell and it may reach beyond its rect (a skeleton): one wholly off the screen is not drawn,
    // so it makes no texture either. Default: false (unknown: always drawn).
    virtual bool DrawnArea(Rect& local) const {
        (void)local;
        return false;
    }

    // Makes now the textures the next Draw will use (a picture decoded when first drawn), so that
    // CoversOpaque can tell from its pixels before the frame is drawn. Default: nothing to make.
    virtual void PrepareTextures(Renderer& renderer) { (void)renderer; }

    // Pointer hit test with a point in the object's local space (origin at the pivot).
    // Default: inside the object's rect.
    virtual bool HitTestLocal(Vec2 localPoint, const Rect& localRect) const {
        return localRect.Contains(localPoint);
    }
};

}  // namespace eng
