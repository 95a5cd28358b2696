// Time of PaintFill + DrawFrame on a picture that is already allocated and
// touched, for the straight kinds and a corner kind, at common screen sizes.
// The corner kinds' extent is a little larger, as a bordered window gives.
#include "painter/FillPainter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void PaintFillAndFrame(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const TFillSettings fill{clAqua, clBlue, TFillKind(state.range(2))};
    std::vector<Rgb32> pixels(size_t(width) * size_t(height), MakeRgb32(255, 255, 255));
    TCanvas canvas(PixelBand{pixels.data(), width, height, width, 0});
    for (auto _ : state) {
        PaintFill(canvas, fill, width, height, width + 16, height + 39);
        DrawFrame(canvas, width, height);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("kind " + std::to_string(state.range(2)));
    state.SetBytesProcessed(state.iterations() * qint64(pixels.size() * sizeof(Rgb32)));
}

} // namespace

BENCHMARK(PaintFillAndFrame)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
    ->ArgsProduct({{7680}, {4320}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
