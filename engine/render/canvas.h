#pragma once
// How a root object says where it is drawn.
//
// Every top-level object of the scene is a drawing root. A root with a Canvas component is drawn
// as that canvas says; a root without one is an overlay canvas of sort order 0.
//   Overlay  drawn in logical UI pixels straight onto the screen, at its sortOrder.
//   Camera   drawn by `worldCamera` (at the camera's depth, into the camera's target if it has
//            one); the root is sized to the logical UI like an overlay.
//   World    children are in world units (1 unit = 100 logical pixels, origin at the centre,
//            y up); drawn by every camera whose culling layers hold the object's `layer`.
// Overlay canvases and cameras share one order line (sortOrder / depth, the constants below);
// at equal order cameras draw first, then roots in sibling order. Inside a root, objects draw
// depth first in sibling order: later siblings on top.
//
// Also here: CanvasGroup (group alpha, raycast blocking) and RectMask (clips its subtree to its
// rect), which the scene drawer reads while walking the tree.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Camera;
class Texture;

// Order line of the game's layers (Canvas::sortOrder, Camera::depth).
namespace draw_order {
constexpr int kStageBackground = 0;
constexpr int kWorld = 100;  // the doll's camera
constexpr int kScreens = 200;
constexpr int kPopups = 300;
constexpr int kTopMost = 400;
}  // namespace draw_order

enum class CanvasMode { Overlay, Camera, World };

class Canvas : public Component {
  public:
    PV_CLONEABLE(Canvas)
    CanvasMode mode = CanvasMode::Overlay;
    int sortOrder = 0;
    Camera* worldCamera = nullptr;  // Camera mode; borrowed (a scene component)
    // Overlay and Camera modes: keep the root centred and sized to the logical UI.
    bool fitToScreen = true;
};

class CanvasGroup : public Component {
  public:
    PV_CLONEABLE(CanvasGroup)
    float alpha = 1;             // multiplies every graphic below
    bool blocksRaycasts = true;  // false: nothing below is hit by the pointer
    bool interactable = true;    // false: buttons below ignore clicks
};

// Clips drawing and pointer hits of the subtree to this object's rect (axis-aligned bounds).
class RectMask : public Component {
  public:
    PV_CLONEABLE(RectMask)
};

// A camera over world units. Its position is its object's world position.
class Camera : public Component {
  public:
    PV_CLONEABLE(Camera)
    int depth = draw_order::kWorld;
    std::vector<std::string> cullingLayers{"Character"};  // empty: every layer
    float orthographicSize = 0;  // half the view height in world units; <= 0: logical height / 200
    Texture* targetTexture = nullptr;  // borrowed; null draws to the screen
    bool clearTarget = true;           // clear the target before drawing (targets only)
    Color backgroundColor = Color::Clear();

    bool SeesLayer(const std::string& layer) const {
        if (cullingLayers.empty()) return true;
        for (auto& l : cullingLayers) {
            if (l == layer) return true;
        }
        return false;
    }
    // World units -> logical pixels of a view of `viewSize` (the screen's logical size, or a
    // target's pixels). `screenLogical` is the screen's logical size (for the automatic size).
    Mat2D WorldToView(Vec2 viewSize, Vec2 screenLogical) const;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenLogical) const;
    Vec2 ScreenToWorld(Vec2 logical, Vec2 screenLogical) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
