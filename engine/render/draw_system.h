#pragma once
// The scene drawer (an engine service): fits canvases to the logical UI, runs UI layout, walks
// the scene in drawing order (see canvas.h for the order), draws it through the renderer, and
// answers pointer hit tests on exactly what is drawn.
//
// Usage:
//   auto& draw = engine.GetService<eng::DrawSystem>();
//   draw.SetRenderer(eng::SdlRenderer::CreateOffscreen(1080, 1920));   // owned from here on
//   draw.SetLogicalSize({1080, 1920});
//   ... engine.Tick() draws every frame (Draw phase) ...
//   eng::Pixels shot = draw.Capture();       // draws now and reads the screen back
//
// Frame hooks: Late phase (order 1000): canvases fitted, then layout (children before parents
// for sizes, parents before children for positions). Draw phase: render, then screenshot
// requests.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"

namespace eng {

// Something the layout pass runs (layout groups, content fitters).
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual void CalculateSizes() {}  // children first
    virtual void ApplyLayout() {}     // parents first
};

class DrawSystem : public Service {
  public:
    explicit DrawSystem(Engine& engine);
    ~DrawSystem() override;

    // Replacing a renderer first tells every graphic of the scene
    // (Graphic::ReleaseRendererResources) and runs the release hooks, while the old one still
    // lives, so whoever holds its textures frees them and makes new ones on the next renderer.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* GetRenderer() const { return renderer_.get(); }
    // Holders of textures (the asset store) register here: the draw system knows no holder by
    // type, so engine/render stays below engine/assets. Returns an id for removal.
    int AddRendererReleaseHook(std::function<void()> hook);
    void RemoveRendererReleaseHook(int id);
    // Run at the start of every Render (each drawn frame, Capture, screenshots), before the
    // cameras with targets: where a cached picture is brought up to date when what it shows has
    // changed. Returns an id for removal.
    int AddPreRenderHook(std::function<void()> hook);
    void RemovePreRenderHook(int id);
    // While the pre-render hooks run (and before one draws into a target): true when `g` lies
    // under this frame's opaque full-screen cover, so it will not be drawn. False otherwise.
    bool Hidden(const Graphic& g) const;

    void SetLogicalSize(Vec2 size);  // logical UI pixels, default 1080 x 1920
    Vec2 LogicalSize() const { return logical_; }
    // Device pixels of the screen (window or offscreen surface); set by the application.
    void SetScreenPixels(int width, int height) {
        screenW_ = width;
        screenH_ = height;
    }
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    Color clearColor = Color::FromBytes(24, 20, 34);

    // Layout now (the Late hook does this every frame).
    void FitCanvases();
    void RunLayout();

    // Draws the scene to the screen (no present). Cameras with targets draw into them first.
    void Render();
    // Draws one camera into its target texture now (snapshots); false without a target.
    bool RenderCamera(Camera& camera);
    // Draws now and reads the screen back (RGBA, the logical area at device resolution).
    Pixels Capture();
    // Saves a PNG of the next drawn frame (after the Draw phase); `done` gets the result.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = nullptr);
    bool presentEachFrame = true;  // Present after the Draw phase
    // False: a frame draws the screen only for a screenshot request (cameras with a target
    // still draw into it every frame); Capture and RenderCamera still draw in full when asked.
    // For headless runs that look only at the pictures they ask for (the headless executable, the
    // doll preview); test programs that play the game set the default once, at their start.
    bool drawEachFrame = defaultDrawEachFrame;
    static inline bool defaultDrawEachFrame = true;

    // Topmost raycast target under a logical UI point (y up, origin at the centre), or null.
    Graphic* Raycast(Vec2 logicalPoint);
    // All raycast targets under the point, topmost first.
    void RaycastAll(Vec2 logicalPoint, std::vector<Graphic*>& out);

    // Where an object's rect appears on the screen: the bounds of its rect in screen logical
    // pixels (y up, origin at the centre), through its canvas or the camera that draws its layer.
    // False when nothing draws it to the screen (inactive, no camera for its layer).
    bool ScreenRectOf(const SceneObject& obj, Rect& out);
    // Object space (origin at its pivot) -> screen logical pixels; false as above.
    bool ScreenMatrixOf(const SceneObject& obj, Mat2D& out);
    // A screen point (the pointer's position) in an object's own space, e.g. to place a touch
    // effect under its parent layer.
    bool ScreenToLocal(const SceneObject& obj, Vec2 screenLogical, Vec2& local);

    // One drawable as the walk found it.
    struct Item {
        Graphic* graphic;
        Mat2D matrix;  // object space -> screen logical pixels
        Rect rect;     // object's local rect
        float alpha;
        int clip;       // index in clips(), -1 for none
        bool hittable;  // raycast target, not blocked by a canvas group, seen on the screen
    };
    // The walk of the screen passes (rebuilt by Render and by Raycast).
    const std::vector<Item>& BuildList();
    const std::vector<Rect>& Clips() const { return clips_; }

    // Cameras register while enabled.
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);

    size_t LastItemCount() const { return items_.size(); }
    // Graphics of the last screen frame left undrawn: they lie under an opaque picture that
    // covers the whole screen (Graphic::CoversOpaque).
    size_t LastHiddenCount() const { return hidden_; }

  private:
    // The topmost hit at `p` (all == null), or every hit, topmost first, appended to *all.
    Graphic* Hits(Vec2 p, std::vector<Graphic*>* all);
    struct Pass {
        int order;
        int kind;  // 0 camera, 1 canvas root
        int sibling;
        Camera* camera;
        SceneObject* root;
    };
    void CollectPasses();
    void RenderTargets();  // every enabled camera with a target, into it
    void WalkCamera(Camera& cam, Mat2D view, bool forScreen);
    void Walk(SceneObject& obj, const Mat2D& parentM, const Rect& parentRect, float alpha, int clip,
              bool blocked, const Camera* filter, bool forScreen);
    // `seen`: the screen's area; a graphic that knows it paints wholly outside it is skipped.
    void DrawItems(Renderer& r, size_t from, size_t to, const Rect* seen = nullptr);
    // The first item of the screen list that can be seen: the topmost opaque full-screen one.
    size_t FirstSeenItem(Renderer& r);
    bool inPreRender_ = false;  // the list holds this frame's screen items (for Hidden)  // the
                                // first item drawn (makes the textures it sees)
    void CollectLayout(SceneObject& obj);

    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    Vec2 logical_{1080, 1920};
    int screenW_ = 1080, screenH_ = 1920;
    std::vector<Ref<Camera>> cameras_;
    std::vector<std::pair<int, SceneObject*>> camRoots_;  // scratch of WalkCamera: sort key, root
    std::vector<Pass> passes_;
    std::vector<Item> items_;
    std::vector<Rect> clips_;
    std::vector<SceneObject*> worldRoots_;
    std::vector<LayoutController*> layout_;
    struct ShotRequest {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<ShotRequest> shots_;
    int lateHook_ = 0, drawHook_ = 0;
    std::vector<std::pair<int, std::function<void()>>> releaseHooks_;
    int lastReleaseHook_ = 0;
    std::vector<std::pair<int, std::function<void()>>> preRenderHooks_;
    int lastPreRenderHook_ = 0;
    size_t hidden_ = 0;
};

}  // namespace eng
