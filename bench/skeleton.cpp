// Drawing one doll: the placeholder rig in a full outfit, idle animation.
//   SkeletonPoseAndQuads   advance the animation, pose the bones, build every quad (no raster)
//   SkeletonDrawOffscreen  the same plus SDL's software raster into a 540 x 960 surface
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/doll/character_controller.h"

using namespace pellavine;

namespace {

// Names are looked up in the rig's data with FindSkin, and one that is not found is left out of
// the merge.
const std::vector<std::string> kOutfit = {"01_Pose/01",
                                          "02_Hair/LongStraight01",
                                          "04_Eyebrows/SoftBrow01",
                                          "05_Eyes/SparkleEyes01",
                                          "06_Mouth/Smile01",
                                          "08_Shirt/Blouse01",
                                          "09_Jacket/Cardigan01",
                                          "10_Skirt/Pleated01",
                                          "12_Socks/KneeSocks01",
                                          "13_Shoes/MaryJane01",
                                          "14_HeadAccs/Ribbon01",
                                          "15_Glasses/RoundGlasses01",
                                          "16_Bag/Handbag01",
                                          "17_Back/BowBack01"};

// Counts quads; draws nothing.
class CountingRenderer final : public eng::Renderer {
  public:
    size_t quads = 0;
    bool SupportsRenderTarget(eng::GraphicsFormat) const override { return false; }
    std::unique_ptr<eng::Texture> CreateTexture(const eng::Pixels&) override { return nullptr; }
    void DrawQuad(const eng::Quad& q) override {
        ++quads;
        // Nothing else here reads the quad, so this use keeps the compiler from dropping the work
        // that computed its transform.
        benchmark::DoNotOptimize(q.transform.tx);
    }
    bool UpdateTexture(eng::Texture&, const eng::Pixels&) override { return false; }
    std::unique_ptr<eng::Texture> CreateRenderTarget(int, int) override { return nullptr; }
    void SetRenderTarget(eng::Texture*) override {}
    eng::Texture* GetRenderTarget() const override { return nullptr; }
    void SetLogicalSize(eng::Vec2) override {}
    eng::Vec2 LogicalSize() const override { return {1080, 1920}; }
    float PixelScale() const override { return 1; }
    void Clear(eng::Color) override {}
    void PushClip(const eng::Rect&) override {}
    void PopClip() override {}
    eng::Pixels ReadPixels() override { return {}; }
    void Present() override {}
};

// Member order matters, since members are destroyed in reverse: the engine holds the clock's
// address and so comes after it, and the animation holds a raw pointer to data and so goes first,
// before the rig and the engine whose asset store loaded its sprites.
struct Doll {
    eng::ManualClock clock;
    eng::Engine engine{&clock};
    std::unique_ptr<eng::SkeletonData> data;
    eng::SkeletonAnimation anim;
    // Borrowed: the DrawSystem owns the renderer after SetRenderer, so this pointer is taken
    // before the move.
    eng::SdlRenderer* sdl = nullptr;

    Doll() {
        auto& draw = engine.GetService<eng::DrawSystem>();
        auto r = eng::SdlRenderer::CreateOffscreen(540, 960);
        sdl = r.get();
        draw.SetRenderer(std::move(r));
        auto& assets = engine.GetService<eng::AssetStore>();
        data =
            eng::SkeletonData::LoadFile(std::string(PV_SOURCE_DIR) + "/assets/doll/doll.json",
                                        [&](const std::string& p) { return assets.LoadSprite(p); });
        anim.SetData(data.get());
        eng::Skeleton& sk = anim.GetSkeleton();
        eng::Skin* outfit = sk.CreateSkin("Character");
        for (auto& n : kOutfit)
            if (auto* s = data->FindSkin(n)) outfit->AddSkin(*s);
        sk.SetSkin(outfit);
        sk.SetSlotsToSetupPose();
        // Looped, so there is motion to pose however many iterations the benchmark chooses to run.
        anim.GetAnimationState().SetAnimation(0, "Idle", true);
        engine.Tick();  // textures made for the renderer
    }
    // Stage camera: world units to logical pixels, the doll centred.
    eng::Mat2D View() const {
        // The shift is in world units: at 100 pixels a unit, -5.8 moves the doll by 580 logical
        // pixels. With the two factors swapped it would count as pixels and hardly move it.
        return eng::Mat2D::ScaleBy({100, 100}) * eng::Mat2D::Translate({0, -5.8f});
    }
};

void SkeletonPoseAndQuads(benchmark::State& state) {
    Doll doll;
    CountingRenderer counter;
    for (auto _ : state) {
        // A fixed step, not measured time, so iteration n poses the same moment of the animation
        // on a slow machine and a fast one.
        doll.anim.Advance(1.0f / 60);
        doll.anim.DrawWith(counter, doll.View());
    }
    // The average per doll drawn: 3000 quads over 100 iterations is reported as 30. Doll and
    // counter are local to the call, so each run the library makes starts again from zero.
    state.counters["quads"] =
        static_cast<double>(counter.quads) / static_cast<double>(state.iterations());
}
BENCHMARK(SkeletonPoseAndQuads)->Unit(benchmark::kMicrosecond);

void SkeletonDrawOffscreen(benchmark::State& state) {
    Doll doll;
    if (!doll.data) {
        state.SkipWithError("no rig");
        return;
    }
    for (auto _ : state) {
        doll.sdl->Clear(eng::Color::Clear());
        doll.anim.Advance(1.0f / 60);
        doll.anim.DrawWith(*doll.sdl, doll.View());
        // Kept inside the timed loop because SDL may queue draw calls until the frame is
        // presented; left out, part of the raster could go unmeasured.
        doll.sdl->Present();
    }
}
BENCHMARK(SkeletonDrawOffscreen)->Unit(benchmark::kMicrosecond);

// The runtime's share of an outfit rebuild: merge the item skins into one, set it, setup pose,
// then colour the 41 slots the outfit colours (found by name).
void SkeletonOutfitSkinsAndColours(benchmark::State& state) {
    Doll doll;
    // Every slot the outfit colours: hair up, hair down, skin and its shading.
    std::vector<std::string> coloured;
    // Gathered before the timed loop, so copying the names is not measured, while looking each one
    // up is.
    for (const auto* list :
         {&CharacterController::HairUpSlots(), &CharacterController::HairDownSlots(),
          &CharacterController::SkinBaseSlots(), &CharacterController::SkinShadeSlots()})
        coloured.insert(coloured.end(), list->begin(), list->end());
    eng::Skeleton& sk = doll.anim.GetSkeleton();
    for (auto _ : state) {
        eng::Skin* outfit = sk.CreateSkin("Character");
        for (auto& n : kOutfit)
            if (auto* s = doll.data->FindSkin(n)) outfit->AddSkin(*s);
        sk.SetSkin(outfit);
        // The reset comes before the colouring, so the colours written below are what the slots
        // end the iteration with.
        sk.SetSlotsToSetupPose();
        for (const std::string& name : coloured)
            if (eng::Slot* slot = sk.FindSlot(name)) slot->color = eng::Color(0.9f, 0.8f, 0.7f, 1);
        benchmark::DoNotOptimize(outfit->Size());
    }
}
BENCHMARK(SkeletonOutfitSkinsAndColours)->Unit(benchmark::kMicrosecond);

}  // namespace
