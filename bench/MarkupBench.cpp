// DrawMarkup on generated markup of growing size: the time per KB must stay
// flat, since each change lays the whole markup out; and what a paint and a
// mouse move cost on a kept layout.
#include "bench/GeneratedMarkup.h"
#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"
#include "markup/HitMap.h"
#include "markup/PaintRecord.h"
#include "markup/Params.h"
#include "platform/QtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace lumetta;

namespace {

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

constexpr TRect kTall{0, 0, 400, 1 << 29};

// A mouse move over a kept layout: points spread over the whole markup, to
// compare with BM_DrawMarkup in hit-test mode, which a move cost before.
void BM_HitMapQuery(benchmark::State& state, std::unique_ptr<Canvas> (*makeCanvas)())
{
    const std::string markup = GenerateMarkup(static_cast<std::size_t>(state.range(0)) * 1024);
    const std::unique_ptr<Canvas> canvas = makeCanvas();
    const AnchorHitMap map = AnchorHitMap::Build(*canvas, markup, kTall, {});
    const int height = map.Measured().TotalHeight;
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        ++i;
        hits += map.At(i * 37 % 400, static_cast<int>(std::int64_t{i} * 7919 % height)).OnText;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["map_bytes"] = static_cast<double>(map.Bytes());
}

// The one-off cost of a kept hit layout.
void BM_HitMapBuild(benchmark::State& state, std::unique_ptr<Canvas> (*makeCanvas)())
{
    const std::string markup = GenerateMarkup(static_cast<std::size_t>(state.range(0)) * 1024);
    const std::unique_ptr<Canvas> canvas = makeCanvas();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnchorHitMap::Build(*canvas, markup, kTall, {}).Measured().TotalHeight);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(markup.size()));
}

// Painting a 400 by 300 area in the middle of a tall control: drawing the
// markup directly, as every paint did, against replaying the kept record.
enum class PaintBy { Drawing, Replay };

void BM_PaintArea(benchmark::State& state, PaintBy by)
{
    const std::string markup = GenerateMarkup(static_cast<std::size_t>(state.range(0)) * 1024);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    MarkupArgs measure;
    measure.Mode = MarkupMode::Measure;
    MarkupResult measured;
    DrawMarkup(canvas, markup, kTall, measure, measured);
    const TRect bounds{0, 0, 400, measured.TotalHeight};
    const TRect area{0, bounds.Bottom / 2, 400, bounds.Bottom / 2 + 300};
    painter.translate(0, -area.Top);
    painter.setClipRect(0, area.Top, 400, 300);
    PaintRecorder recorder(canvas);
    MarkupResult out;
    DrawMarkup(recorder, markup, bounds, {}, out);
    const PaintRecord record = recorder.Take();
    for (auto _ : state) {
        if (by == PaintBy::Replay) {
            record.Replay(canvas, area);
        } else {
            MarkupResult result;
            DrawMarkup(canvas, markup, bounds, {}, result);
        }
    }
    state.counters["record_bytes"] = static_cast<double>(record.Bytes());
    state.counters["ops"] = static_cast<double>(record.OpCount());
}

} // namespace

BENCHMARK(BM_UnclosedHashTags)->RangeMultiplier(8)->Range(8, 512);
BENCHMARK(BM_FindUnclosedParam)->RangeMultiplier(8)->Range(64, 4096);
BENCHMARK_CAPTURE(BM_DrawMarkup, fixed_measure, MakeFixed, MarkupMode::Measure)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, fixed_hittest, MakeFixed, MarkupMode::HitTest)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, qt_measure, MakeQt, MarkupMode::Measure)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_DrawMarkup, qt_hittest, MakeQt, MarkupMode::HitTest)->RangeMultiplier(8)->Range(1, 512);
BENCHMARK_CAPTURE(BM_HitMapQuery, fixed, MakeFixed)->RangeMultiplier(8)->Range(8, 512);
BENCHMARK_CAPTURE(BM_HitMapQuery, qt, MakeQt)->RangeMultiplier(8)->Range(8, 512);
BENCHMARK_CAPTURE(BM_HitMapBuild, qt, MakeQt)->Arg(64);
BENCHMARK_CAPTURE(BM_PaintArea, drawing, PaintBy::Drawing)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_PaintArea, replay, PaintBy::Replay)->Arg(64)->Arg(512);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
