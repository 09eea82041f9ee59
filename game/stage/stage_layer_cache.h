#pragma once
// The stage's still layers (background, dark backdrop, spotlight) drawn into one picture of the
// screen's device size, and shown as that picture: one unblended copy a frame in place of three
// full-screen layers (two of them blended, one stretched).
//
// The layers stay ordinary objects (the stage shows, hides and changes them as before) under a
// camera-mode canvas that only `camera` draws, and only into the picture. Before every drawn
// frame the cache compares what the layers would draw (shown or not, picture, colour, place,
// size) and the screen's size with what the picture holds, and draws the picture again when any
// of it changed, so no path that changes a layer can leave the picture stale; a frame that hides
// the picture under an opaque full-screen cover leaves it as it is. Once drawn into the picture,
// the layers' own pictures (decoded when drawn) are freed: the picture is all that is kept of
// them until the next change. Without render targets the layers' canvas becomes an overlay and
// is drawn directly, each frame.
//
//   auto* cache = back->AddComponent<StageLayerCache>();
//   cache->Init(*layersRoot, *picture, {bg, dark, spot});
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng {
class AssetStore;
class Camera;
class Canvas;
class DrawSystem;
class Image;
class SceneObject;
}  // namespace eng

namespace pellavine {

class StageLayerCache : public eng::Component {
  public:
    // The render layer of the cached objects: no screen camera sees it.
    static constexpr const char* kLayer = "StageLayers";

    // `layersRoot`: the camera-mode canvas root holding the layers; `picture`: the overlay image
    // that shows the cache; `layers`: the objects whose state is compared.
    void Init(eng::SceneObject& layersRoot, eng::Image& picture,
              std::initializer_list<eng::SceneObject*> layers);
    void OnDestroy() override;

    // Brings the picture up to date (the draw system runs it before every drawn frame).
    void Refresh();
    // How many times the layers have been drawn into the picture.
    int Draws() const { return draws_; }
    // True while the layers are shown through the picture (false: drawn directly).
    bool Cached() const { return target_ != nullptr; }

  private:
    struct LayerState {
        bool shown = false;
        const eng::Sprite* sprite = nullptr;
        const eng::Texture* texture = nullptr;  // compared only, never used
        eng::Rect region;
        eng::Color color;
        eng::Mat2D matrix;
        eng::Rect rect;
        bool operator==(const LayerState&) const = default;
    };
    void Capture(std::vector<LayerState>& out) const;
    void Release();
    void DrawDirectly();

    eng::DrawSystem* draw_ = nullptr;
    eng::AssetStore* assets_ = nullptr;  // lets the layers' pictures go once drawn
    eng::Ref<eng::SceneObject> root_;
    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<eng::Camera> camera_;
    eng::Ref<eng::Image> picture_;
    eng::Color pictureColor_;  // the picture's colour while it shows the layers
    std::vector<eng::Ref<eng::SceneObject>> layers_;
    std::vector<LayerState> drawn_, now_;  // what the picture holds, what the layers show now
    std::unique_ptr<eng::Texture> target_;
    int targetW_ = 0, targetH_ = 0;
    eng::Vec2 logical_;
    bool direct_ = false;  // no render targets: the layers are drawn each frame
    int preHook_ = 0, releaseHook_ = 0;
    int draws_ = 0;
};

}  // namespace pellavine
