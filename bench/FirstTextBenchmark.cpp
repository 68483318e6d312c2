// What the first frame's text costs a new font renderer, the font's answer being remembered:
// starting FreeType, opening the layouts' font and sizing it, measuring and rendering the
// main window's caption; each step on its own, then the whole.
#include "graphics/FontRenderer.h"
#include "platform/Platform.h"

#include "vcl/Graphics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* Caption = "Run Option";

void BM_RendererStarted(benchmark::State& State)
{
    for (auto _ : State) benchmark::DoNotOptimize(vcl::MakeFontRenderer());
}
BENCHMARK(BM_RendererStarted)->Unit(benchmark::kMicrosecond);

void BM_FontOpenedAndSized(benchmark::State& State)
{
    const TFont Font; // the layouts' font, "MS Sans Serif" at a Height of -11
    for (auto _ : State) {
        const std::unique_ptr<vcl::FontRenderer> Renderer = vcl::MakeFontRenderer();
        benchmark::DoNotOptimize(&Renderer->Resolve(Font));
    }
}
BENCHMARK(BM_FontOpenedAndSized)->Unit(benchmark::kMicrosecond);

void BM_CaptionMeasuredAndRendered(benchmark::State& State)
{
    const TFont Font; // the layouts' font, "MS Sans Serif" at a Height of -11
    for (auto _ : State) {
        const std::unique_ptr<vcl::FontRenderer> Renderer = vcl::MakeFontRenderer();
        vcl::FontSize& Size = Renderer->Resolve(Font);
        for (const vcl::ShapedGlyph& Glyph : Renderer->Shape(Size, Caption))
            benchmark::DoNotOptimize(&Renderer->Glyph(Size, Glyph));
    }
}
BENCHMARK(BM_CaptionMeasuredAndRendered)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
