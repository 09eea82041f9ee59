// One saved look: `pellavine --doll OUTFIT --out FILE` in-process (start-up, the rig, half a
// second of idle, one picture written) against writing the same picture as a PNG, which is the
// least any picture-saving run must pay. Both are timed in the same iteration, so the ratio holds
// while the machine's speed drifts.
// Target: ratio (doll / png) <= 2.
//
//   build/bench/bench_picture                      (counters: png_ms, ratio)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "game/dev/doll_preview.h"

namespace {

constexpr const char* kOutfit =
    "01_Pose/01,02_Hair/BobCut01,default,04_Eyebrows/SoftBrow01,05_Eyes/RoundEyes01,"
    "06_Mouth/Smile01,default,08_Shirt/Tee01,default,default,11_Pants/Shorts01,default,"
    "13_Shoes/MaryJane01,default,default,default,default,18_SkinColor/Skin01,19_HairUpColor/00_L,"
    "20_HairDownColor/00_R";

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_DollPictureVsPng(benchmark::State& state) {
    eng::log::SetStderrLevel(eng::LogLevel::Error);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto dir = std::filesystem::temp_directory_path();
    const std::string doll = (dir / "pv_bench_doll.png").string();
    const std::string png = (dir / "pv_bench_doll_again.png").string();
    double dollSum = 0, pngSum = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (pellavine::RenderDollPreview(kOutfit, doll, w, h) != 0) {
            state.SkipWithError("--doll failed (no data folder?)");
            return;
        }
        const double dollS = Seconds(t0);
        state.PauseTiming();
        eng::Pixels pixels;
        const bool loaded = eng::image::LoadFile(doll, pixels);
        state.ResumeTiming();
        if (!loaded || pixels.width != w || pixels.height != h) {
            state.SkipWithError("the doll's picture does not read back at its size");
            return;
        }
        t0 = std::chrono::steady_clock::now();
        const bool saved = eng::image::SavePNG(pixels, png);
        const double pngS = Seconds(t0);
        if (!saved) {
            state.SkipWithError("cannot write the PNG");
            return;
        }
        dollSum += dollS;
        pngSum += pngS;
        state.SetIterationTime(dollS);
    }
    state.counters["png_ms"] = 1000 * pngSum / state.iterations();
    state.counters["ratio"] = dollSum / pngSum;
    std::error_code ec;
    std::filesystem::remove(doll, ec);
    std::filesystem::remove(png, ec);
}

}  // namespace

BENCHMARK(BM_DollPictureVsPng)
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
