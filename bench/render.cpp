// Drawing benchmarks:
//   BM_DemoDraw/W/H       one frame of the demo scene drawn offscreen (walk + draw + present)
//   BM_RawSdlFloor/W/H    the same quads of that frame issued by plain SDL calls (the floor);
//                         engine overhead = DemoDraw / RawSdlFloor (target within 1.3x)
//   BM_DemoFrame/W/H      a whole frame (input, updates, layout, draw)
//   BM_ScrollList600/D    the 1,000-row list scrolled for 600 frames, D = 1 with drawing, 0 logic
//                         only; counters: live row views (min/max) and heap allocations a frame
//                         once warm
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "alloc_count.h"
#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "game/dev/demo_scene.h"

using namespace pellavine;

namespace {

std::unique_ptr<eng::Application> MakeDemo(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.screenWidth = w;
    cfg.screenHeight = h;
    auto app = std::make_unique<eng::Application>(cfg);
    if (!app->Init()) return nullptr;
    pellavine::BuildDemoScene(app->GetEngine());
    app->Run(3);  // warm: text pictures made, rows bound
    return app;
}

// Records what the engine asks the SDL renderer to do in one frame, and forwards it.
class Recorder final : public eng::Renderer {
  public:
    explicit Recorder(eng::SdlRenderer& r) : r_(r) {}
    struct Op {
        int kind;  // 0 quad, 1 push clip, 2 pop clip
        eng::Quad quad;
        eng::Rect clip;
    };
    std::vector<Op> ops;
    bool SupportsRenderTarget(eng::GraphicsFormat f) const override {
        return r_.SupportsRenderTarget(f);
    }
    std::unique_ptr<eng::Texture> CreateTexture(const eng::Pixels& p) override {
        return r_.CreateTexture(p);
    }
    bool UpdateTexture(eng::Texture& t, const eng::Pixels& p) override {
        return r_.UpdateTexture(t, p);
    }
    void DrawQuad(const eng::Quad& q) override {
        ops.push_back({0, q, {}});
        r_.DrawQuad(q);
    }
    std::unique_ptr<eng::Texture> CreateRenderTarget(int w, int h) override {
        return r_.CreateRenderTarget(w, h);
    }
    void SetRenderTarget(eng::Texture* t) override { r_.SetRenderTarget(t); }
    eng::Texture* GetRenderTarget() const override { return r_.GetRenderTarget(); }
    void SetLogicalSize(eng::Vec2 s) override { r_.SetLogicalSize(s); }
    eng::Vec2 LogicalSize() const override { return r_.LogicalSize(); }
    float PixelScale() const override { return r_.PixelScale(); }
    void Clear(eng::Color c) override { r_.Clear(c); }
    void PushClip(const eng::Rect& rc) override {
        ops.push_back({1, {}, rc});
        r_.PushClip(rc);
    }
    void PopClip() override {
        ops.push_back({2, {}, {}});
        r_.PopClip();
    }
    eng::Pixels ReadPixels() override { return r_.ReadPixels(); }
    void Present() override { r_.Present(); }

  private:
    eng::SdlRenderer& r_;
};

// One precomputed SDL call of the floor.
struct RawOp {
    int kind;  // 0 copy, 1 fill, 2 geometry, 3 clip, 4 no clip
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Color col;
    SDL_Vertex v[4];
    SDL_Rect clip;
    SDL_BlendMode blend;  // none for opaque pictures at full alpha, as a careful SDL user would
};

std::vector<RawOp> ToRaw(const std::vector<Recorder::Op>& ops, eng::SdlRenderer& r) {
    // Same mapping as the backend: logical (y up, centre) to device pixels.
    SDL_Rect vp = r.Viewport();
    const float s = vp.w / r.ScreenLogicalSize().x;
    const float ox = vp.x + vp.w * 0.5f, oy = vp.y + vp.h * 0.5f;
    auto dev = [&](eng::Vec2 p) { return SDL_FPoint{ox + p.x * s, oy - p.y * s}; };
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    std::vector<RawOp> out;
    for (auto& op : ops) {
        RawOp o{};
        if (op.kind == 1) {
            SDL_FPoint a = dev({op.clip.x, op.clip.y + op.clip.h}),
                       b = dev({op.clip.x + op.clip.w, op.clip.y});
            o.kind = 3;
            o.clip = {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                      static_cast<int>(b.y - a.y)};
            out.push_back(o);
            continue;
        }
        if (op.kind == 2) {
            o.kind = 4;
            out.push_back(o);
            continue;
        }
        const eng::Quad& q = op.quad;
        if (q.color.a <= 0.001f) continue;
        const eng::Mat2D& m = q.transform;
        o.col = {byte(q.color.r), byte(q.color.g), byte(q.color.b), byte(q.color.a)};
        const auto* st = static_cast<const eng::SdlTexture*>(q.texture);
        o.tex = st ? st->handle : nullptr;
        o.blend = st && st->opaque && o.col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0) {
            SDL_FPoint p0 = dev(m.Apply({q.local.x, q.local.y + q.local.h}));
            SDL_FPoint p1 = dev(m.Apply({q.local.x + q.local.w, q.local.y}));
            o.dst = {std::round(p0.x), std::round(p0.y), std::round(p1.x) - std::round(p0.x),
                     std::round(p1.y) - std::round(p0.y)};
            o.src = {static_cast<int>(q.source.x), static_cast<int>(q.source.y),
                     static_cast<int>(q.source.w), static_cast<int>(q.source.h)};
            o.kind = o.tex ? 0 : 1;
        } else {
            o.kind = 2;
            eng::Vec2 c[4] = {{q.local.x, q.local.y + q.local.h},
                              {q.local.x + q.local.w, q.local.y + q.local.h},
                              {q.local.x + q.local.w, q.local.y},
                              {q.local.x, q.local.y}};
            SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i) o.v[i] = {dev(m.Apply(c[i])), o.col, uv[i]};
        }
        out.push_back(o);
    }
    return out;
}

void BM_DemoDraw(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    eng::DrawSystem& draw = app->Draw();
    eng::Renderer& r = *draw.GetRenderer();
    for (auto _ : state) {
        draw.Render();
        r.Present();
    }
    state.counters["graphics"] = static_cast<double>(draw.LastItemCount());
}

void BM_RawSdlFloor(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    eng::DrawSystem& draw = app->Draw();
    eng::SdlRenderer& sdl = *app->Renderer();
    // Record one frame's quads through the engine, then replay them with bare SDL calls.
    Recorder recorder(sdl);
    std::vector<Recorder::Op> ops;
    // Walk the scene once into the recorder.
    {
        const auto& items = draw.BuildList();
        int clip = -1;
        for (auto& it : items) {
            if (it.alpha <= 0.001f) continue;
            if (it.clip != clip) {
                if (clip >= 0) recorder.PopClip();
                clip = it.clip;
                if (clip >= 0) recorder.PushClip(draw.Clips()[static_cast<size_t>(clip)]);
            }
            eng::DrawContext ctx{recorder, *it.graphic->Owner(), it.matrix, it.rect,
                                 it.alpha, recorder.PixelScale()};
            it.graphic->Draw(ctx);
        }
        if (clip >= 0) recorder.PopClip();
        ops = recorder.ops;
    }
    std::vector<RawOp> raw = ToRaw(ops, sdl);
    SDL_Renderer* R = sdl.Handle();
    SDL_SetRenderDrawBlendMode(R, SDL_BLENDMODE_BLEND);
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(R, 24, 20, 34, 255);
        SDL_RenderClear(R);
        for (const RawOp& o : raw) {
            switch (o.kind) {
                case 0:
                    SDL_SetTextureColorMod(o.tex, o.col.r, o.col.g, o.col.b);
                    SDL_SetTextureAlphaMod(o.tex, o.col.a);
                    SDL_SetTextureBlendMode(o.tex, o.blend);
                    SDL_RenderCopyF(R, o.tex, &o.src, &o.dst);
                    break;
                case 1:
                    SDL_SetRenderDrawColor(R, o.col.r, o.col.g, o.col.b, o.col.a);
                    SDL_RenderFillRectF(R, &o.dst);
                    break;
                case 2:
                    SDL_RenderGeometry(R, o.tex, o.v, 4, kIdx, 6);
                    break;
                case 3:
                    SDL_RenderSetClipRect(R, &o.clip);
                    break;
                case 4:
                    SDL_RenderSetClipRect(R, nullptr);
                    break;
            }
        }
        SDL_RenderPresent(R);
    }
    state.counters["quads"] = static_cast<double>(ops.size());
}

void BM_DemoFrame(benchmark::State& state) {
    auto app = MakeDemo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app) return state.SkipWithError("no renderer");
    const long before = benchalloc::Count();
    long frames = 0;
    for (auto _ : state) {
        app->RunFrame();
        ++frames;
    }
    // The demo's star moves every frame; nothing else changes: an idle UI frame.
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchalloc::Count() - before) / std::max(1L, frames);
}

void BM_ScrollList600(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    double liveMin = 1e9, liveMax = 0, allocsPerFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<eng::Application> app;
        eng::ManualClock clock;
        std::unique_ptr<eng::Engine> bare;
        if (drawing) {
            app = MakeDemo(540, 960);
        } else {
            bare = std::make_unique<eng::Engine>(&clock);  // no renderer: layout and list only
            pellavine::BuildDemoScene(*bare);
        }
        eng::Engine& engine = app ? app->GetEngine() : *bare;
        auto step = [&] {
            if (app) {
                app->RunFrame();
            } else {
                clock.Advance(1.0 / 60);
                engine.Tick();
            }
        };
        auto* list = engine.FindObjectOfType<eng::RecyclingList>();
        eng::ScrollView* sv = list->Scroll();
        // Warm-up: one pass over a stretch of rows so the pool holds enough views.
        for (int f = 0; f < 60; ++f) {
            sv->SetScrollOffset(f * 23.0f);
            step();
        }
        sv->ScrollToStart();
        step();
        state.ResumeTiming();
        const long before = benchalloc::Count();
        for (int f = 0; f < 600; ++f) {
            sv->SetScrollOffset(std::fmod(f * 23.0f, 90000.0f));  // 23 px a frame: ~13,800 px
            step();
            const double live = list->ActiveViewCount();
            liveMin = std::min(liveMin, live);
            liveMax = std::max(liveMax, live);
        }
        allocsPerFrame = static_cast<double>(benchalloc::Count() - before) / 600.0;
        state.PauseTiming();
        app.reset();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["live_min"] = liveMin;
    state.counters["live_max"] = liveMax;
    state.counters["allocs_per_frame"] = allocsPerFrame;
}

}  // namespace

BENCHMARK(BM_DemoDraw)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlFloor)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollList600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
