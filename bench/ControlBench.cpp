// What a large markup costs the control where it once cost time quadratic in
// its size: a typed letter that matches no parameter, a screen reader reading
// every parameter's name, and unwrapping hash tags whose ">" stands far away.
#include "lumetta/Lumetta.h"
#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <string>

using namespace lumetta;

namespace {

std::string ManyParameters(int count)
{
    std::string markup;
    for (int i = 0; i < count; ++i)
        markup += "Item <A href=\"p" + std::to_string(i) + "\">value " + std::to_string(i) + "</A><BR>";
    return markup;
}

// The letter is the next parameter's for none, so the search goes all round.
void BM_FirstLetterSearch(benchmark::State& state)
{
    TLumetta control;
    control.resize(400, 300);
    for (auto _ : state) {
        state.PauseTiming();
        control.HTMLText().SetText(ManyParameters(static_cast<int>(state.range(0))));
        control.ParamNames(); // the layout's anchors, kept from the change
        state.ResumeTiming();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QCoreApplication::sendEvent(&control, &letter);
    }
}

void BM_ReadAllAccessibleNames(benchmark::State& state)
{
    TLumetta control;
    control.resize(400, 300);
    for (auto _ : state) {
        state.PauseTiming();
        control.HTMLText().SetText(ManyParameters(static_cast<int>(state.range(0))));
        control.ParamNames();
        state.ResumeTiming();
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&control);
        for (int i = 0; i < reader->childCount(); ++i)
            benchmark::DoNotOptimize(reader->child(i)->text(QAccessible::Name));
    }
}

// Hash tags in the first half, the ">" each of them takes in the second.
void BM_UnwrapFarHashTags(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    std::string markup;
    std::size_t tags = 0;
    for (; markup.size() < bytes / 2; ++tags)
        markup += "<#tag ";
    markup.append(tags, '>');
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

BENCHMARK(BM_FirstLetterSearch)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllAccessibleNames)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnwrapFarHashTags)->Arg(40)->Arg(400)->Arg(900)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
