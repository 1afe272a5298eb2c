// DrawMarkup on generated markup of growing size: the time per KB must stay
// flat, since each paint and each mouse move lays the whole markup out.
#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"
#include "markup/Params.h"
#include "platform/QtCanvas.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace lumetta;

namespace {

std::string GenerateMarkup(std::size_t bytes)
{
    static const char* const kPieces[] = {
        "Some plain words of text ",
        "with &lt;entities&gt; &amp; &quot;quotes&quot; ",
        "<A href=\"param\">a value</A> ",
        "<B>bold</B> and <U>underlined</U> ",
        "<BR>",
    };
    std::string markup;
    for (std::size_t i = 0; markup.size() < bytes; ++i)
        markup += kPieces[i % std::size(kPieces)];
    return markup;
}

std::unique_ptr<Canvas> MakeFixed() { return std::make_unique<FixedCanvas>(); }
std::unique_ptr<Canvas> MakeQt() { return std::make_unique<QtCanvas>(nullptr); }

void BM_DrawMarkup(benchmark::State& state, std::unique_ptr<Canvas> (*makeCanvas)(), MarkupMode mode)
{
    const std::string markup = GenerateMarkup(static_cast<std::size_t>(state.range(0)) * 1024);
    const std::unique_ptr<Canvas> canvas = makeCanvas();
    MarkupArgs args;
    args.Mode = mode;
    args.HitX = 100;
    args.HitY = 7;
    for (auto _ : state) {
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(*canvas, markup, {0, 0, 400, 1 << 29}, args, out));
        benchmark::DoNotOptimize(out.TotalHeight);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(markup.size()));
}

// Lookups of a name whose anchors never close: each match used to rescan to
// the end, so the time per KB grew with the markup.
void BM_FindUnclosedParam(benchmark::State& state)
{
    std::string markup;
    while (markup.size() < static_cast<std::size_t>(state.range(0)) * 1024)
        markup += "<A href=\"x\"";
    for (auto _ : state)
        benchmark::DoNotOptimize(FindParamValue(markup, "x"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(markup.size()));
}

// Hash tags without a closing ">": each unwrapping used to search for one
// to the end of the markup.
void BM_UnclosedHashTags(benchmark::State& state)
{
    std::string markup;
    while (markup.size() < static_cast<std::size_t>(state.range(0)) * 1024)
        markup += "<#";
    markup += "x>";
    FixedCanvas canvas;
    MarkupArgs args;
    args.Mode = MarkupMode::Measure;
    for (auto _ : state) {
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(canvas, markup, {0, 0, 400, 1 << 29}, args, out));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(markup.size()));
}

} // namespace

BENCHMARK(BM_UnclosedHashTags)->RangeMultiplier(8)->Range(8, 512);
BENCHMARK(BM_FindUnclosedParam)->RangeMultiplier(8)->Range(64, 4096);
BENCHMARK_CAPTURE(BM_DrawMarkup, fixed_measure, MakeFixed, MarkupMode::Measure)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, fixed_hittest, MakeFixed, MarkupMode::HitTest)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, qt_measure, MakeQt, MarkupMode::Measure)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, qt_hittest, MakeQt, MarkupMode::HitTest)->RangeMultiplier(8)->Range(1, 512);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
