// TLumetta against Qt's own rich text (QTextDocument, and QLabel for mouse
// moves) on the same content, font file, pixel size, width and target image,
// printed as a Markdown table. Usage:
//   compare_bench [--quick] [--demo] [--png DIR]   (--demo: the demo's rows only)
//   compare_bench --memory lumetta|qt HEIGHT   (one side of the memory row, run as a child)
#include "CompareContent.h"
#include "CompareHarness.h"

#include "demo/TodoList.h"
#include "lumetta/Lumetta.h"
#include "markup/DrawMarkup.h"
#include "markup/TextUtils.h"
#include "platform/QtCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QtMath>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace lumetta;
using compare::Comparison;

namespace {

// Shared by both sides: widgets, documents, images and viewport rectangles take this width, so the
// two wrap their text in the same space. The layout rows alternate it with kWidth - 1.
constexpr int kWidth = 400;
// In pixels, not points, so the screen's DPI does not change the text size.
constexpr int kFontPixels = 12;
// Height of the strip drawn in the viewport, scrolling and memory rows.
constexpr int kViewportHeight = 600;
// Taller documents still draw whole, but into an image this tall: the
// painter drops what falls outside it, for both alike.
constexpr int kMaxImageHeight = 4096;

// What the compiler must not optimise away.
volatile int sink = 0;

// A white image to draw into, as wide as the content and at most kMaxImageHeight tall: a height of
// 600 gives 400 x 600, a height of 50000 gives 400 x 4096.
QImage TargetImage(int height)
{
    QImage image(kWidth, std::min(height, kMaxImageHeight), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn over it.
    image.fill(Qt::white);
    return image;
}

// With the default empty region, render draws the whole widget. A given region is moved so that
// its top left corner lands at the image's origin: a region starting at y = 5000 fills the image
// from row 0. DrawQt gets the same placement with a translate.
void RenderOurs(TLumetta& control, QImage& image, const QRegion& source = QRegion())
{
    QPainter painter(&image);
    // Empty flags leave out the window background and the child widgets, which render would add by
    // default, so the cost is that of the control's own painting.
    control.render(&painter, QPoint(), source, QWidget::RenderFlags());
}

// Our control paints its own background; Qt's document gets the same fill.
void DrawQt(QTextDocument& doc, QImage& image, const QRect& source = QRect())
{
    QPainter painter(&image);
    // Done before the translate below, because image.rect() is in image coordinates.
    painter.fillRect(image.rect(), Qt::white);
    // The default QRect() is not valid and stands for the whole document.
    if (!source.isValid()) {
        doc.drawContents(&painter);
        return;
    }
    // drawContents takes its clip in document coordinates, so the painter is shifted first: with
    // source at y = 5000, document row 5000 is drawn at image row 0.
    painter.translate(-source.topLeft());
    doc.drawContents(&painter, source);
}

// Alternates each side between two widths a pixel apart, so that it lays
// out again whatever layout it keeps; Restore sets both back to kWidth.
class Relayout {
public:
    // Keeps references, so the control and the document must outlive this object.
    Relayout(TLumetta& ours, QTextDocument& doc) : ours_(ours), doc_(doc) {}
    void Ours() { ours_.resize(Next(oursTurn_), ours_.height()); }
    void Qt()
    {
        doc_.setTextWidth(Next(qtTurn_));
        // QTextDocument lays out lazily; asking for the size makes it finish the whole layout
        // here, inside the measured operation.
        doc_.documentLayout()->documentSize();
    }
    // Call it before measuring anything else on the same pair. A side whose turn count ended odd
    // is still at 399 px, and what follows would then run on a different layout from the other
    // side's.
    void Restore()
    {
        ours_.resize(kWidth, ours_.height());
        doc_.setTextWidth(kWidth);
        doc_.documentLayout()->documentSize();
    }

private:
    // Flips turn between 0 and 1 and picks the width from it. Starting at 0, the calls give 399,
    // 400, 399 and so on, so the first one already differs from the kWidth both sides were built
    // with.
    static int Next(int& turn) { return (turn ^= 1) ? kWidth - 1 : kWidth; }
    TLumetta& ours_;
    QTextDocument& doc_;
    // Each side has its own turn, so its widths alternate however many times the other side runs.
    int oursTurn_ = 0;
    int qtTurn_ = 0;
};

// Builds Qt's side fully laid out at kWidth, so that a first draw or hit test measured on it does
// not pay for the layout.
std::unique_ptr<QTextDocument> MakeDocument(const QString& html, const QFont& font)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font);
    doc->setHtml(html);
    doc->setTextWidth(kWidth);
    doc->documentLayout()->documentSize();
    return doc;
}

// Rounded up so that a last partial pixel row still counts: 700.2 becomes 701.
int DocumentHeight(QTextDocument& doc) { return qCeil(doc.documentLayout()->documentSize().height()); }

// The height the engine lays markup out to at a width.
int OurContentHeight(const std::string& markup, const Font& font, int width)
{
    // Measure mode only needs the font's metrics, so the canvas gets no painter.
    QtCanvas canvas(nullptr);
    canvas.font = font;
    MarkupArgs args;
    args.Mode = MarkupMode::Measure;
    MarkupResult result;
    // The bottom of 1 << 29 is far beyond real content, so the rectangle does not limit the
    // height, and it leaves room below the largest int for sums made with it.
    DrawMarkup(canvas, markup, {0, 0, width, 1 << 29}, args, result);
    return result.TotalHeight;
}

// The plain TLumetta for generated content: shared font, white like DrawQt's fill, and kWidth
// wide. It is not shown; RenderOurs can draw it all the same.
std::unique_ptr<TLumetta> MakeOurs(const std::string& markup, const Font& font, int height)
{
    auto control = std::make_unique<TLumetta>();
    control->SetFont(font);
    control->SetColor(clWhite);
    control->HTMLText().SetText(markup);
    control->resize(kWidth, height);
    return control;
}

// The demo's to-do list, as the demo sets it up, in the shared font.
std::unique_ptr<TLumetta> MakeDemo(const Font& font, int height)
{
    auto control = std::make_unique<TLumetta>();
    todo::SetUp(*control);
    // Set after SetUp, so that the shared font holds even if the demo chooses one of its own.
    control->SetFont(font);
    control->resize(kWidth, height);
    return control;
}

// Integer division drops the half pixel: edges 10 and 21 give 15.
QPoint Center(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A point that hits the parameter Name in our control. The name doubles as the href by which Qt's
// document is searched for the same anchor.
struct OurAnchor {
    QPoint At;
    std::string Name;
};

// The first anchor met scanning rows from fromY down, at the middle of its rectangle.
std::optional<OurAnchor> FindOurAnchor(const TLumetta& control, int fromY)
{
    // Covers a band of 90 px, stopping at the control's bottom. Steps of 3 px down and 5 px across
    // keep the number of ParamAt calls low.
    for (int y = fromY; y < fromY + 90 && y < control.height(); y += 3)
        for (int x = 2; x < control.width(); x += 5) {
            const ParamHit hit = control.ParamAt(x, y);
            // Skips points on no parameter, on a nameless one, or inside a parameter's area but
            // not on its text.
            if (hit.Index == -1 || hit.Name.empty() || !hit.OnText)
                continue;
            const QPoint middle = Center(hit.Rect);
            // The middle of the rectangle can miss the anchor, for example when it lies on another
            // parameter. The middle is therefore hit-tested again, and the scanned point, known to
            // hit, is used if the name differs.
            return OurAnchor{control.ParamAt(middle.x(), middle.y()).Name == hit.Name ? middle : QPoint(x, y),
                             hit.Name};
        }
    return std::nullopt;
}

// The middle of the named parameter's rectangle. An unknown name ends the program through qFatal,
// since a row measured at a wrong point would mean nothing.
QPoint OurParamPoint(const TLumetta& control, const std::string& name)
{
    const std::optional<TRect> rect = control.ParamRect(name);
    if (!rect)
        qFatal("no parameter %s", name.c_str());
    return Center(*rect);
}

// The middle of the anchor's text in the laid-out document.
QPoint QtAnchorPoint(QTextDocument& doc, const QString& href)
{
    // Takes the first fragment with this href. Qt splits text into fragments by format, so an
    // anchor of mixed formats is represented by its first part.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            // Fragment positions count from the start of the document, but a block's layout counts
            // from the start of the block. A fragment at 110 of length 6 in a block at 100 gives
            // 110 + 3 - 100 = 13.
            const int at = fragment.position() + fragment.length() / 2 - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(at);
            // The line's own coordinates are relative to the block, so the block's top left corner
            // has to be added to get a document point.
            const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
            const QPoint point = (origin + QPointF(line.cursorToX(at), line.y() + line.height() / 2)).toPoint();
            // Proves that the point hits the anchor before it is measured; otherwise the hit test
            // row could time a miss.
            if (doc.documentLayout()->anchorAt(point) != href)
                qFatal("anchor %s is not under its own middle", qPrintable(href));
            return point;
        }
    // qFatal does not return, so the function needs no value here.
    qFatal("no anchor %s", qPrintable(href));
}

// The anchor's text in the document, kept so that it can be replaced again and again. Start stays
// valid because the edits begin at it; Length has to be updated after each edit that changes it.
struct QtAnchorSpan {
    int Start = 0;
    int Length = 0;
    // Carries the href as well as the look, so text inserted with it is still the same link.
    QTextCharFormat Format;
};

// Searches as QtAnchorPoint does and also takes the first fragment, but returns its position and
// format, for editing instead of hit testing.
QtAnchorSpan FindQtAnchor(QTextDocument& doc, const QString& href)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href)
                return {it.fragment().position(), it.fragment().length(), it.fragment().charFormat()};
    qFatal("no anchor %s", qPrintable(href));
}

// Delivers a move with no button pressed. sendEvent calls the widget's handler before it returns,
// so a caller can read the effect at once; repaints the handler schedules wait for processEvents.
void SendMove(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// Where the label's links are: a grid of mouse moves, read back through
// linkHovered; each link's point is the mean of the points that hover it.
std::map<QString, QPoint> LabelLinkPoints(QLabel& label)
{
    QString hovered;
    // linkHovered is emitted when the hovered link changes, with an empty string on leaving one.
    // Keeping the last value therefore tells, after each move, which link is under that point.
    const auto connection =
        QObject::connect(&label, &QLabel::linkHovered, [&](const QString& link) { hovered = link; });
    std::map<QString, std::pair<QPoint, int>> sums;
    for (int y = 0; y < label.height(); y += 2)
        for (int x = 0; x < label.width(); x += 3) {
            SendMove(label, {x, y});
            if (hovered.isEmpty())
                continue;
            // The first point on a link creates its entry with a zero sum and count.
            auto& [sum, count] = sums[hovered];
            sum += QPoint(x, y);
            ++count;
        }
    // The lambda writes to the local hovered by reference, so the connection must end before this
    // function returns.
    QObject::disconnect(connection);
    std::map<QString, QPoint> points;
    for (const auto& [link, sum] : sums)
        points[link] = sum.first / sum.second;
    return points;
}

// Picks the unit by size, with two decimals: 0.00025 becomes 250.00 µs, 0.0125 becomes 12.50 ms,
// and one second or more stays in seconds.
std::string FormatSeconds(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// Two decimals below 10, none from there on: 0.334 becomes 0.33 and 12.6 becomes 13.
std::string FormatRatio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, ratio < 10 ? "%.2f" : "%.0f", ratio);
    return text;
}

// One line of the table. The two measured columns are finished text because their units differ
// from row to row (time, time per KB, memory); Ratio stays a number so that it can be compared
// with Goal.
struct Row {
    std::string Workload;
    std::string Ours;
    std::string Theirs;
    double Ratio = 0;
    std::optional<double> Goal; // the ratio to stay at or under
};

// Collects the rows and prints them at the end. Progress goes to stderr as rows arrive, so stdout
// can be redirected to a file and hold just the Markdown.
class Table {
public:
    explicit Table(int planned) : planned_(planned) {}

    void Add(Row row)
    {
        // The row is not stored yet, hence the + 1: the first one is reported as 1.
        std::fprintf(stderr, "[%zu/%d] %s: %s vs %s, ratio %s\n", rows_.size() + 1, planned_, row.Workload.c_str(),
                     row.Ours.c_str(), row.Theirs.c_str(), FormatRatio(row.Ratio).c_str());
        rows_.push_back(std::move(row));
    }
    // For rows whose columns are plain times. The ratio is taken from the Comparison and not
    // divided from the two times: it is the median of the rounds' ratios and can differ slightly
    // from their quotient.
    void Add(const std::string& workload, const Comparison& c, std::optional<double> goal = std::nullopt)
    {
        Add({workload, FormatSeconds(c.OursSeconds), FormatSeconds(c.TheirsSeconds), c.Ratio, goal});
    }

    // Writes the whole table to stdout; a row without a goal gets an empty last cell.
    void Print() const
    {
        std::printf("| workload | TLumetta | Qt | TLumetta / Qt | goal |\n|---|---:|---:|---:|---|\n");
        for (const Row& row : rows_) {
            std::string goal;
            if (row.Goal)
                goal = "<= " + FormatRatio(*row.Goal) + (row.Ratio <= *row.Goal ? " met" : " **not met**");
            std::printf("| %s | %s | %s | %s | %s |\n", row.Workload.c_str(), row.Ours.c_str(), row.Theirs.c_str(),
                        FormatRatio(row.Ratio).c_str(), goal.c_str());
        }
    }

private:
    int planned_;
    std::vector<Row> rows_;
};

// Writes both sides' images next to each other for comparing by eye. An empty folder name turns it
// off, so callers need not check whether images were asked for.
class PngDump {
public:
    explicit PngDump(QString folder) : folder_(std::move(folder))
    {
        if (!folder_.isEmpty())
            QDir().mkpath(folder_);
    }
    // The images show whatever the last measured run left in them, so call it after the comparison
    // that draws them: "demo" gives demo-lumetta.png and demo-qt.png.
    void Save(const QString& name, const QImage& ours, const QImage& theirs) const
    {
        if (folder_.isEmpty())
            return;
        ours.save(folder_ + "/" + name + "-lumetta.png");
        theirs.save(folder_ + "/" + name + "-qt.png");
    }

private:
    QString folder_;
};

// What the comparisons share: one font for both sides, the time budget of a comparison, and the
// image dump.
struct Setting {
    compare::SharedFont Font;
    compare::Budget Budget;
    PngDump Png;
};

// The demo's markup and its height at our width: ours inside the frame, or Qt's.
struct Demo {
    std::string Markup;
    QString Html;
    int Height = 0;
};

Demo LoadDemo(const Setting& s)
{
    Demo demo;
    // The control is built just to read its markup back, so the height of 100 does not matter. The
    // temporary lives until the end of the statement, long enough for JoinLines.
    demo.Markup = JoinLines(MakeDemo(s.Font.Ours, 100)->HTMLText().Lines());
    demo.Html = compare::DemoHtml(demo.Markup);
    // The frame takes 4 px of the width and adds 4 px to the height: text measured 496 px tall at
    // a width of 396 needs a control 500 px tall.
    const int ours = OurContentHeight(demo.Markup, s.Font.Ours, kWidth - 4) + 4;
    // The taller of the two, so that neither side's text is cut off when both get the same height.
    demo.Height = std::max(ours, DocumentHeight(*MakeDocument(demo.Html, s.Font.Qt)));
    return demo;
}

// The rows that need no shown widget: layout with drawing, drawing alone, and the hit test. They
// share one control and one document, so the order matters: the last two expect the pair back at
// kWidth.
void CompareDemoDrawing(Table& table, const Setting& s, const Demo& demo)
{
    const auto ours = MakeDemo(s.Font.Ours, demo.Height);
    const auto doc = MakeDocument(demo.Html, s.Font.Qt);
    QImage oursImage = TargetImage(demo.Height), qtImage = TargetImage(demo.Height);

    Relayout relayout(*ours, *doc);
    table.Add("demo: paint (layout + draw)",
              compare::Compare({[&] {
                                   relayout.Ours();
                                   RenderOurs(*ours, oursImage);
                               }},
                               {[&] {
                                   relayout.Qt();
                                   DrawQt(*doc, qtImage);
                               }},
                               s.Budget),
              0.33);
    relayout.Restore();
    table.Add("demo: repaint",
              compare::Compare({[&] { RenderOurs(*ours, oursImage); }}, {[&] { DrawQt(*doc, qtImage); }}, s.Budget),
              0.4);
    s.Png.Save("demo", oursImage, qtImage);

    // Both points are found before measuring, so the search is not part of the hit test's time.
    const QPoint ourPoint = OurParamPoint(*ours, "time");
    const QPoint qtPoint = QtAnchorPoint(*doc, "time");
    table.Add("demo: hit test",
              compare::Compare({[&] { sink = ours->ParamAt(ourPoint.x(), ourPoint.y()).Index; }},
                               {[&] { sink = doc->documentLayout()->anchorAt(qtPoint).size(); }}, s.Budget),
              0.5);
}

// The demo as a shown QLabel whose links take the mouse.
std::unique_ptr<QLabel> MakeLinkLabel(const Setting& s, const Demo& demo)
{
    auto label = std::make_unique<QLabel>();
    label->setFont(s.Font.Qt);
    label->setTextFormat(Qt::RichText);
    // Qt's wrapping is off by default in a QLabel; without it the text would not break at kWidth
    // as ours does.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QApplication passes moves without a pressed button only to widgets that track the mouse;
    // without this the moves from SendMove would not reach the label.
    label->setMouseTracking(true);
    label->setText(demo.Html);
    label->resize(kWidth, demo.Height);
    label->show();
    return label;
}

// Measures the handling of the move itself. The second function in each pair runs the event loop
// between batches, so the repaints that the moves schedule are done there and do not pile up.
void CompareDemoMouseMove(Table& table, const Setting& s, const Demo& demo)
{
    const auto ours = MakeDemo(s.Font.Ours, demo.Height);
    ours->show();
    const auto labelKept = MakeLinkLabel(s, demo);
    QLabel& label = *labelKept;
    // Lets both widgets handle their show and resize events and paint once before positions are
    // read or moves are timed.
    QApplication::processEvents();

    const QPoint ourPoints[] = {OurParamPoint(*ours, "time"), OurParamPoint(*ours, "os")};
    const std::map<QString, QPoint> links = LabelLinkPoints(label);
    if (!links.count("time") || !links.count("os"))
        qFatal("the label's links time and os were not found");
    // Same order as ourPoints, so both sides go between the same two links.
    const QPoint labelPoints[] = {links.at("time"), links.at("os")};
    int ourTurn = 0, labelTurn = 0;
    const auto flush = [] { QApplication::processEvents(); };
    table.Add("demo: one mouse move (hover changes)",
              compare::Compare({[&] { SendMove(*ours, ourPoints[ourTurn ^= 1]); }, flush},
                               {[&] { SendMove(label, labelPoints[labelTurn ^= 1]); }, flush}, s.Budget),
              1.0);
}

// The mouse crosses the whole to-do list: onto every parameter and off it
// again, each crossing a hover change.
void CompareDemoHoverSweep(Table& table, const Setting& s, const Demo& demo)
{
    const auto ours = MakeDemo(s.Font.Ours, demo.Height);
    ours->show();
    const auto labelKept = MakeLinkLabel(s, demo);
    QLabel& label = *labelKept;
    QApplication::processEvents();

    const QPoint off(kWidth - 2, demo.Height - 2); // below the list's last line on both
    // Only our side is tested here; the label is given the same point, in the bottom right corner.
    if (ours->ParamAt(off.x(), off.y()).Index != -1)
        qFatal("the point off the parameters is on one");
    std::vector<QPoint> ourPoints, labelPoints;
    // Puts the off point after each parameter's point, so going to the next one is two changes:
    // leaving and entering. Ten parameters make 20 points.
    for (const QString& name : ours->ParamNames()) {
        ourPoints.push_back(OurParamPoint(*ours, name.toStdString()));
        ourPoints.push_back(off);
    }
    // A link that LabelLinkPoints did not find is missing here, so the row's title gives the
    // number of links on both sides.
    for (const auto& [link, point] : LabelLinkPoints(label)) {
        labelPoints.push_back(point);
        labelPoints.push_back(off);
    }
    // Each move's repaint (the hover colours coming and going) is counted.
    const auto sweep = [](QWidget& widget, const std::vector<QPoint>& points) {
        for (const QPoint& point : points) {
            SendMove(widget, point);
            QApplication::processEvents();
        }
    };
    const auto flush = [] { QApplication::processEvents(); };
    // The points come in pairs of on and off, so half their number is the number of links.
    table.Add("demo: hovering across every parameter (" + std::to_string(ourPoints.size() / 2) + " / " +
                  std::to_string(labelPoints.size() / 2) + " links)",
              compare::Compare({[&] { sweep(*ours, ourPoints); }, flush}, {[&] { sweep(label, labelPoints); }, flush},
                               s.Budget),
              1.0);
}

// The cold row comes after the edit row because setHtml replaces the document's content, and the
// span in anchor would no longer describe it.
void CompareDemoEditing(Table& table, const Setting& s, const Demo& demo)
{
    const auto ours = MakeDemo(s.Font.Ours, demo.Height);
    const auto doc = MakeDocument(demo.Html, s.Font.Qt);
    QImage oursImage = TargetImage(demo.Height), qtImage = TargetImage(demo.Height);
    // Two values in turn, so that consecutive calls really change the text and cannot be answered
    // by noticing an equal value.
    const std::string values[] = {"every week", "every day"};
    int ourTurn = 0, qtTurn = 0;
    QtAnchorSpan anchor = FindQtAnchor(*doc, "time");
    table.Add("demo: set a parameter + repaint",
              compare::Compare({[&] {
                                   ours->SetParamValue("time", values[ourTurn ^= 1]);
                                   RenderOurs(*ours, oursImage);
                               }},
                               {[&] {
                                   const QString value = QString::fromStdString(values[qtTurn ^= 1]);
                                   QTextCursor cursor(doc.get());
                                   cursor.setPosition(anchor.Start);
                                   // Moving with KeepAnchor leaves the start fixed and selects the
                                   // old text; insertText then replaces the selection.
                                   cursor.setPosition(anchor.Start + anchor.Length, QTextCursor::KeepAnchor);
                                   cursor.insertText(value, anchor.Format);
                                   // The next call selects by this length. Going from "every day"
                                   // (9) to "every week" (10) without updating it would leave the
                                   // last letter behind on the following edit.
                                   anchor.Length = static_cast<int>(value.size());
                                   // Finishes the layout after the edit, so its cost falls in the
                                   // measured time before the draw.
                                   doc->documentLayout()->documentSize();
                                   DrawQt(*doc, qtImage);
                               }},
                               s.Budget),
              0.4);
    s.Png.Save("demo-edited", oursImage, qtImage);

    // Read once outside the lambda, so fetching the text is not measured.
    const std::string text = ours->HTMLText().Text();
    table.Add("demo: cold (set text + first paint)", compare::Compare({[&] {
                                                                          ours->HTMLText().SetText(text);
                                                                          RenderOurs(*ours, oursImage);
                                                                      }},
                                                                      {[&] {
                                                                          doc->setHtml(demo.Html);
                                                                          doc->documentLayout()->documentSize();
                                                                          DrawQt(*doc, qtImage);
                                                                      }},
                                                                      s.Budget));
}

// How many leading paragraphs it takes to reach bytes of markup. The last one may go over: with
// paragraphs of 300 bytes, 1024 bytes take 4 (1200). If they do not suffice, the result is their
// full number.
std::size_t ParagraphsFor(const std::vector<compare::Paragraph>& paragraphs, std::size_t bytes)
{
    std::size_t count = 0, size = 0;
    while (count < paragraphs.size() && size < bytes)
        size += paragraphs[count++].Markup.size();
    return count;
}

// Both contenders on one generated content: ours as tall as its content.
struct Large {
    // Members are initialised in the order of their declaration, and ours needs height, so height
    // must stay declared before it.
    Large(const compare::Content& c, const Setting& s)
        : content(c), height(OurContentHeight(c.Markup, s.Font.Ours, kWidth)),
          ours(MakeOurs(c.Markup, s.Font.Ours, height)), doc(MakeDocument(c.Html, s.Font.Qt))
    {
    }
    compare::Content content;
    int height;
    std::unique_ptr<TLumetta> ours;
    std::unique_ptr<QTextDocument> doc;
};

// Looks for an anchor halfway down, where a search from the top would have half the text to pass.
// Ours is found by position and Qt's by the same name, so both sides are asked about the same
// anchor.
void CompareLargeHitTest(Table& table, const Setting& s, const std::vector<compare::Paragraph>& paragraphs)
{
    Large large(compare::Join(paragraphs, ParagraphsFor(paragraphs, 64 * 1024)), s);
    const std::optional<OurAnchor> anchor = FindOurAnchor(*large.ours, large.height / 2);
    if (!anchor)
        qFatal("no anchor in the middle of the 64 KB markup");
    const QPoint qtPoint = QtAnchorPoint(*large.doc, QString::fromStdString(anchor->Name));
    table.Add("64 KB: hit test",
              compare::Compare({[&] { sink = large.ours->ParamAt(anchor->At.x(), anchor->At.y()).Index; }},
                               {[&] { sink = large.doc->documentLayout()->anchorAt(qtPoint).size(); }}, s.Budget),
              0.1);
}

// Layout and paint of the whole at every size; returns the 512 KB pair.
std::unique_ptr<Large> CompareScaling(Table& table, const Setting& s, const std::vector<compare::Paragraph>& paragraphs)
{
    std::unique_ptr<Large> large;
    for (const int kb : {1, 4, 16, 64, 128, 512}) {
        // Each size takes paragraphs from the start of the same list, so a smaller text is the
        // beginning of a larger one. The assignment frees the previous pair, whose lambdas are no
        // longer in use.
        large = std::make_unique<Large>(compare::Join(paragraphs, ParagraphsFor(paragraphs, kb * 1024)), s);
        // Each side gets an image for its own height, since the two layouts need not be equally
        // tall.
        QImage oursImage = TargetImage(large->height), qtImage = TargetImage(DocumentHeight(*large->doc));
        Relayout relayout(*large->ours, *large->doc);
        const Comparison c = compare::Compare({[&] {
                                                  relayout.Ours();
                                                  RenderOurs(*large->ours, oursImage);
                                              }},
                                              {[&] {
                                                  relayout.Qt();
                                                  DrawQt(*large->doc, qtImage);
                                              }},
                                              s.Budget);
        // The last pair is returned and measured further at kWidth.
        relayout.Restore();
        // Divides by the real size, since whole paragraphs go past the nominal one. 25.6 ms for
        // exactly 64 KB would print as 400.00 µs/KB; the ratio is not affected by the division.
        const double kbs = large->content.Markup.size() / 1024.0;
        table.Add({std::to_string(kb) + " KB: layout + paint, per KB", FormatSeconds(c.OursSeconds / kbs) + "/KB",
                   FormatSeconds(c.TheirsSeconds / kbs) + "/KB", c.Ratio,
                   kb == 512 ? std::optional<double>(1.0) : std::nullopt});
        if (kb == 512)
            s.Png.Save("512kb", oursImage, qtImage);
    }
    return large;
}

// Two questions: how a strip of a long document compares with Qt's, and whether our cost depends
// on the strip or on the document. For the second, our control is compared with a short one of its
// own kind.
void CompareViewport(Table& table, const Setting& s, Large& large, const std::vector<compare::Paragraph>& paragraphs)
{
    // Centred in each side's own height, as the two differ: a height of 50000 gives the rows from
    // 24700 on. The document has to be taller than kViewportHeight.
    const QRect ourRect(0, large.height / 2 - kViewportHeight / 2, kWidth, kViewportHeight);
    const QRect qtRect(0, DocumentHeight(*large.doc) / 2 - kViewportHeight / 2, kWidth, kViewportHeight);
    QImage oursImage = TargetImage(kViewportHeight), qtImage = TargetImage(kViewportHeight);
    const Comparison vsQt = compare::Compare({[&] { RenderOurs(*large.ours, oursImage, QRegion(ourRect)); }},
                                             {[&] { DrawQt(*large.doc, qtImage, qtRect); }}, s.Budget);
    table.Add("512 KB: repaint of a 600-px viewport", vsQt);
    s.Png.Save("viewport", oursImage, qtImage);

    std::size_t count = 1;
    // Adds paragraphs until they fill the 600 px, or until there are no more, so the short label
    // draws about as much text as the strip does.
    while (count < paragraphs.size() &&
           OurContentHeight(compare::Join(paragraphs, count).Markup, s.Font.Ours, kWidth) < kViewportHeight)
        ++count;
    const auto label = MakeOurs(compare::Join(paragraphs, count).Markup, s.Font.Ours, kViewportHeight);
    QImage labelImage = TargetImage(kViewportHeight);
    const Comparison vsLabel = compare::Compare({[&] { RenderOurs(*large.ours, oursImage, QRegion(ourRect)); }},
                                                {[&] { RenderOurs(*label, labelImage); }}, s.Budget);
    // Here the third column holds our short label instead of Qt, and the ratio is strip over
    // label.
    table.Add({"512 KB: the viewport repaint / our 600-px label's repaint", FormatSeconds(vsLabel.OursSeconds),
               "(label: " + FormatSeconds(vsLabel.TheirsSeconds) + ")", vsLabel.Ratio, 2.0});
}

// A parameter in the middle of the 512 KB document changes, and the
// viewport around it is drawn again.
void CompareViewportEdit(Table& table, const Setting& s, Large& large)
{
    const std::optional<OurAnchor> anchor = FindOurAnchor(*large.ours, large.height / 2);
    if (!anchor)
        qFatal("no anchor in the middle of the 512 KB markup");
    QtAnchorSpan qtAnchor = FindQtAnchor(*large.doc, QString::fromStdString(anchor->Name));
    // Centred on the anchor, so the change is inside the strip being drawn.
    const QRect ourRect(0, anchor->At.y() - kViewportHeight / 2, kWidth, kViewportHeight);
    // This cursor serves just to find the block that holds the anchor.
    QTextCursor locate(large.doc.get());
    locate.setPosition(qtAnchor.Start);
    const int qtY = qRound(large.doc->documentLayout()->blockBoundingRect(locate.block()).top());
    // Centred on the top of the anchor's block; the max keeps the strip from starting above the
    // document.
    const QRect qtRect(0, std::max(0, qtY - kViewportHeight / 2), kWidth, kViewportHeight);
    QImage oursImage = TargetImage(kViewportHeight), qtImage = TargetImage(kViewportHeight);
    const std::string values[] = {"changed", "changed again"};
    int ourTurn = 0, qtTurn = 0;
    table.Add("512 KB: set a parameter + repaint a 600-px viewport",
              compare::Compare({[&] {
                                   large.ours->SetParamValue(anchor->Name, values[ourTurn ^= 1]);
                                   RenderOurs(*large.ours, oursImage, QRegion(ourRect));
                               }},
                               {[&] {
                                   const QString value = QString::fromStdString(values[qtTurn ^= 1]);
                                   QTextCursor cursor(large.doc.get());
                                   cursor.setPosition(qtAnchor.Start);
                                   cursor.setPosition(qtAnchor.Start + qtAnchor.Length, QTextCursor::KeepAnchor);
                                   cursor.insertText(value, qtAnchor.Format);
                                   // Needed for the next selection, as in CompareDemoEditing:
                                   // "changed" and "changed again" differ in length.
                                   qtAnchor.Length = static_cast<int>(value.size());
                                   large.doc->documentLayout()->documentSize();
                                   DrawQt(*large.doc, qtImage, qtRect);
                               }},
                               s.Budget),
              1.0);
}

// Scrolling through the whole 512 KB document 40 px at a time, each step
// drawn: TLumetta in a QScrollArea that resizes it, against a QTextBrowser.
void CompareScrolling(Table& table, const Setting& s, const compare::Content& content)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    // setWidget below makes the scroll area the owner, so nothing deletes it here.
    auto* ours = new TLumetta;
    ours->SetFont(s.Font.Ours);
    ours->SetColor(clWhite);
    ours->HTMLText().SetText(content.Markup);
    area.setWidget(ours);
    // The scroll bar's width is added so that the text beside it has about kWidth left.
    area.resize(kWidth + area.verticalScrollBar()->sizeHint().width(), kViewportHeight);
    area.show();
    QTextBrowser browser;
    browser.document()->setDefaultFont(s.Font.Qt);
    browser.setHtml(content.Html);
    browser.resize(area.size());
    browser.show();
    // The ranges of the scroll bars depend on the layout, so the show and resize events are
    // handled before they are used.
    QApplication::processEvents();
    QImage oursImage = TargetImage(kViewportHeight), qtImage = TargetImage(kViewportHeight);
    const auto step = [](QScrollBar& bar, QWidget& viewport, QImage& image) {
        // Goes back to the top when a full step no longer fits: with a maximum of 1000, 960 goes
        // to 1000, and 980 goes to 0.
        bar.setValue(bar.value() + 40 > bar.maximum() ? 0 : bar.value() + 40);
        QPainter painter(&image);
        // Rendering with the default flags includes child widgets, which is how the TLumetta
        // inside the viewport gets drawn.
        viewport.render(&painter);
    };
    QScrollBar& ourBar = *area.verticalScrollBar();
    QScrollBar& qtBar = *browser.verticalScrollBar();
    const Comparison c = compare::Compare({[&] { step(ourBar, *area.viewport(), oursImage); }},
                                          {[&] { step(qtBar, *browser.viewport(), qtImage); }}, s.Budget);
    // The title shows both scrolling ranges, so a reader can see whether the two documents are
    // about equally long.
    table.Add({"512 KB: a 40-px scroll step in a scroll area (" + std::to_string(ourBar.maximum()) + " / " +
                   std::to_string(qtBar.maximum()) + " px to scroll)",
               FormatSeconds(c.OursSeconds), FormatSeconds(c.TheirsSeconds), c.Ratio, 0.5});
}

// A form of 200 small labels, each a name and a value to click: built, shown
// and painted, then its heap per label.
void CompareManyLabels(Table& table, const Setting& s)
{
    constexpr int kLabels = 200;
    const auto markupOf = [](int i) {
        return "<B>Setting " + std::to_string(i) + "</B>: <A href=\"v\">value " + std::to_string(i) + "</A>";
    };
    // 200 labels of 20 px make 4000 px, below kMaxImageHeight, so the image holds the whole form.
    QImage oursImage = TargetImage(kLabels * 20), qtImage = TargetImage(kLabels * 20);
    const auto buildOurs = [&](QWidget& form) {
        for (int i = 0; i < kLabels; ++i) {
            // The form owns its labels and deletes them when it is destroyed, in both build
            // functions.
            auto* label = new TLumetta(&form);
            label->SetFont(s.Font.Ours);
            label->HTMLText().SetText(markupOf(i));
            label->setGeometry(0, i * 20, kWidth, 20);
        }
    };
    const auto buildQt = [&](QWidget& form) {
        for (int i = 0; i < kLabels; ++i) {
            auto* label = new QLabel(QString::fromStdString(markupOf(i)), &form);
            label->setFont(s.Font.Qt);
            label->setTextFormat(Qt::RichText);
            label->setGeometry(0, i * 20, kWidth, 20);
        }
    };
    // The form is a local, so destroying it with its labels is part of the measured time. The
    // painter is declared after it and is therefore gone first.
    const auto buildShowPaint = [](const auto& build, QImage& image) {
        QWidget form;
        form.resize(kWidth, kLabels * 20);
        build(form);
        form.show();
        QPainter painter(&image);
        form.render(&painter);
    };
    table.Add("200 small labels: built, shown and painted",
              compare::Compare({[&] { buildShowPaint(buildOurs, oursImage); }},
                               {[&] { buildShowPaint(buildQt, qtImage); }}, s.Budget),
              0.5);

    const auto heapPerLabel = [&](const auto& build, QImage& image) {
        QWidget form;
        form.resize(kWidth, kLabels * 20);
        // Read after the form exists, so that the form's own creation is not charged to the
        // labels.
        const std::size_t before = mallinfo2().uordblks;
        build(form);
        form.show();
        QPainter painter(&image);
        form.render(&painter);
        // Evaluated while the form and its labels are still alive. A growth of 409600 bytes over
        // 200 labels gives 2048 bytes each.
        return static_cast<double>(mallinfo2().uordblks - before) / kLabels;
    };
    heapPerLabel(buildOurs, oursImage); // fonts and caches warm up once
    heapPerLabel(buildQt, qtImage);
    // The second run of each side is the one reported; what the first left in shared caches is
    // already in its starting value.
    const double ours = heapPerLabel(buildOurs, oursImage);
    const double qt = heapPerLabel(buildQt, qtImage);
    const auto kb = [](double bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024);
        return std::string(text);
    };
    table.Add({"200 small labels: heap per label, shown and painted", kb(ours), kb(qt), ours / qt, 1.0});
}

// Resident memory of this process in KB. A field stays at -1 when its line was not found.
struct Resident {
    long PeakKb = -1;
    long NowKb = -1;
};

Resident ReadResident()
{
    std::ifstream status("/proc/self/status");
    Resident r;
    for (std::string line; std::getline(status, line);) {
        // Both labels are 6 characters long, so the number begins after them; stol skips the
        // blanks before it and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            r.PeakKb = std::stol(line.substr(6));
        if (line.rfind("VmRSS:", 0) == 0)
            r.NowKb = std::stol(line.substr(6));
    }
    return r;
}

// One side of the memory row: the growth of the peak resident size while
// building and painting the 512 KB document once, over a baseline that has
// the content, the image and warm fonts and widgets already.
int MeasureMemory(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool ours = std::string(argv[2]) == "lumetta";
    // Our height comes from the parent. Measuring it here would lay out the whole text before the
    // baseline and could hide part of the growth.
    const int height = std::stoi(argv[3]);
    const compare::SharedFont font = compare::LoadSharedFont(kFontPixels);
    const auto paragraphs = compare::GenerateParagraphs(512 * 1024);
    const compare::Content content = compare::Join(paragraphs, paragraphs.size());
    QImage image = TargetImage(kViewportHeight);
    {
        QPainter painter(&image);
        QFont bold = font.Qt;
        bold.setBold(true);
        // Regular and bold, as the content uses both; loading them later would count as growth for
        // the side measured.
        for (const QFont& f : {font.Qt, bold}) {
            painter.setFont(f);
            painter.drawText(10, 20, QStringLiteral("warm"));
        }
        QWidget widget;
        widget.resize(10, 10);
        widget.render(&painter);
    }
    // Writing 5 there resets the peak to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const Resident start = ReadResident();
    const long before = start.PeakKb;
    // After a reset the peak is about the current size; 256 KB are allowed for what changed in
    // between. If an older, higher peak remained, growth below it would not show, hence the
    // warning.
    if (start.PeakKb > start.NowKb + 256)
        std::fprintf(stderr, "the peak resident size could not be reset; the growth reads low\n");
    if (ours) {
        const auto control = MakeOurs(content.Markup, font.Ours, height);
        RenderOurs(*control, image);
        std::printf("%ld\n", ReadResident().PeakKb - before);
    } else {
        const auto doc = MakeDocument(content.Html, font.Qt);
        DrawQt(*doc, image);
        std::printf("%ld\n", ReadResident().PeakKb - before);
    }
    return 0;
}

// Runs this program again for one side. The peak belongs to a whole process, and the earlier rows
// and the other side would already have raised it here.
long MemoryOf(const char* side, int height)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child inherits the environment, including the platform that main may have set.
    child.start(QCoreApplication::applicationFilePath(), {"--memory", side, QString::number(height)});
    // Waits up to two minutes; a timeout or a non-zero exit code ends the benchmark.
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        qFatal("the memory child for %s failed", side);
    return child.readAllStandardOutput().trimmed().toLong();
}

void CompareMemory(Table& table, int height)
{
    const long ours = MemoryOf("lumetta", height);
    const long qt = MemoryOf("qt", height);
    const auto mb = [](long kb) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f MB", kb / 1024.0);
        return std::string(text);
    };
    // The max avoids a division by zero if Qt's child reports no growth.
    table.Add({"512 KB: peak memory over baseline", mb(ours), mb(qt), double(ours) / std::max(qt, 1L), 0.48});
}

// Printed under the full table. Widths, image and viewport heights and the number of labels are
// written out here, so a change to kWidth, kMaxImageHeight, kViewportHeight or kLabels has to be
// repeated in this text.
const char* const kNotes =
    "Times are thread CPU time per operation, medians over the rounds; the ratio is the median of the rounds' "
    "ratios (below 1 TLumetta is faster). Each round runs a batch of TLumetta, then a batch of Qt.\n"
    "- Paint (layout + draw): each side alternates between widths of 400 and 399 px, so that it lays out again "
    "whatever it keeps; TLumetta is then drawn with QWidget::render, Qt's QTextDocument laid out (setTextWidth, "
    "documentSize) and drawn with drawContents. Repaint: drawing only. Both fill their background.\n"
    "- Hit test: ParamAt against documentLayout()->anchorAt, at the middle of the same anchor.\n"
    "- Mouse move: one QMouseEvent delivered with sendEvent to a shown TLumetta and a shown QLabel "
    "(LinksAccessibleByMouse), alternating between two anchors so that hover changes; the repaint it schedules "
    "is not counted (events are processed between batches).\n"
    "- Set a parameter: SetParamValue and a repaint against a QTextCursor replacing the anchor's text in its "
    "format, then layout and draw. Cold: the whole text set again and drawn, against setHtml, layout and draw.\n"
    "- Generated content: paragraphs of 48 words, every 5th an anchor, some bold; Qt gets them as <p> blocks. "
    "Sizes are of our markup. A document taller than 4096 px is drawn whole into a 4096-px image.\n"
    "- Viewport: a 600-px region in the middle, QWidget::render of that region against drawContents with that "
    "clip; the next row sets it against a TLumetta holding only about 600 px of the same content.\n"
    "- Hovering across every parameter: the mouse moved onto each parameter of the demo and off it again, "
    "each move's events and repaint processed, against a QLabel's links; a viewport edit sets a parameter in the "
    "middle of the 512 KB document and draws "
    "the 600 px around it, against Qt's cursor edit, layout and drawContents of that clip. Scrolling: a "
    "QScrollArea (widgetResizable) holding the 512 KB TLumetta against a QTextBrowser, one 40-px step of the "
    "scroll bar and a render of the viewport, cycling over the whole height.\n"
    "- Small labels: 200 children of a form, each a bold name and a value anchor, built, shown and rendered, "
    "against 200 rich-text QLabels; the heap per label is mallinfo2's growth after the form is painted.\n"
    "- Memory: growth of the peak resident size (VmHWM, reset through /proc/self/clear_refs) in a child process "
    "that builds and paints the document once, over a baseline with the content, warm fonts and widgets.\n";

// The first "model name" line of /proc/cpuinfo, from two characters after the colon to skip the
// blank. A system without such a line gives "unknown CPU".
std::string CpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown CPU";
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is built, so this has to come before it. A
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Handled before the QApplication below, because MeasureMemory creates its own and a process
    // can have just one.
    if (argc == 4 && std::string(argv[1]) == "--memory")
        return MeasureMemory(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains("--quick");
    const int pngAt = static_cast<int>(args.indexOf("--png"));
    // indexOf gives -1 when the option is absent, and 0 is the program's name. If no folder
    // follows the option, value returns an empty string, which turns the dump off.
    Setting s{compare::LoadSharedFont(kFontPixels), {}, PngDump(pngAt > 0 ? args.value(pngAt + 1) : QString())};
    // The last two numbers are the rounds that the header prints as "3 to 5"; the two have to be
    // changed together.
    if (quick)
        s.Budget = {0.005, 0.5, 3, 5};

    const bool demoOnly = args.contains("--demo");
    // The planned number is used just for the progress lines on stderr.
    Table table(demoOnly ? 7 : 22);
    const Demo demo = LoadDemo(s);
    CompareDemoDrawing(table, s, demo);
    CompareDemoMouseMove(table, s, demo);
    CompareDemoHoverSweep(table, s, demo);
    CompareDemoEditing(table, s, demo);
    // Ends with the bare table: no header line and no notes.
    if (demoOnly) {
        table.Print();
        return 0;
    }
    CompareManyLabels(table, s);
    const auto paragraphs = compare::GenerateParagraphs(512 * 1024);
    CompareLargeHitTest(table, s, paragraphs);
    // The 512 KB pair is kept, as the rows below reuse it. The viewport row comes before the edit
    // row, so it draws the text as generated.
    const std::unique_ptr<Large> large = CompareScaling(table, s, paragraphs);
    CompareViewport(table, s, *large, paragraphs);
    CompareViewportEdit(table, s, *large);
    CompareScrolling(table, s, large->content);
    // The same height is used in the child, where our control shows the same 512 KB of content.
    CompareMemory(table, large->height);

    std::printf("%s, %d cores; Qt %s; %s %d px; %d px wide; thread CPU time, median of %s rounds.\n\n",
                CpuModel().c_str(), QThread::idealThreadCount(), qVersion(), qPrintable(s.Font.Qt.family()),
                kFontPixels, kWidth, quick ? "3 to 5" : "5 to 15");
    table.Print();
    std::printf("\n%s", kNotes);
    return 0;
}
