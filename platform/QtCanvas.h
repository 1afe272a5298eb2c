#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/SystemColors.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;

namespace lumetta {

struct MeasuredFont;
struct RunFacts;

// Fonts that measure and draw alike: everything but the colour counts.
struct FontShapeHash {
    std::size_t operator()(const Font& font) const;
};
struct SameFontShape {
    bool operator()(const Font& a, const Font& b) const;
};

// The fonts that canvases on one thread have measured, with what is known of
// the runs in them: layout measures the same runs in the same few fonts on
// every paint and mouse move. At most kMaxFonts are kept, the least recently
// used dropped first, so that Qt can let go of the font engines behind the
// others; a canvas keeps the font it is using. Each thread owns one.
class MeasuredFonts {
public:
    static constexpr std::size_t kMaxFonts = 64;
    // Enough for every run of a large markup; beyond it a font's runs start over.
    static constexpr std::size_t kMaxRunsPerFont = 50000;

    static MeasuredFonts& OfThisThread();

    std::shared_ptr<MeasuredFont> Get(const Font& font);
    // The font a handle was given to, unless it has been let go; nothing is
    // looked up by face. Handles are not reused, Clear or not.
    const std::shared_ptr<MeasuredFont>* ByHandle(FontHandle handle) const;
    std::size_t Count() const { return order_.size(); }
    // The runs known in all the kept fonts.
    std::size_t KeptRuns() const;
    void Clear();

private:
    using Order = std::list<std::shared_ptr<MeasuredFont>>;
    Order order_; // the most recently used first
    std::unordered_map<Font, Order::iterator, FontShapeHash, SameFontShape> byShape_;
    std::vector<std::shared_ptr<MeasuredFont>> byHandle_; // at handle - 1; empty once let go
    std::size_t handlesGiven_ = 0;
};

// The Qt face of the engine's canvas: real fonts measured with QFontMetrics
// and drawn through a QPainter. Without a painter it only measures, which is
// all a hit test needs; every drawing operation then does nothing.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter* painter, SystemColors colors = SystemColors());
    // The painter gets back the pen it came with.
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    FontHandle HandleOfFont() override;
    void SetFont(const Font& f, FontHandle handle) override;

    TSize TextExtent(std::string_view text) override;
    TSize MeasureRun(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void DrawRun(std::string_view text, const TRect& rect) override;
    void DrawChar(std::string_view ch, const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FocusRect(const TRect& rect) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
    void StretchBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void TileBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void PushClip(const TRect& rect) override;
    void PopClip() override;

    // The Qt font that the canvas font stands for.
    static QFont ToQFont(const Font& font);
    // The canvas font that a Qt font stands for, with base's colour, charset
    // and rotation: a size in points stays in points, one in pixels in pixels.
    static Font FromQFont(const QFont& qfont, Font base);

private:
    // Layout measures on every paint and mouse move, mostly in one or two
    // fonts, so the measured font in use is kept until the font changes.
    MeasuredFont& Current();
    // What is known of a run in the current font; a run without tabs comes measured.
    RunFacts& Facts(MeasuredFont& measured, std::string_view text);
    int TabbedWidth(MeasuredFont& measured, RunFacts& facts, std::string_view text);
    int ExtentWidth(MeasuredFont& measured, RunFacts& facts, std::string_view text);
    QString Decode(std::string_view text) const;
    void DrawShaped(MeasuredFont& measured, RunFacts& facts, std::string_view text, QPoint baseline);
    bool Shape(MeasuredFont& measured, RunFacts& facts, std::string_view text);
    Qt::LayoutDirection RunDirection() const;
    void DrawTabbedText(const MeasuredFont& measured, const QString& text, int x, int baseline);
    void DrawDecorations(const MeasuredFont& measured, const QColor& colour, int left, int width, int baseline);
    bool InkFits(const MeasuredFont& measured, RunFacts& facts, std::string_view text, const QRect& cell,
                 const QRect& rect);
    // Text takes its colour from the pen, which is set only when it changes.
    void UseTextColour(const QColor& colour);
    QRect PaintedArea() const;
    QColor Resolve(TColor colour) const { return colors_.Resolve(colour); }

    QPainter* painter_;
    SystemColors colors_;
    std::shared_ptr<MeasuredFont> current_;
    std::array<std::shared_ptr<MeasuredFont>, 3> recent_; // left last first
    std::optional<QPen> callersPen_;                      // kept when the pen is first changed
};

// Rectangles between the engine's edges and Qt's corner and size.
QRect ToQRect(const TRect& r);
TRect ToTRect(const QRect& r);

} // namespace lumetta
