#include "platform/QtCanvas.h"

#include "markup/TextCodec.h"
#include "platform/Bitmaps.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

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

// Everything but the colour decides the glyphs and their metrics.
bool SameShape(const Font& a, const Font& b)
{
    return a.Face == b.Face && a.Size == b.Size && a.PixelHeight == b.PixelHeight && a.Style == b.Style &&
           a.Charset == b.Charset && a.Orientation == b.Orientation;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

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
template <typename PlacePiece> int LayOutTabs(const QString& text, const QFontMetrics& metrics, PlacePiece&& place)
{
    const int tabStop = 8 * std::max(1, metrics.averageCharWidth());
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

// A font as Qt measures it, with the widths of the runs measured in it.
struct MeasuredFont {
    explicit MeasuredFont(const Font& font) : qfont(QtCanvas::ToQFont(font)), undecorated(qfont), metrics(qfont)
    {
        undecorated.setUnderline(false);
        undecorated.setStrikeOut(false);
    }

    QFont qfont;
    QFont undecorated; // runs draw their decorations themselves
    QFontMetrics metrics;
    std::unordered_map<std::string, int> widths;        // of runs, tabs expanded
    std::unordered_map<std::string, int> extentWidths;  // of texts, tabs as spaces
    std::unordered_map<std::string, QRect> glyphBounds; // of runs without tabs, from the cell's top-left
};

namespace {

// Everything but the colour, which neither glyphs nor metrics depend on.
std::string ShapeKey(const Font& font)
{
    return font.Face + '\x1f' + std::to_string(font.Size) + '/' + std::to_string(font.PixelHeight) + '/' +
           std::to_string(font.Style) + '/' + std::to_string(font.Charset) + '/' + std::to_string(font.Orientation);
}

// Enough for every run of a large markup; beyond it the cache starts over.
constexpr std::size_t kMaxCachedWidths = 50000;

} // namespace

MeasuredFonts& MeasuredFonts::OfThisThread()
{
    thread_local MeasuredFonts fonts;
    return fonts;
}

std::shared_ptr<MeasuredFont> MeasuredFonts::Get(const Font& font)
{
    const std::string key = ShapeKey(font);
    if (const auto found = byShape_.find(key); found != byShape_.end()) {
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
    }
    order_.emplace_front(key, std::make_shared<MeasuredFont>(font));
    byShape_[key] = order_.begin();
    if (order_.size() > kMaxFonts) {
        byShape_.erase(order_.back().first);
        order_.pop_back();
    }
    return order_.front().second;
}

void MeasuredFonts::Clear()
{
    byShape_.clear();
    order_.clear();
}

MeasuredFont& QtCanvas::Current()
{
    if (!current_ || !SameShape(*cachedFont_, font)) {
        current_ = MeasuredFonts::OfThisThread().Get(font);
        cachedFont_ = font;
    }
    return *current_;
}

const QFont& QtCanvas::CurrentQFont() { return Current().qfont; }

const QFontMetrics& QtCanvas::Metrics() { return Current().metrics; }

int QtCanvas::CachedWidth(std::string_view text, bool tabsExpanded)
{
    MeasuredFont& measured = Current();
    auto& widths = tabsExpanded ? measured.widths : measured.extentWidths;
    const std::string key(text);
    if (const auto found = widths.find(key); found != widths.end())
        return found->second;
    if (widths.size() >= kMaxCachedWidths)
        widths.clear();
    QString decoded = Decode(text);
    int width = 0;
    if (tabsExpanded) {
        width = TabbedWidth(decoded);
    } else {
        decoded.replace(u'\t', u' ');
        width = measured.metrics.horizontalAdvance(decoded);
    }
    widths.emplace(key, width);
    return width;
}

QString QtCanvas::Decode(std::string_view text) const
{
    const std::u32string decoded = DecodeText(text, font.Face);
    return QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

int QtCanvas::TabbedWidth(const QString& text)
{
    return LayOutTabs(text, Metrics(), [](const QString&, int) {});
}

void QtCanvas::DrawTabbedText(const QString& text, int x, int baseline)
{
    LayOutTabs(text, Metrics(), [&](const QString& piece, int pieceX) {
        if (!piece.isEmpty())
            painter_->drawText(QPoint(x + pieceX, baseline), piece);
    });
}

// Underline and strike-out run under the whole run, its spaces and tab gaps
// included, so that the runs of one underlined text join up.
void QtCanvas::DrawDecorations(int width, int baseline)
{
    const QFontMetrics& metrics = Metrics();
    const QColor colour = Resolve(font.Color);
    const int thickness = std::max(1, metrics.lineWidth());
    if (font.Has(fsUnderline))
        painter_->fillRect(QRect(0, baseline + metrics.underlinePos(), width, thickness), colour);
    if (font.Has(fsStrikeOut))
        painter_->fillRect(QRect(0, baseline - metrics.strikeOutPos(), width, thickness), colour);
}

// Where a run may paint, from its cell's top-left corner. Clipping costs as much as the device is tall, so a run whose
// ink lies inside its rectangle is drawn unclipped. Tabbed runs count as leaving it. The glyphs' bounds are kept
// with the font, as the widths are: a repaint shapes no run for them again.
QRect QtCanvas::RunInk(std::string_view text, const QString& decoded, const QRect& cell)
{
    if (decoded.contains(u'\t'))
        return cell.adjusted(0, 0, 1 << 20, 0);
    MeasuredFont& measured = Current();
    const QFontMetrics& metrics = measured.metrics;
    const std::string key(text);
    auto found = measured.glyphBounds.find(key);
    if (found == measured.glyphBounds.end()) {
        if (measured.glyphBounds.size() >= kMaxCachedWidths)
            measured.glyphBounds.clear();
        found = measured.glyphBounds.emplace(key, metrics.boundingRect(decoded).translated(0, metrics.ascent())).first;
    }
    const QRect glyphs = found->second;
    const QRect decorations(0, metrics.ascent() - metrics.strikeOutPos(), cell.width(),
                            metrics.underlinePos() + metrics.strikeOutPos() + std::max(1, metrics.lineWidth()));
    return cell.united(glyphs).united(decorations);
}

// A tab is an ordinary character here: it is measured as a space.
TSize QtCanvas::TextExtent(std::string_view text) { return {CachedWidth(text, false), Metrics().height()}; }

TSize QtCanvas::MeasureRun(std::string_view text)
{
    const QFontMetrics& metrics = Metrics();
    return {CachedWidth(text, true), metrics.height() + std::max(0, metrics.leading())};
}

// The text's cell sits on rect.Bottom. A rotated run turns around the cell's
// top-left corner and is not clipped to rect, which it would mostly leave.
void QtCanvas::DrawRun(std::string_view text, const TRect& rect)
{
    if (!painter_)
        return;
    const QString decoded = Decode(text);
    const QFontMetrics& metrics = Metrics();
    const QRect cell(0, 0, CachedWidth(text, true), metrics.height());
    const QPoint origin(rect.Left, rect.Bottom - cell.height());
    painter_->save();
    if (font.Orientation == 0 && !ToQRect(rect).contains(RunInk(text, decoded, cell).translated(origin)))
        painter_->setClipRect(ToQRect(rect), IntersectWithCurrent(*painter_));
    painter_->translate(origin);
    if (font.Orientation != 0)
        painter_->rotate(-font.Orientation / 10.0);
    if (brushColor != clNone)
        painter_->fillRect(cell, Resolve(brushColor));
    CurrentQFont();
    painter_->setFont(Current().undecorated);
    painter_->setPen(Resolve(font.Color));
    DrawTabbedText(decoded, 0, metrics.ascent());
    DrawDecorations(cell.width(), metrics.ascent());
    painter_->restore();
}

void QtCanvas::DrawChar(std::string_view ch, const TRect& rect)
{
    if (!painter_)
        return;
    const QString decoded = Decode(ch);
    painter_->save();
    painter_->setClipRect(ToQRect(rect), IntersectWithCurrent(*painter_));
    if (brushColor != clNone)
        painter_->fillRect(QRect(rect.Left, rect.Top, CachedWidth(ch, false), Metrics().height()), Resolve(brushColor));
    painter_->setFont(CurrentQFont());
    painter_->setPen(Resolve(font.Color));
    painter_->drawText(QPoint(rect.Left, rect.Top + Metrics().ascent()), decoded);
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

} // namespace lumetta
