/*
 * Answers Qt's accessibility queries for a TLumetta, as one static text with a child per
 * parameter. A factory wraps the control in a TLumettaAccessible, which makes each
 * TLumettaParamAccessible when first asked for it and keeps its registered id. Questions about
 * lines and character places go through Places, which turns the document's byte offsets into
 * QString offsets and is rebuilt when the layout's generation changes; RunShape then finds single
 * characters inside a drawn run. A parameter child holds only the control and an index, so its
 * answers are looked up anew at each call.
 */
#include "control/LumettaAccessible.h"

#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"
#include "markup/TextCodec.h"
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace lumetta {

namespace {

QAccessibleInterface* LumettaAccessibleFactory(const QString&, QObject* object)
{
    // The cast also accepts classes derived from TLumetta. For other objects the null result lets
    // Qt go on to its remaining factories.
    if (auto* control = qobject_cast<TLumetta*>(object))
        return new TLumettaAccessible(control);
    return nullptr;
}

// Whether the owner pops a menu or a list box up for the parameter. Asked
// as a press would ask, without showing anything.
bool Offers(const TLumettaPopupEvent& event, TLumetta& control, const std::string& name)
{
    if (!event)
        return false;
    TStringList values;
    // Starts false, so a handler that leaves it alone counts as offering nothing. The owner's
    // handler really runs here, and so runs whenever a role or state query gets this far; the
    // values it fills in are dropped.
    bool doPopup = false;
    event(&control, name, values, doPopup);
    return doPopup;
}

// A picture that cannot be read leaves the parameter without a place; the
// control reports the error when it paints.
template <typename T, typename Query> T OrNone(Query query)
{
    // Only ImageError is turned into an empty answer; other exceptions pass through to the caller.
    try {
        return query();
    } catch (const ImageError&) {
        return T{};
    }
}

// Offsets of the control's plain text, which counts UTF-16 units, for the
// engine's offsets in bytes: each byte offset asked for is found in one walk.
class UnitOffsets {
public:
    // Sorting the wanted offsets lets one forward pass answer them all, instead of decoding from
    // the start for each. For characters of 1, 2 and 4 bytes, the last above 0xFFFF, byte offsets
    // 0, 1, 3 and 7 become units 0, 1, 2 and 4.
    UnitOffsets(std::string_view bytes, std::vector<std::uint32_t> at) : bytes_(std::move(at))
    {
        std::sort(bytes_.begin(), bytes_.end());
        bytes_.erase(std::unique(bytes_.begin(), bytes_.end()), bytes_.end());
        units_.reserve(bytes_.size());
        std::size_t byte = 0;
        int unit = 0;
        for (const std::uint32_t wanted : bytes_) {
            // The second test ends the walk at the end of the text, so an offset beyond it gets
            // the full length in units.
            while (byte < wanted && byte < bytes.size()) {
                char32_t code = 0;
                byte += DecodeChar(bytes.substr(byte), code);
                // QString stores a code point above 0xFFFF as a surrogate pair, which takes two
                // units.
                unit += code > 0xFFFF ? 2 : 1;
            }
            units_.push_back(unit);
        }
    }
    // Ask only for offsets that were given to the constructor: the search does not check for an
    // exact match, and a byte beyond the largest one would index past units_.
    int operator()(std::uint32_t byte) const
    {
        return units_[std::lower_bound(bytes_.begin(), bytes_.end(), byte) - bytes_.begin()];
    }

private:
    std::vector<std::uint32_t> bytes_;
    std::vector<int> units_;
};

} // namespace

// The kept layout's lines and drawn runs in offsets of the plain text.
struct TextPlaces {
    struct Run {
        int Start;
        int Length;
        // Points into the layout's own lists, as TextFont does, so a Run must not be used once
        // that layout is replaced.
        const DrawnText* Drawn;
        const Font* TextFont;
    };

    explicit TextPlaces(const MarkupResult& whole) : Whole(whole)
    {
        // A copy, because the ends of the drawn runs are added to it: UnitOffsets has to know each
        // offset before its single walk.
        std::vector<std::uint32_t> at = whole.LineStarts;
        for (const DrawnText& drawn : whole.DrawnTexts) {
            at.push_back(drawn.Start);
            at.push_back(drawn.Start + drawn.Length);
        }
        const UnitOffsets units(whole.PlainText, std::move(at));
        for (const std::uint32_t start : whole.LineStarts)
            LineStarts.push_back(units(start));
        // A line of pictures only holds no text for a reader.
        LineStarts.erase(std::unique(LineStarts.begin(), LineStarts.end()), LineStarts.end());
        for (const DrawnText& drawn : whole.DrawnTexts) {
            const int start = units(drawn.Start);
            // The length is the difference of two converted offsets, since a run's byte length
            // would be too long wherever a character takes more bytes than units.
            Runs.push_back(
                {start, units(drawn.Start + drawn.Length) - start, &drawn, &whole.DrawnFonts[drawn.FontIndex]});
        }
    }

    const MarkupResult& Whole;
    std::vector<int> LineStarts;
    std::vector<Run> Runs; // in the order they were drawn
};

namespace {

// A run laid out as the canvas shapes it: piece by piece between its tabs,
// each piece in the run's direction, so that its characters stand where the
// control draws them.
class RunShape {
public:
    RunShape(const DrawnText& run, const Font& runFont, std::string_view bytes)
    {
        // Callers index this text with offsets counted by UnitOffsets, so both decodings have to
        // yield the same number of UTF-16 units for a run.
        const std::u32string decoded = DecodeText(bytes, runFont.Face);
        const QString text = QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()));
        const QFont font = QtCanvas::ToQFont(runFont);
        const QFontMetrics metrics(font);
        // At least 1, as the tab stop is a divisor below and a font may report an average width of
        // 0.
        const int tabStop = 8 * std::max(1, metrics.averageCharWidth());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        // Odd embedding levels read right to left, as in the Unicode bidirectional algorithm.
        option.setTextDirection(run.Level % 2 == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        int x = 0;
        // Ends after the piece that no tab follows, so there is at least one piece, and the first
        // starts at 0. "ab\tc" gives pieces starting at 0 and 3; the tab at index 2 counts with
        // the first.
        for (qsizetype start = 0;;) {
            const qsizetype tab = text.indexOf(u'\t', start);
            const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
            auto layout = std::make_unique<QTextLayout>(piece, font);
            layout->setTextOption(option);
            layout->beginLayout();
            layout->createLine();
            layout->endLayout();
            pieces_.push_back({static_cast<int>(start), x, std::move(layout)});
            x += metrics.horizontalAdvance(piece);
            if (tab < 0)
                break;
            // Goes to the next stop strictly beyond x, so a tab has some width even when x is on a
            // stop: with stops every 56 pixels, x = 60 and x = 56 both move to 112.
            pieces_.back().TabEnd = x = (x / tabStop + 1) * tabStop;
            start = tab + 1;
        }
    }

    // The left and right edges, from the run's left, of the character at
    // index and of those it is drawn as one with; a tab reaches to its stop.
    std::pair<int, int> Edges(int index) const
    {
        const Piece& piece = PieceOf(index);
        const QTextLayout& layout = *piece.Layout;
        const int at = index - piece.Start;
        // Just past the piece's text stands the tab that ended it. It reaches from the end of the
        // text to TabEnd.
        if (at >= layout.text().size())
            return {piece.X + Width(piece), piece.TabEnd};
        // An index inside a cluster, such as the second half of a surrogate pair, is moved back to
        // the cluster's start, so that all its units share one box.
        const int first = layout.isValidCursorPosition(at) ? at : layout.previousCursorPosition(at);
        const qreal a = layout.lineAt(0).cursorToX(first);
        const qreal b = layout.lineAt(0).cursorToX(layout.nextCursorPosition(first));
        // In right-to-left text the cursor after a character lies to its left, so the two edges
        // are put in order here.
        return {piece.X + static_cast<int>(std::lround(std::min(a, b))),
                piece.X + static_cast<int>(std::lround(std::max(a, b)))};
    }
    // The first character after the one at index and those drawn as one with it.
    int Next(int index) const
    {
        const Piece& piece = PieceOf(index);
        const int at = index - piece.Start;
        if (at >= piece.Layout->text().size())
            return index + 1;
        // Goes past the whole cluster, so a walk with Next tests each one once and moves forward
        // at every step.
        return piece.Start + piece.Layout->nextCursorPosition(at);
    }

private:
    struct Piece {
        int Start;
        int X;
        // Held by pointer because a QTextLayout cannot be copied, while the vector has to move its
        // pieces as it grows.
        std::unique_ptr<QTextLayout> Layout;
        int TabEnd = 0; // where the tab after it ends; none after the last piece
    };

    const Piece& PieceOf(int index) const
    {
        // Finds the first piece that starts after index and steps back one. With pieces at 0 and
        // 3, index 2 gives the first and index 3 the second. An index of 0 or more has a piece to
        // step back to, as the first starts at 0.
        auto after = std::upper_bound(pieces_.begin(), pieces_.end(), index,
                                      [](int i, const Piece& piece) { return i < piece.Start; });
        return *std::prev(after);
    }
    static int Width(const Piece& piece)
    {
        return static_cast<int>(std::lround(piece.Layout->lineAt(0).naturalTextWidth()));
    }

    std::vector<Piece> pieces_;
};

// Takes the run's byte offsets, not the converted ones in TextPlaces::Run. The view is valid only
// while the layout's PlainText is.
std::string_view BytesOf(const MarkupResult& whole, const DrawnText& drawn)
{
    return std::string_view(whole.PlainText).substr(drawn.Start, drawn.Length);
}

} // namespace

void InstallLumettaAccessible()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(LumettaAccessibleFactory);
        return true;
    }();
}

TLumettaAccessible::TLumettaAccessible(TLumetta* control) : QAccessibleWidget(control, QAccessible::StaticText) {}

TLumettaAccessible::~TLumettaAccessible()
{
    // The children have no QObject whose end would remove them, so they are taken out of Qt's
    // registry here. An id of 0 marks a child that was never asked for.
    for (QAccessible::Id id : children_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

TLumetta* TLumettaAccessible::Control() const { return static_cast<TLumetta*>(widget()); }

// Like a label, it is named by its text unless it was given a name.
QString TLumettaAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && Control()->accessibleName().isEmpty())
        return Control()->PlainText();
    return QAccessibleWidget::text(t);
}

int TLumettaAccessible::childCount() const { return static_cast<int>(Control()->ParamNames().size()); }

// Interfaces are kept by index, not by name: after an edit the same child stands for whichever
// parameter now has that index. The range is checked against the current count, so ids left from a
// longer markup are not handed out.
QAccessibleInterface* TLumettaAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Grows only as far as needed: asking for child 3 first makes four slots, three of them still
    // 0. The resize comes before the reference below is taken, as it may move the elements.
    if (children_.size() <= static_cast<std::size_t>(index))
        children_.resize(index + 1, 0);
    QAccessible::Id& id = children_[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new TLumettaParamAccessible(Control(), index));
    return QAccessible::accessibleInterface(id);
}

int TLumettaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Searches only the children already made and creates none; an interface that is not among
    // them gives -1.
    for (std::size_t index = 0; index < children_.size(); ++index) {
        if (children_[index] != 0 && QAccessible::accessibleInterface(children_[index]) == child)
            return static_cast<int>(index);
    }
    return -1;
}

QAccessibleInterface* TLumettaAccessible::childAt(int x, int y) const
{
    const QPoint at = Control()->mapFromGlobal(QPoint(x, y));
    const ParamHit hit = OrNone<ParamHit>([&] { return Control()->ParamAt(at); });
    return hit.Index == -1 ? nullptr : child(hit.Index - 1); // the hit test numbers from 1
}

QAccessibleInterface* TLumettaAccessible::focusChild() const
{
    // An index outside the parameters comes back from child as null.
    return Control()->hasFocus() ? child(Control()->FocusedParam()) : nullptr;
}

void* TLumettaAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast has to be explicit: the text interface is a second base at its own address, and a
    // plain this, returned as void*, would point to the wrong one.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TLumettaAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TLumettaAccessible::text(int startOffset, int endOffset) const
{
    return Control()->PlainText().mid(startOffset, endOffset - startOffset);
}

int TLumettaAccessible::characterCount() const { return static_cast<int>(Control()->PlainText().size()); }

// A rotated run turns about its corner: its characters have no upright place.
QRect TLumettaAccessible::characterRect(int offset) const
{
    const TextPlaces& places = Places();
    // The first run drawn that holds the offset decides. A character that no run draws has no
    // place and gets an empty rectangle.
    const auto run = std::find_if(places.Runs.begin(), places.Runs.end(), [&](const TextPlaces::Run& r) {
        return r.Start <= offset && offset < r.Start + r.Length;
    });
    if (run == places.Runs.end() || run->TextFont->Orientation != 0)
        return {};
    const RunShape shape(*run->Drawn, *run->TextFont, BytesOf(places.Whole, *run->Drawn));
    const auto [left, right] = shape.Edges(offset - run->Start);
    const QRect cell = ToQRect(run->Drawn->Cell);
    // Edges count from the run's left, so a cell at 10 with edges 24 and 31 gives a box 7 wide at
    // 34. It is then cut to what lies inside the control.
    const QRect place =
        QRect(cell.left() + left, cell.top(), right - left, cell.height()).intersected(Control()->rect());
    return place.isEmpty() ? QRect() : place.translated(Control()->mapToGlobal(QPoint(0, 0)));
}

int TLumettaAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint at = Control()->mapFromGlobal(point);
    if (!Control()->rect().contains(at))
        return -1;
    const TextPlaces& places = Places();
    for (const TextPlaces::Run& run : places.Runs) {
        const QRect cell = ToQRect(run.Drawn->Cell);
        if (!cell.contains(at) || run.TextFont->Orientation != 0)
            continue;
        const RunShape shape(*run.Drawn, *run.TextFont, BytesOf(places.Whole, *run.Drawn));
        // Takes one cluster at a time and counts the left edge in but the right edge out, so a
        // point on a shared border belongs to one character. If none matches, the later runs are
        // still tried.
        for (int index = 0; index < run.Length; index = shape.Next(index)) {
            const auto [left, right] = shape.Edges(index);
            if (cell.left() + left <= at.x() && at.x() < cell.left() + right)
                return run.Start + index;
        }
    }
    return -1;
}

const TextPlaces& TLumettaAccessible::Places() const
{
    LumettaDocument& document = TLumettaPrivate::Of(Control())->document_;
    // Has to come before Generation is read, as it may make a new layout and raise the count. A
    // layout ended by a picture error is made again at each call, so the places are then rebuilt
    // each time too.
    const MarkupResult& whole = document.LayoutWithDrawnText().Whole;
    if (!places_ || placesGeneration_ != document.Generation()) {
        places_ = std::make_unique<TextPlaces>(whole);
        placesGeneration_ = document.Generation();
    }
    return *places_;
}

bool TLumettaAccessible::LineAround(int offset, int step, int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    const std::vector<int>& starts = Places().LineStarts;
    if (offset < 0 || offset > count || starts.empty())
        return false;
    const auto holder = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::ptrdiff_t line = std::max<std::ptrdiff_t>(0, holder - starts.begin() - 1) + step;
    if (line < 0 || line >= static_cast<std::ptrdiff_t>(starts.size()))
        return false;
    *startOffset = starts[line];
    *endOffset = line + 1 < static_cast<std::ptrdiff_t>(starts.size()) ? starts[line + 1] : count;
    return true;
}

namespace {

// Takes the offsets as pointers, so they are read only in the body, after the LineAround call in
// the argument list has filled them.
QString LineOrNone(const TLumettaAccessible& accessible, bool found, int* startOffset, int* endOffset)
{
    if (found)
        return accessible.text(*startOffset, *endOffset);
    *startOffset = *endOffset = -1;
    return {};
}

} // namespace

QString TLumettaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    // The base class is named outright, since a plain call would come back to this override.
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    return LineOrNone(*this, LineAround(offset, -1, startOffset, endOffset), startOffset, endOffset);
}

QString TLumettaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    return LineOrNone(*this, LineAround(offset, 1, startOffset, endOffset), startOffset, endOffset);
}

QString TLumettaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    return LineOrNone(*this, LineAround(offset, 0, startOffset, endOffset), startOffset, endOffset);
}

QString TLumettaAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The range set above spans the whole text, so a reader learns in one call that no part has
    // attributes of its own.
    return {};
}

// Fails once the control is gone or an edit leaves too few parameters. The methods below use
// control_ without this test, so it has to hold before they are called.
bool TLumettaParamAccessible::isValid() const { return control_ && index_ < control_->ParamNames().size(); }

// Null as long as the top-level widget has no native window yet.
QWindow* TLumettaParamAccessible::window() const { return control_->window()->windowHandle(); }

QAccessibleInterface* TLumettaParamAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(control_.data());
}

// An index past the end yields an empty name.
std::string TLumettaParamAccessible::Name() const { return control_->ParamNames().value(index_).toStdString(); }

QString TLumettaParamAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return control_->GetParamValue(QString::fromStdString(Name()));
    case QAccessible::Description: return control_->ParamHintText(QString::fromStdString(Name()));
    default: return {};
    }
}

QRect TLumettaParamAccessible::rect() const
{
    // A picture that cannot be read leaves this null, which state reports as invisible.
    const QRect local = OrNone<QRect>([&] { return control_->ParamRect(QString::fromStdString(Name())); });
    return local.isNull() ? QRect() : local.translated(control_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TLumettaParamAccessible::role() const
{
    using Style = TLumetta::ChoiceStyle;
    const std::string name = Name();
    const TLumettaPrivate& d = *TLumettaPrivate::Of(control_);
    // What pops up is tested before clicks, so a parameter with both a menu and a click handler is
    // a combo box. The owner's handlers are asked only when neither choice style applies.
    if (d.ChoicesOf(name, Style::Menu) || d.ChoicesOf(name, Style::List) ||
        Offers(control_->OnParamPopup, *control_, name) || Offers(control_->OnParamList, *control_, name))
        return QAccessible::ComboBox;
    return control_->OnParamClick || d.ChoicesOf(name, Style::Toggle) ? QAccessible::Button : QAccessible::Link;
}

QAccessible::State TLumettaParamAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.focused = control_->hasFocus() && control_->FocusedParam() == index_;
    state.invisible = rect().isNull() || !control_->isVisible();
    // Derived from role so that the two agree, which means the popup handlers may run for a state
    // query as well.
    state.hasPopup = role() == QAccessible::ComboBox;
    return state;
}

void* TLumettaParamAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TLumettaParamAccessible::actionNames() const { return {pressAction()}; }

void TLumettaParamAccessible::doAction(const QString& actionName)
{
    // Other action names are ignored. EditParam is given the same 0-based index that FocusedParam
    // is compared with in state.
    if (actionName == pressAction())
        control_->EditParam(index_);
}

QStringList TLumettaParamAccessible::keyBindingsForAction(const QString& actionName) const
{
    return actionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
}

} // namespace lumetta
