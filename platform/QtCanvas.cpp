#include "platform/QtCanvas.h"

#include "markup/TextCodec.h"
#include "platform/Bitmaps.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lumetta {

namespace {

// Fonts are sized for 96 pixels per inch, the resolution the markup's point
// sizes are written for; pixel sizes keep measuring the same on every device.
// A size of 0 or less asks for the default height, 9 points.
// Qt's font metrics wrap to negative heights from about 17,600 pixels on, so
// the largest sizes (16384 points is 21,845 pixels) all draw at 16384 pixels.
int PixelSize(const Font& font)
{
    constexpr int kMaxPixels = 16384;
    if (font.PixelHeight > 0)
        return std::min(font.PixelHeight, kMaxPixels);
    const int points = font.Size > 0 ? std::min(font.Size, Font::kMaxPoints) : 9;
    return std::clamp((points * 96 + 36) / 72, 1, kMaxPixels);
}

Qt::ClipOperation IntersectWithCurrent(const QPainter& painter)
{
    return painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip;
}

// The half-open range of pixels a line covers along one axis: from the start
// towards the end, the end itself left out.
std::pair<int, int> CoveredSpan(int from, int to)
{
    return to >= from ? std::make_pair(from, to) : std::make_pair(to + 1, from + 1);
}

// Lays a text out with tab stops every eight average character widths from
// its start, as an edit control does, handing each piece between tabs to
// place(piece, x). Returns the width.
template <typename PlacePiece>
int LayOutTabs(const QString& text, const QFontMetrics& metrics, int averageCharWidth, PlacePiece&& place)
{
    const int tabStop = 8 * std::max(1, averageCharWidth);
    int x = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
        place(piece, x);
        x += metrics.horizontalAdvance(piece);
        if (tab < 0)
            return x;
        x = (x / tabStop + 1) * tabStop;
        start = tab + 1;
    }
}

} // namespace

QtCanvas::QtCanvas(QPainter* painter, SystemColors colors) : painter_(painter), colors_(std::move(colors))
{
    if (painter_)
        painter_->setRenderHint(QPainter::Antialiasing, false);
}

QtCanvas::~QtCanvas()
{
    if (painter_ && callersPen_)
        painter_->setPen(*callersPen_);
}

QFont QtCanvas::ToQFont(const Font& font)
{
    // "Symbol" text is already decoded to Unicode; the installed symbol font,
    // if any, has a symbol character map that would draw nothing for it.
    QFont qfont = font.Face == "Symbol"
                      ? QFont()
                      : QFont(QString::fromUtf8(font.Face.data(), static_cast<qsizetype>(font.Face.size())));
    qfont.setPixelSize(PixelSize(font));
    qfont.setBold(font.Has(fsBold));
    qfont.setItalic(font.Has(fsItalic));
    qfont.setUnderline(font.Has(fsUnderline));
    qfont.setStrikeOut(font.Has(fsStrikeOut));
    return qfont;
}

Font QtCanvas::FromQFont(const QFont& qfont, Font base)
{
    Font font = std::move(base);
    font.Face = qfont.family().toStdString();
    if (qfont.pointSize() > 0)
        font.SetSize(qfont.pointSize());
    else
        font.PixelHeight = qfont.pixelSize();
    font.Style = 0;
    if (qfont.bold())
        font.Add(fsBold);
    if (qfont.italic())
        font.Add(fsItalic);
    if (qfont.underline())
        font.Add(fsUnderline);
    if (qfont.strikeOut())
        font.Add(fsStrikeOut);
    return font;
}

// A run's glyphs as Qt shapes them for drawText, placed from the start of
// its baseline, so that a repaint only copies them to the device.
struct ShapedRun {
    QList<QGlyphRun> glyphs;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// What is known of one run in one font. A run without tabs measures alike
// either way, so both widths come from one shaping.
struct RunFacts {
    bool tabbed = false;
    int width = -1;                    // tabs expanded; -1 until measured
    int extentWidth = -1;              // tabs as spaces; -1 until measured
    std::optional<QRect> ink;          // glyph bounds of a run without tabs, from the cell's top-left
    std::unique_ptr<ShapedRun> shaped; // once drawn
};

namespace {

// The runs measured in one font, looked up by their bytes without copying
// them: the keys point into blocks the cache owns. Large markup has tens of
// thousands of runs, so the cache starts over at a bound of runs, of bytes
// and of glyphs kept.
class RunCache {
public:
    static constexpr std::size_t kMaxKeyBytes = 1 << 20;
    static constexpr std::size_t kMaxGlyphs = 1 << 16;

    // What is known of text; a new entry when nothing is. The reference lasts
    // until the next call.
    RunFacts& Find(std::string_view text)
    {
        // Layout asks for the height, the width and the drawing of one run in a row.
        if (last_ && lastKey_ == text)
            return *last_;
        auto found = runs_.find(text);
        if (found == runs_.end()) {
            if (runs_.size() >= MeasuredFonts::kMaxRunsPerFont || keyBytes_ + text.size() > kMaxKeyBytes)
                Clear();
            found = runs_.emplace(Keep(text), RunFacts()).first;
        }
        lastKey_ = found->first;
        last_ = &found->second;
        return *last_;
    }

    // Counts the glyphs of a run about to be kept: past the bound, those kept
    // so far are dropped. False for a run that alone would pass it.
    bool MakeRoomForGlyphs(std::size_t count)
    {
        if (count > kMaxGlyphs)
            return false;
        if (glyphs_ + count > kMaxGlyphs) {
            for (auto& [text, facts] : runs_)
                facts.shaped.reset();
            glyphs_ = 0;
        }
        glyphs_ += count;
        return true;
    }

    std::size_t Count() const { return runs_.size(); }

    void Clear()
    {
        runs_.clear();
        blocks_.clear();
        blockNext_ = nullptr;
        blockFree_ = 0;
        keyBytes_ = 0;
        glyphs_ = 0;
        last_ = nullptr;
        lastKey_ = {};
    }

private:
    static constexpr std::size_t kBlockBytes = 16384;

    std::string_view Keep(std::string_view text)
    {
        if (text.empty())
            return {};
        keyBytes_ += text.size();
        char* at = nullptr;
        if (text.size() > kBlockBytes) { // a block of its own
            blocks_.push_back(std::make_unique<char[]>(text.size()));
            at = blocks_.back().get();
        } else {
            if (text.size() > blockFree_) {
                blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
                blockNext_ = blocks_.back().get();
                blockFree_ = kBlockBytes;
            }
            at = blockNext_;
            blockNext_ += text.size();
            blockFree_ -= text.size();
        }
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    std::unordered_map<std::string_view, RunFacts> runs_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* blockNext_ = nullptr; // where the next short key goes
    std::size_t blockFree_ = 0;
    std::size_t keyBytes_ = 0;
    std::size_t glyphs_ = 0;
    RunFacts* last_ = nullptr;
    std::string_view lastKey_;
};

} // namespace

// A font as Qt measures it: its metrics read once, Qt locks on every read,
// and what is known of the runs in it.
struct MeasuredFont {
    explicit MeasuredFont(const Font& font)
        : shape(font), qfont(QtCanvas::ToQFont(font)), undecorated(qfont), metrics(qfont), height(metrics.height()),
          ascent(metrics.ascent()), leading(metrics.leading()), averageCharWidth(metrics.averageCharWidth()),
          underlinePos(metrics.underlinePos()), strikeOutPos(metrics.strikeOutPos()),
          lineWidth(std::max(1, metrics.lineWidth()))
    {
        undecorated.setUnderline(false);
        undecorated.setStrikeOut(false);
    }

    Font shape;
    FontHandle handle = 0;
    QFont qfont;
    QFont undecorated; // runs draw their decorations themselves
    QFontMetrics metrics;
    int height;
    int ascent;
    int leading;
    int averageCharWidth;
    int underlinePos;
    int strikeOutPos;
    int lineWidth; // of decorations, at least 1
    RunCache runs;
};

std::size_t FontShapeHash::operator()(const Font& font) const
{
    std::size_t hash = std::hash<std::string>()(font.Face);
    for (const int field : {font.Size, font.PixelHeight, int(font.Style), font.Charset, font.Orientation})
        hash = hash * 1000003 ^ std::hash<int>()(field);
    return hash;
}

// The numbers differ more often than the face, and cost less to compare.
bool SameFontShape::operator()(const Font& a, const Font& b) const
{
    return a.Size == b.Size && a.PixelHeight == b.PixelHeight && a.Style == b.Style && a.Charset == b.Charset &&
           a.Orientation == b.Orientation && a.Face == b.Face;
}

MeasuredFonts& MeasuredFonts::OfThisThread()
{
    thread_local MeasuredFonts fonts;
    return fonts;
}

std::shared_ptr<MeasuredFont> MeasuredFonts::Get(const Font& font)
{
    if (!order_.empty() && SameFontShape()(order_.front()->shape, font))
        return order_.front();
    if (const auto found = byShape_.find(font); found != byShape_.end()) {
        order_.splice(order_.begin(), order_, found->second);
        return order_.front();
    }
    order_.push_front(std::make_shared<MeasuredFont>(font));
    order_.front()->handle = static_cast<FontHandle>(++handlesGiven_);
    byHandle_.resize(handlesGiven_);
    byHandle_.back() = order_.front();
    byShape_.emplace(font, order_.begin());
    if (order_.size() > kMaxFonts) {
        byHandle_[order_.back()->handle - 1].reset();
        byShape_.erase(order_.back()->shape);
        order_.pop_back();
    }
    return order_.front();
}

const std::shared_ptr<MeasuredFont>* MeasuredFonts::ByHandle(FontHandle handle) const
{
    if (handle == 0 || handle > byHandle_.size() || !byHandle_[handle - 1])
        return nullptr;
    return &byHandle_[handle - 1];
}

std::size_t MeasuredFonts::KeptRuns() const
{
    std::size_t runs = 0;
    for (const auto& measured : order_)
        runs += measured->runs.Count();
    return runs;
}

void MeasuredFonts::Clear()
{
    byShape_.clear();
    order_.clear();
    byHandle_.assign(byHandle_.size(), nullptr);
}

// Layout turns between a few fonts (plain, bold, the bullets'): the ones
// just left are tried before the thread's fonts are looked up by hash.
MeasuredFont& QtCanvas::Current()
{
    if (current_ && SameFontShape()(current_->shape, font))
        return *current_;
    for (std::shared_ptr<MeasuredFont>& left : recent_) {
        if (left && SameFontShape()(left->shape, font)) {
            std::swap(left, current_);
            return *current_;
        }
    }
    std::shared_ptr<MeasuredFont> found = MeasuredFonts::OfThisThread().Get(font);
    std::move_backward(recent_.begin(), recent_.end() - 1, recent_.end());
    recent_.front() = std::exchange(current_, std::move(found));
    return *current_;
}

FontHandle QtCanvas::HandleOfFont() { return Current().handle; }

// A handle of another thread's fonts, or one let go, is only a number:
// the font is found as any other then.
void QtCanvas::SetFont(const Font& f, FontHandle handle)
{
    font = f;
    if (current_ && current_->handle == handle && handle != 0 && SameFontShape()(current_->shape, f))
        return;
    if (const auto* made = MeasuredFonts::OfThisThread().ByHandle(handle); made && SameFontShape()((*made)->shape, f))
        current_ = *made;
}

RunFacts& QtCanvas::Facts(MeasuredFont& measured, std::string_view text)
{
    RunFacts& facts = measured.runs.Find(text);
    if (facts.width < 0 && facts.extentWidth < 0) {
        const QString decoded = Decode(text);
        facts.tabbed = decoded.contains(u'\t');
        if (!facts.tabbed)
            facts.width = facts.extentWidth = measured.metrics.horizontalAdvance(decoded);
    }
    return facts;
}

int QtCanvas::TabbedWidth(MeasuredFont& measured, RunFacts& facts, std::string_view text)
{
    if (facts.width < 0)
        facts.width = LayOutTabs(Decode(text), measured.metrics, measured.averageCharWidth, [](const QString&, int) {});
    return facts.width;
}

int QtCanvas::ExtentWidth(MeasuredFont& measured, RunFacts& facts, std::string_view text)
{
    if (facts.extentWidth < 0)
        facts.extentWidth = measured.metrics.horizontalAdvance(Decode(text).replace(u'\t', u' '));
    return facts.extentWidth;
}

QString QtCanvas::Decode(std::string_view text) const
{
    const std::u32string decoded = DecodeText(text, font.Face);
    return QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

namespace {

// Characters that a text layout treats otherwise than drawText does: line
// and paragraph breaks, and a soft hyphen, shown at a line's end.
bool LaysOutLikeDrawText(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
               c == QChar::SoftHyphen;
    });
}

// Spaces alone leave no ink: such a piece is kept as no glyphs at all, which
// spares drawing them a call of their own (decorations are drawn apart).
bool OnlySpaces(const QString& piece)
{
    return std::all_of(piece.begin(), piece.end(), [](QChar c) { return c == u' '; });
}

// The glyphs drawText would draw for a piece of text, moved from its
// baseline's start by offset.
QList<QGlyphRun> ShapePiece(const QString& piece, const QFont& font, Qt::LayoutDirection direction, QPointF offset)
{
    QTextLayout layout(piece, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> glyphs = line.glyphRuns();
    offset.ry() -= line.y() + line.ascent();
    for (QGlyphRun& run : glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += offset;
        run.setPositions(positions);
    }
    return glyphs;
}

// Whether logical pixels fall on whole device pixels: a translation by whole
// pixels, scaled by a whole factor at most.
bool OnWholeDevicePixels(const QTransform& transform)
{
    const auto whole = [](qreal value) { return value == std::round(value); };
    return transform.type() <= QTransform::TxScale && whole(transform.m11()) && whole(transform.m22()) &&
           whole(transform.dx()) && whole(transform.dy());
}

} // namespace

// Draws a run from its kept glyphs. They land on drawText's pixels where
// logical pixels are whole device pixels; elsewhere (a rotated run, a
// fractional scale), and for text that a layout would break, the run is
// drawn as text.
void QtCanvas::DrawShaped(MeasuredFont& measured, RunFacts& facts, std::string_view text, QPoint baseline)
{
    if (!OnWholeDevicePixels(painter_->deviceTransform()) || !Shape(measured, facts, text)) {
        const QFont previous = painter_->font();
        const Qt::LayoutDirection direction = painter_->layoutDirection();
        painter_->setFont(measured.undecorated);
        painter_->setLayoutDirection(RunDirection());
        DrawTabbedText(measured, Decode(text), baseline.x(), baseline.y());
        painter_->setLayoutDirection(direction);
        painter_->setFont(previous);
        return;
    }
    for (const QGlyphRun& run : facts.shaped->glyphs)
        painter_->drawGlyphRun(baseline, run);
}

// The engine orders runs itself; each is shaped in the direction of its level.
Qt::LayoutDirection QtCanvas::RunDirection() const { return bidiLevel % 2 == 1 ? Qt::RightToLeft : Qt::LeftToRight; }

// Shapes a run unless its glyphs are kept already; false when they cannot be kept.
bool QtCanvas::Shape(MeasuredFont& measured, RunFacts& facts, std::string_view text)
{
    const Qt::LayoutDirection direction = RunDirection();
    if (facts.shaped && facts.shaped->direction == direction)
        return true;
    facts.shaped.reset();
    const QString decoded = Decode(text);
    if (!LaysOutLikeDrawText(decoded) || !measured.runs.MakeRoomForGlyphs(static_cast<std::size_t>(decoded.size())))
        return false;
    auto shaped = std::make_unique<ShapedRun>();
    shaped->direction = direction;
    LayOutTabs(decoded, measured.metrics, measured.averageCharWidth, [&](const QString& piece, int x) {
        if (!OnlySpaces(piece))
            shaped->glyphs += ShapePiece(piece, measured.undecorated, direction, QPointF(x, 0));
    });
    facts.shaped = std::move(shaped);
    return true;
}

void QtCanvas::DrawTabbedText(const MeasuredFont& measured, const QString& text, int x, int baseline)
{
    LayOutTabs(text, measured.metrics, measured.averageCharWidth, [&](const QString& piece, int pieceX) {
        if (!piece.isEmpty())
            painter_->drawText(QPoint(x + pieceX, baseline), piece);
    });
}

// Underline and strike-out run under the whole run, its spaces and tab gaps
// included, so that the runs of one underlined text join up.
void QtCanvas::DrawDecorations(const MeasuredFont& measured, const QColor& colour, int left, int width, int baseline)
{
    if (font.Has(fsUnderline))
        painter_->fillRect(QRect(left, baseline + measured.underlinePos, width, measured.lineWidth), colour);
    if (font.Has(fsStrikeOut))
        painter_->fillRect(QRect(left, baseline - measured.strikeOutPos, width, measured.lineWidth), colour);
}

// Whether all a run may paint, its cell at the given place, lies inside rect: clipping costs as much as the device is
// tall, so such a run is drawn unclipped. Tabbed runs count as leaving it. The glyphs' bounds are kept with the run.
bool QtCanvas::InkFits(const MeasuredFont& measured, RunFacts& facts, std::string_view text, const QRect& cell,
                       const QRect& rect)
{
    if (facts.tabbed)
        return false;
    if (!facts.ink)
        facts.ink = measured.metrics.boundingRect(Decode(text)).translated(0, measured.ascent);
    const QRect decorations(0, measured.ascent - measured.strikeOutPos, cell.width(),
                            measured.underlinePos + measured.strikeOutPos + measured.lineWidth);
    const QRect atOrigin(QPoint(0, 0), cell.size());
    return rect.contains(atOrigin.united(*facts.ink).united(decorations).translated(cell.topLeft()));
}

// A tab is an ordinary character here: it is measured as a space.
TSize QtCanvas::TextExtent(std::string_view text)
{
    MeasuredFont& measured = Current();
    return {ExtentWidth(measured, Facts(measured, text), text), measured.height};
}

// Every text's cell is the font's height.
int QtCanvas::TextHeight(std::string_view /*text*/) { return Current().height; }

TSize QtCanvas::MeasureRun(std::string_view text)
{
    MeasuredFont& measured = Current();
    const int width = TabbedWidth(measured, Facts(measured, text), text);
    return {width, measured.height + std::max(0, measured.leading)};
}

void QtCanvas::UseTextColour(const QColor& colour)
{
    const QPen& pen = painter_->pen();
    if (pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.color() == colour)
        return;
    if (!callersPen_)
        callersPen_ = pen;
    painter_->setPen(colour);
}

// The text's cell sits on rect.Bottom. A rotated run turns around the cell's
// top-left corner and is not clipped to rect, which it would mostly leave.
// A run whose ink lies inside rect needs neither clipping nor a saved state.
void QtCanvas::DrawRun(std::string_view text, const TRect& rect)
{
    if (!painter_)
        return;
    MeasuredFont& measured = Current();
    RunFacts& facts = Facts(measured, text);
    const int width = TabbedWidth(measured, facts, text);
    const QRect cell(rect.Left, rect.Bottom - measured.height, width, measured.height);
    const QRect area = ToQRect(rect);
    const QColor colour = Resolve(font.Color);
    if (font.Orientation == 0 && InkFits(measured, facts, text, cell, area)) {
        if (brushColor != clNone)
            painter_->fillRect(cell, Resolve(brushColor));
        UseTextColour(colour);
        DrawShaped(measured, facts, text, QPoint(cell.left(), cell.top() + measured.ascent));
        DrawDecorations(measured, colour, cell.left(), width, cell.top() + measured.ascent);
        return;
    }
    // Where the painter clips nothing of its own, the clip is set and dropped
    // again, which costs far less than saving and restoring all its state.
    if (font.Orientation == 0 && !painter_->hasClipping()) {
        painter_->setClipRect(area);
        if (brushColor != clNone)
            painter_->fillRect(cell, Resolve(brushColor));
        UseTextColour(colour);
        DrawShaped(measured, facts, text, QPoint(cell.left(), cell.top() + measured.ascent));
        DrawDecorations(measured, colour, cell.left(), width, cell.top() + measured.ascent);
        painter_->setClipping(false);
        return;
    }
    painter_->save();
    if (font.Orientation == 0)
        painter_->setClipRect(area, IntersectWithCurrent(*painter_));
    painter_->translate(cell.topLeft());
    if (font.Orientation != 0)
        painter_->rotate(-font.Orientation / 10.0);
    const QRect origin(0, 0, width, measured.height);
    if (brushColor != clNone)
        painter_->fillRect(origin, Resolve(brushColor));
    painter_->setPen(colour);
    DrawShaped(measured, facts, text, QPoint(0, measured.ascent));
    DrawDecorations(measured, colour, 0, width, measured.ascent);
    painter_->restore();
}

void QtCanvas::DrawChar(std::string_view ch, const TRect& rect)
{
    if (!painter_)
        return;
    MeasuredFont& measured = Current();
    RunFacts& facts = Facts(measured, ch);
    const int width = ExtentWidth(measured, facts, ch);
    const QRect cell(rect.Left, rect.Top, width, measured.height);
    // Bullets are drawn on every paint: from their kept glyphs where nothing
    // needs clipping and the font draws no lines of its own.
    if (font.Orientation == 0 && !font.Has(fsUnderline) && !font.Has(fsStrikeOut) &&
        InkFits(measured, facts, ch, cell, ToQRect(rect))) {
        if (brushColor != clNone)
            painter_->fillRect(cell, Resolve(brushColor));
        UseTextColour(Resolve(font.Color));
        DrawShaped(measured, facts, ch, QPoint(cell.left(), cell.top() + measured.ascent));
        return;
    }
    const QString decoded = Decode(ch);
    painter_->save();
    painter_->setClipRect(ToQRect(rect), IntersectWithCurrent(*painter_));
    if (brushColor != clNone)
        painter_->fillRect(QRect(rect.Left, rect.Top, width, measured.height), Resolve(brushColor));
    painter_->setFont(measured.qfont);
    painter_->setPen(Resolve(font.Color));
    painter_->drawText(QPoint(rect.Left, rect.Top + measured.ascent), decoded);
    painter_->restore();
}
// The outline lies inside the rectangle, however wide the pen.
void QtCanvas::Rectangle(const TRect& rect)
{
    if (!painter_ || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QRect area = ToQRect(rect);
    if (brushColor != clNone)
        painter_->fillRect(area, Resolve(brushColor));
    if (penColor == clNone)
        return;
    const QColor pen = Resolve(penColor);
    const int w = std::max(1, penWidth);
    painter_->fillRect(QRect(area.left(), area.top(), area.width(), w).intersected(area), pen);
    painter_->fillRect(QRect(area.left(), area.bottom() - w + 1, area.width(), w).intersected(area), pen);
    painter_->fillRect(QRect(area.left(), area.top(), w, area.height()).intersected(area), pen);
    painter_->fillRect(QRect(area.right() - w + 1, area.top(), w, area.height()).intersected(area), pen);
}

// Horizontal and vertical lines are filled as bands of pixels, so that frames
// come out exact; a wider pen grows the band on both sides of the line.
void QtCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (!painter_ || penColor == clNone)
        return;
    const QColor pen = Resolve(penColor);
    const int w = std::max(1, penWidth);
    const int before = (w - 1) / 2;
    if (y1 == y2) {
        const auto [from, to] = CoveredSpan(x1, x2);
        painter_->fillRect(QRect(from, y1 - before, to - from, w), pen);
    } else if (x1 == x2) {
        const auto [from, to] = CoveredSpan(y1, y2);
        painter_->fillRect(QRect(x1 - before, from, w, to - from), pen);
    } else {
        painter_->save();
        painter_->setPen(QPen(pen, w));
        painter_->drawLine(x1, y1, x2, y2);
        painter_->restore();
    }
}

// Every other pixel of the frame, inverted where the device allows it, as
// the desktop's focus frame is.
void QtCanvas::FocusRect(const TRect& rect)
{
    if (!painter_ || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    QPolygon dots;
    for (int x = rect.Left; x < rect.Right; x += 2) {
        dots << QPoint(x, rect.Top);
        if (rect.Height() > 1)
            dots << QPoint(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 2; y < rect.Bottom - 1; y += 2) {
        dots << QPoint(rect.Left, y);
        if (rect.Width() > 1)
            dots << QPoint(rect.Right - 1, y);
    }
    painter_->save();
    QColor colour(Qt::black);
    if (painter_->paintEngine() && painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        colour = Qt::white;
    }
    painter_->setPen(QPen(colour, 0));
    painter_->drawPoints(dots);
    painter_->restore();
}

void QtCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap)
{
    if (painter_ && !bitmap.Empty())
        painter_->drawImage(QPoint(x, y), ImageView(bitmap));
}

void QtCanvas::StretchBitmap(const TRect& rect, const Bitmap& bitmap)
{
    if (painter_ && !bitmap.Empty())
        painter_->drawImage(ToQRect(rect), ImageView(bitmap));
}

// The tiles stay anchored at the rectangle's corner, but only the part of it
// that the device shows inside the clipping is filled.
void QtCanvas::TileBitmap(const TRect& rect, const Bitmap& bitmap)
{
    if (!painter_ || bitmap.Empty())
        return;
    const QRect area = ToQRect(rect).intersected(PaintedArea());
    if (area.isEmpty())
        return;
    QBrush tiles(ImageView(bitmap));
    tiles.setTransform(QTransform::fromTranslate(rect.Left, rect.Top));
    painter_->fillRect(area, tiles);
}

// The device's pixels in the painter's coordinates, within the clipping.
QRect QtCanvas::PaintedArea() const
{
    const QPaintDevice* device = painter_->device();
    QRect area = painter_->combinedTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (painter_->hasClipping())
        area = area.intersected(painter_->clipBoundingRect().toAlignedRect());
    return area;
}

void QtCanvas::PushClip(const TRect& rect)
{
    if (!painter_)
        return;
    painter_->save();
    painter_->setClipRect(ToQRect(rect), IntersectWithCurrent(*painter_));
}

void QtCanvas::PopClip()
{
    if (painter_)
        painter_->restore();
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

TRect ToTRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace lumetta
