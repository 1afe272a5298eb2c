// The Qt layer under markup that costs it the most: large pictures, a tiled
// body background and many distinct fonts. Every paint and every mouse move
// lays the whole markup out, so a hit test must not decode a picture again,
// and a new font must cost microseconds.
#include "bench/GeneratedMarkup.h"
#include "lumetta/QtImageSource.h"
#include "markup/DrawMarkup.h"
#include "platform/QtCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace lumetta;

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

std::string WritePng(int side)
{
    const QString path = Folder().filePath(QStringLiteral("picture%1.png").arg(side));
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    image.save(path, "PNG");
    return path.toStdString();
}

// 26 bytes that declare 8961 x 6914 pixels: one frame, no colour table, no data.
std::string WriteGifBomb()
{
    const QString path = Folder().filePath(QStringLiteral("bomb.gif"));
    const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a',  0x01, 0x23, 0x02, 0x1B, 0,    0,    0,
                                   ',', 0,   0,   0,   0,   0x01, 0x23, 0x02, 0x1B, 0,    0x02, 0x00, ';'};
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return path.toStdString();
}

enum class Pass { HitTest, Paint };

// One mouse move (a hit test) or one paint of a 400 x 300 area over markup
// that shows a picture, after a first paint; the source is the control's,
// kept between them.
void RunMarkup(benchmark::State& state, const std::string& markup, Pass pass)
{
    const QtImageSource pictures;
    QImage image(400, 300, QImage::Format_ARGB32);
    MarkupArgs args;
    args.Pictures = &pictures;
    const auto run = [&](Pass kind) {
        QPainter painter(&image);
        QtCanvas canvas(kind == Pass::Paint ? &painter : nullptr);
        args.Mode = kind == Pass::HitTest ? MarkupMode::HitTest : MarkupMode::Draw;
        args.HitX = 5;
        args.HitY = 5;
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(canvas, markup, {0, 0, 400, 1 << 29}, args, out));
    };
    run(Pass::Paint);
    for (auto _ : state)
        run(pass);
}

void BM_Picture2000(benchmark::State& state, Pass pass)
{
    static const std::string png = WritePng(2000);
    RunMarkup(state, "<A href=\"p\">x</A><IMG src=\"file://" + png + "\">", pass);
}

void BM_GifBombDrawnSmall(benchmark::State& state, Pass pass)
{
    static const std::string gif = WriteGifBomb();
    RunMarkup(state, "<A href=\"p\">x</A><IMG src=\"file://" + gif + "\" width=\"90\" height=\"70\">", pass);
}

void BM_BodyBackground(benchmark::State& state, Pass pass)
{
    static const std::string tile = WritePng(1);
    RunMarkup(state, "<BODY background=\"file://" + tile + "\">x", pass);
}

// Markup of n runs, each in a font never measured before: faces or sizes.
enum class Vary { Face, Size };

void BM_NewFonts(benchmark::State& state, Vary vary)
{
    static int round = 0;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string markup;
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(round * n + i);
            markup += vary == Vary::Face ? "<FONT face=\"Face" + id + "\">x</FONT>"
                                         : "<FONT size=\"" + std::to_string((round * n + i) % 4000 + 1) + "\">x</FONT>";
        }
        ++round;
        state.ResumeTiming();
        QtCanvas canvas(nullptr);
        MarkupArgs args;
        args.Mode = MarkupMode::HitTest;
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(canvas, markup, {0, 0, 400, 1 << 29}, args, out));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

std::string ReadSample(const char* name)
{
    std::ifstream file(std::string(LUMETTA_SAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Repaints of the demo's to-do list in its font, as the control repaints it
// after every hover; the canvas is new each time, the fonts stay measured.
void BM_PaintTodo(benchmark::State& state)
{
    const std::string markup = ReadSample("todo.markup");
    QImage image(500, 200, QImage::Format_ARGB32_Premultiplied);
    MarkupArgs args;
    args.Mode = MarkupMode::Draw;
    Font font;
    font.PixelHeight = 12;
    font.Charset = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        QtCanvas canvas(&painter);
        canvas.font = font;
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(canvas, markup, {0, 0, 500, 200}, args, out));
    }
}

// 64 KB of markup laid out (measure) or drawn on a 400 x 300 image (paint),
// after a first paint.
void BM_Markup64K(benchmark::State& state, MarkupMode mode)
{
    const std::string markup = GenerateMarkup(64 * 1024);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    MarkupArgs args;
    const auto run = [&](MarkupMode kind) {
        QPainter painter(&image);
        QtCanvas canvas(kind == MarkupMode::Draw ? &painter : nullptr);
        args.Mode = kind;
        MarkupResult out;
        benchmark::DoNotOptimize(DrawMarkup(canvas, markup, {0, 0, 400, 1 << 29}, args, out));
    };
    run(MarkupMode::Draw);
    for (auto _ : state)
        run(mode);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(markup.size()));
}

} // namespace

BENCHMARK(BM_PaintTodo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Markup64K, measure, MarkupMode::Measure)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Markup64K, paint, MarkupMode::Draw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture2000, hittest, Pass::HitTest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture2000, paint, Pass::Paint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifBombDrawnSmall, hittest, Pass::HitTest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GifBombDrawnSmall, paint, Pass::Paint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BodyBackground, paint, Pass::Paint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NewFonts, faces, Vary::Face)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NewFonts, sizes, Vary::Size)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
