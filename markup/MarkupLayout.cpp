#include "markup/MarkupLayout.h"

#include "markup/WorkingMarkup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumetta {

namespace {

// Marks a kilobyte or so apart: an edit lays out again about that much
// before it and after it, and a long markup keeps few of them.
constexpr std::size_t kMarkSpacing = 1024;

// A short markup keeps its thirty-two or so marks closer, down to one at every
// line, so that an edit of a label lays out again about the line it changes.
std::size_t MarkSpacingOf(std::string_view markup) { return std::min(kMarkSpacing, markup.size() / 32); }

// The arguments of a layout: args' colours with the layout's own mode,
// recorder and hit point. Styles are left to the replay unless a colour of
// the caller's falls among the tokens, where it would be taken for one.
MarkupArgs LayoutArgsOf(const Canvas& measurer, MarkupArgs args, bool& tokensFree)
{
    // No laid-out coordinate reaches this far, so nothing is hit or pending.
    args.HitX = std::numeric_limits<int>::min();
    args.HitY = std::numeric_limits<int>::min();
    args.Mode = MarkupMode::Layout;
    const TColor callers[] = {args.ParamColor,     args.HoverColor,     args.HoverFontColor, args.ShadowColor,
                              measurer.font.Color, measurer.brushColor, measurer.penColor};
    tokensFree = std::none_of(std::begin(callers), std::end(callers), IsAnchorToken);
    args.StylesAtReplay = tokensFree;
    return args;
}

// The table sizes a mark keeps, where a layout that goes on from one counts
// its own from nothing.
struct TableSizes {
    std::size_t PlainText = 0;
    std::size_t AnchorNames = 0;
    std::size_t LineStarts = 0;
};

// Where a layout that goes on after an edit comes back to the lines of the
// layout before it.
struct Return {
    std::size_t Mark; // into the old layout's marks
    int Dy;           // how much lower the lines are now
    LineStart Now;
    // The old mark from which the lines after are laid out again, as the
    // bottom of the bounds falls among them, before or after they move.
    std::optional<std::size_t> RedoFrom;
};

// The first mark from `from` on whose lines reach below the bottom, as they
// stand or dy lower: the lines before it are drawn either way.
std::optional<std::size_t> FirstMarkBelow(const std::vector<LayoutMark>& marks, std::size_t from, int bottom, int dy)
{
    for (std::size_t k = from; k < marks.size(); ++k)
        if (marks[k].Reach > bottom || SatAdd(marks[k].Reach, dy) > bottom)
            return k;
    return std::nullopt;
}

// What an old layout's lines after an edit are to be known by.
class OldLines {
public:
    OldLines(const MarkupLayout& old, const MarkupEdit& edit, int bottom)
        : marks_(old.Marks), editEnd_(edit.At + edit.Inserted),
          delta_(static_cast<std::ptrdiff_t>(edit.Inserted) - static_cast<std::ptrdiff_t>(edit.Removed)),
          bottom_(bottom)
    {
        widest_.resize(marks_.size() + 1, 0);
        for (std::size_t k = marks_.size(); k-- > 0;)
            widest_[k] = std::max(widest_[k + 1], marks_[k].Widest);
    }

    // The layout now at a line start comes back to the old one's lines there.
    std::optional<Return> ReturnAt(const MarkupRenderState& st, const Canvas& canvas, std::size_t offset) const
    {
        if (offset < editEnd_)
            return std::nullopt;
        const std::size_t old = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) - delta_);
        const auto mark = std::lower_bound(marks_.begin(), marks_.end(), old,
                                           [](const LayoutMark& m, std::size_t at) { return m.Start.Offset < at; });
        if (mark == marks_.end() || mark->Start.Offset != old)
            return std::nullopt;
        const std::size_t k = static_cast<std::size_t>(mark - marks_.begin());
        Return found{k, 0, LineStart::Of(st, canvas, offset), std::nullopt};
        found.Dy = SatSub(found.Now.LineTop, mark->Start.LineTop);
        if (!found.Now.LeadsOnAs(mark->Start, found.Dy))
            return std::nullopt;
        if (mark->Start.PastBottom)
            return found; // the lines after are only measured
        found.RedoFrom = FirstMarkBelow(marks_, k, bottom_, found.Dy);
        if (found.RedoFrom == k)
            return std::nullopt; // nothing to take back before the drawing stops
        return found;
    }

    int WidestFrom(std::size_t k) const { return widest_[k]; }
    std::ptrdiff_t Delta() const { return delta_; }
    std::size_t EditEnd() const
    {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(editEnd_) - delta_);
    } // in the old markup

private:
    const std::vector<LayoutMark>& marks_;
    std::size_t editEnd_;
    std::ptrdiff_t delta_;
    int bottom_;
    std::vector<int> widest_; // the widest of the lines from each mark on
};

// Keeps marks as a layout goes, and, going on after an edit, stops it where
// it comes back to the old layout's lines.
class MarkKeeper : public LineObserver {
public:
    MarkKeeper(std::vector<LayoutMark>& marks, std::size_t spacing, PaintRecorder& drawing, HitMapBuilder* hits,
               const TableSizes& base = {}, const OldLines* old = nullptr)
        : marks_(marks), spacing_(spacing), drawing_(drawing), hits_(hits), base_(base), old_(old)
    {
    }

    bool LineStarts(const MarkupRenderState& st, const Canvas& canvas, std::size_t offset) override
    {
        EndFirstLine(offset);
        if (old_) {
            returned_ = old_->ReturnAt(st, canvas, offset);
            if (returned_)
                return false;
        }
        if (!marks_.empty() && offset < marks_.back().Start.Offset + spacing_)
            return true;
        LayoutMark mark;
        mark.Start = LineStart::Of(st, canvas, offset);
        mark.Start.PlainText += base_.PlainText;
        mark.Start.AnchorNames += base_.AnchorNames;
        mark.Start.LineStarts += base_.LineStarts;
        mark.Ops = drawing_.OpCount();
        if (hits_)
            mark.Hits = hits_->Position();
        marks_.push_back(std::move(mark));
        firstLineOpen_ = true;
        return true;
    }

    void LineEnded(int width, int reach) override
    {
        if (marks_.empty())
            return;
        marks_.back().Widest = std::max(marks_.back().Widest, width);
        marks_.back().Reach = std::max(marks_.back().Reach, reach);
    }

    void EndFirstLine(std::size_t offset)
    {
        if (firstLineOpen_)
            marks_.back().FirstLineEnd = offset;
        firstLineOpen_ = false;
    }

    const std::optional<Return>& Returned() const { return returned_; }

private:
    std::vector<LayoutMark>& marks_;
    std::size_t spacing_;
    PaintRecorder& drawing_;
    HitMapBuilder* hits_;
    TableSizes base_;
    const OldLines* old_;
    bool firstLineOpen_ = false;
    std::optional<Return> returned_;
};

// The byte where two texts first differ, compared a block at a time.
std::size_t CommonStart(std::string_view a, std::string_view b)
{
    constexpr std::size_t kBlock = 4096;
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i + kBlock <= size && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0)
        i += kBlock;
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

std::size_t CommonEnd(std::string_view a, std::string_view b, std::size_t limit)
{
    constexpr std::size_t kBlock = 4096;
    std::size_t n = 0;
    while (n + kBlock <= limit &&
           std::memcmp(a.data() + a.size() - n - kBlock, b.data() + b.size() - n - kBlock, kBlock) == 0)
        n += kBlock;
    while (n < limit && a[a.size() - n - 1] == b[b.size() - n - 1])
        ++n;
    return n;
}

} // namespace

bool MarkupLayout::Restyles(int hovered, int focused) const
{
    if (Drawing.TokensAstray())
        return false;
    const std::vector<int>& entangled = Whole.EntangledAnchors; // sorted
    const int shown[] = {0, hovered, focused};
    return std::none_of(std::begin(shown), std::end(shown),
                        [&](int anchor) { return std::binary_search(entangled.begin(), entangled.end(), anchor); });
}

MarkupLayout LayOutMarkup(Canvas& measurer, std::string_view markup, const TRect& bounds, const TRect& hitBounds,
                          MarkupArgs args)
{
    MarkupLayout layout;
    // Measuring through the recorder leaves its last font on the measurer.
    const Font entryFont = measurer.font;
    PaintRecorder recorder(measurer);
    HitMapBuilder hits(layout.Hits);
    bool tokensFree = false;
    args = LayoutArgsOf(measurer, args, tokensFree);
    layout.HitsApart = bounds != hitBounds;
    if (!layout.HitsApart)
        args.Recorder = &hits;
    MarkKeeper marks(layout.Marks, MarkSpacingOf(markup), recorder, layout.HitsApart ? nullptr : &hits);
    args.Lines = &marks;
    try {
        DrawMarkup(recorder, markup, bounds, args, layout.Whole);
        marks.EndFirstLine(markup.size());
        hits.Finish();
        measurer.font = entryFont;
        if (!layout.HitsApart && layout.Whole.HitTestParted)
            layout.Hits = AnchorHitMap::Build(measurer, markup, hitBounds, args);
    } catch (const ImageError& error) {
        layout.Error = error;
    }
    if (!tokensFree) // the list stays sorted
        layout.Whole.EntangledAnchors.insert(layout.Whole.EntangledAnchors.begin(), 0);
    measurer.font = entryFont;
    layout.Drawing = recorder.Take();
    layout.TextBytesLaidOut = layout.Drawing.TextBytes();
    return layout;
}

MarkupEdit EditBetween(std::string_view before, std::string_view after)
{
    const std::size_t start = CommonStart(before, after);
    const std::size_t end = CommonEnd(before, after, std::min(before.size(), after.size()) - start);
    return {start, before.size() - start - end, after.size() - start - end};
}

namespace {

// Lines moved by an edit's layout keep their marks, moved with them.
struct MarkMove {
    std::size_t OldEditEnd; // the edit's end in the old markup: windows begun before it are the new one's
    std::ptrdiff_t Delta;   // in the markup
    int Dy;
    ParagraphAnalysis::Place Analysis; // where the new layout's analysis stood where it came back
    std::ptrdiff_t PlainText, AnchorNames, LineStarts, Ops, Boxes, Closers, Anchors;
    std::size_t OldBoxes; // the boxes of the old layout where it came back
    std::size_t Unclosed; // the first box still open there now
};

std::size_t Moved(std::size_t value, std::ptrdiff_t by)
{
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(value) + by);
}

void MoveMark(LayoutMark& mark, const MarkMove& move)
{
    LineStart& s = mark.Start;
    s.Offset = Moved(s.Offset, move.Delta);
    s.LineTop = SatAdd(s.LineTop, move.Dy);
    s.Hits.HitRect = Offset(s.Hits.HitRect, 0, move.Dy);
    s.Hits.FocusRect = Offset(s.Hits.FocusRect, 0, move.Dy);
    if (s.Analysis.Found && s.Analysis.Start < move.OldEditEnd) {
        s.Analysis = move.Analysis;
    } else if (s.Analysis.Found) {
        s.Analysis.Start = Moved(s.Analysis.Start, move.Delta);
        if (s.Analysis.Reach != std::string_view::npos)
            s.Analysis.Reach = Moved(s.Analysis.Reach, move.Delta);
    }
    s.TotalHeight = SatAdd(s.TotalHeight, move.Dy);
    s.PlainText = Moved(s.PlainText, move.PlainText);
    s.AnchorNames = Moved(s.AnchorNames, move.AnchorNames);
    s.LineStarts = Moved(s.LineStarts, move.LineStarts);
    mark.Ops = Moved(mark.Ops, move.Ops);
    HitMapPosition& hits = mark.Hits;
    hits.Unclosed = hits.Unclosed < move.OldBoxes ? move.Unclosed : Moved(hits.Unclosed, move.Boxes);
    hits.Boxes = Moved(hits.Boxes, move.Boxes);
    hits.Closers = Moved(hits.Closers, move.Closers);
    hits.Anchors = Moved(hits.Anchors, move.Anchors);
    mark.FirstLineEnd = Moved(mark.FirstLineEnd, move.Delta);
    if (mark.Reach != INT_MIN)
        mark.Reach = SatAdd(mark.Reach, move.Dy);
}

bool CanGoOn(const MarkupLayout& old, const TRect& bounds, const MarkupArgs& args)
{
    // Each edit may leave pictures of the lines it replaced behind: now and
    // then, the layout is made anew.
    // Marks keep no notes of drawn text: a layout that notes them is made anew.
    // Shifted lines stay far from where coordinates saturate, so that moving
    // them gives what laying them out lower would.
    constexpr unsigned kEditsKept = 1024;
    const bool fewEdits = old.EditsLaidOut < kEditsKept;
    return !old.Error && !old.Whole.HitTestParted && !old.Whole.FillsBounds && old.Whole.EntangledAnchors.empty() &&
           !old.Drawing.TokensAstray() && !args.NotesDrawnText && !old.Marks.empty() && fewEdits &&
           FarFromTheLimits(bounds) && FarFromTheLimits(old.Whole.TotalHeight);
}

// What the old layout's analysis found before the edit in the window a mark
// stood in, the window analysed again finds too.
bool AnalysedAlike(const LineStart& start, const ParagraphAnalysis::Place& again, std::size_t editAt)
{
    const ParagraphAnalysis::Place& before = start.Analysis;
    const WindowFindings& a = *before.Found;
    const WindowFindings& b = *again.Found;
    if (before.Start != again.Start || a.ParagraphLevel != b.ParagraphLevel || a.Bidi != b.Bidi)
        return false;
    const std::size_t aEnd = std::min(editAt, before.Start + a.Flags.size());
    const std::size_t bEnd = std::min(editAt, again.Start + b.Flags.size());
    if (aEnd != bEnd || aEnd < before.Start)
        return aEnd == bEnd;
    const auto count = static_cast<std::ptrdiff_t>(aEnd - before.Start);
    return std::equal(a.Flags.begin(), a.Flags.begin() + count, b.Flags.begin());
}

// The mark to go on from: the lines before it do not read the edited bytes,
// nor does what the analysis found for them change. Its start, with the
// analysis it is to go on with.
LineStart ResumeStart(const MarkupLayout& old, std::string_view markup, const MarkupEdit& edit, const MarkupArgs& args,
                      std::size_t& mark)
{
    const std::vector<LayoutMark>& marks = old.Marks;
    const auto after = std::upper_bound(marks.begin(), marks.end(), edit.At,
                                        [](std::size_t at, const LayoutMark& m) { return at < m.FirstLineEnd; });
    mark = after == marks.begin() ? 0 : static_cast<std::size_t>(after - marks.begin()) - 1;
    for (;;) {
        LineStart start = marks[mark].Start;
        const ParagraphAnalysis::Place& place = start.Analysis;
        if (!start.Analysed || start.ParagraphEnded || !place.Found || place.Reach <= edit.At)
            return start;
        ParagraphAnalysis again;
        again.GoTo(place);
        again.AnalyseAgain({markup, true, ParagraphAnalysis::kWindow}, args.Direction, args.NeutralDirection,
                           args.Analyses);
        if (AnalysedAlike(start, again.Where(), edit.At)) {
            start.Analysis = again.Where();
            return start;
        }
        // The window reads otherwise now: go on from before it began.
        while (mark > 0 && marks[mark].Start.Offset >= place.Start)
            --mark;
    }
}

template <typename T> void Replace(std::vector<T>& items, std::size_t from, std::size_t to, std::vector<T>&& with)
{
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(from);
    items.erase(first, items.begin() + static_cast<std::ptrdiff_t>(to));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(with.begin()),
                 std::make_move_iterator(with.end()));
}

void SortEntangled(std::vector<int>& entangled)
{
    std::sort(entangled.begin(), entangled.end());
    entangled.erase(std::unique(entangled.begin(), entangled.end()), entangled.end());
}

} // namespace

namespace {

// The result's tables: the old ones up to the start of the new lines,
// the new lines' after them, which ran to the end.
void TakeTheEnd(MarkupResult& whole, MarkupResult&& middle, const TableSizes& base)
{
    whole.PlainText.resize(base.PlainText);
    whole.PlainText += middle.PlainText;
    Replace(whole.AnchorNames, base.AnchorNames, whole.AnchorNames.size(), std::move(middle.AnchorNames));
    Replace(whole.LineStarts, base.LineStarts, whole.LineStarts.size(), std::move(middle.LineStarts));
    whole.MaxWidth = middle.MaxWidth;
    whole.TotalHeight = middle.TotalHeight;
    whole.AnchorCount = middle.AnchorCount;
    whole.Drawn = middle.Drawn;
    whole.EntangledAnchors.insert(whole.EntangledAnchors.end(), middle.EntangledAnchors.begin(),
                                  middle.EntangledAnchors.end());
    SortEntangled(whole.EntangledAnchors);
}

// The result's tables with the new lines in place of the old ones up to
// where the layout came back, those after them moved by plainText bytes.
void TakeBackTheRest(MarkupResult& whole, MarkupResult&& middle, const TableSizes& base, const LineStart& rejoined,
                     std::ptrdiff_t plainText)
{
    whole.PlainText.replace(base.PlainText, rejoined.PlainText - base.PlainText, middle.PlainText);
    Replace(whole.AnchorNames, base.AnchorNames, rejoined.AnchorNames, std::move(middle.AnchorNames));
    const std::size_t movedFrom = base.LineStarts + middle.LineStarts.size();
    Replace(whole.LineStarts, base.LineStarts, rejoined.LineStarts, std::move(middle.LineStarts));
    for (std::size_t i = movedFrom; i < whole.LineStarts.size(); ++i)
        whole.LineStarts[i] = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(whole.LineStarts[i]) + plainText);
    whole.EntangledAnchors = std::move(middle.EntangledAnchors);
    SortEntangled(whole.EntangledAnchors);
}

std::ptrdiff_t Difference(std::size_t now, std::size_t before)
{
    return static_cast<std::ptrdiff_t>(now) - static_cast<std::ptrdiff_t>(before);
}

// How the old marks from where the layout came back move.
MarkMove MoveOf(const OldLines& lines, const Return& back, const LayoutMark& rejoined, const TableSizes& base,
                const MarkupResult& middle, std::size_t ops, const HitMapPosition& hits)
{
    return {lines.EditEnd(),
            lines.Delta(),
            back.Dy,
            back.Now.Analysis,
            Difference(base.PlainText + middle.PlainText.size(), rejoined.Start.PlainText),
            Difference(base.AnchorNames + middle.AnchorNames.size(), rejoined.Start.AnchorNames),
            Difference(base.LineStarts + middle.LineStarts.size(), rejoined.Start.LineStarts),
            Difference(ops, rejoined.Ops),
            Difference(hits.Boxes, rejoined.Hits.Boxes),
            Difference(hits.Closers, rejoined.Hits.Closers),
            Difference(hits.Anchors, rejoined.Hits.Anchors),
            rejoined.Hits.Boxes,
            hits.Unclosed};
}

// The old marks from where the layout came back, moved, after the new ones;
// the widest line so far as the new lines make it.
void MoveMarksBack(std::vector<LayoutMark>& marks, std::vector<LayoutMark>& old, const Return& back,
                   const MarkMove& move)
{
    int running = back.Now.MaxWidth;
    for (std::size_t k = back.Mark; k < old.size(); ++k) {
        LayoutMark mark = std::move(old[k]);
        MoveMark(mark, move);
        mark.Start.MaxWidth = running;
        running = std::max(running, mark.Widest);
        marks.push_back(std::move(mark));
    }
}

// Goes on with old from its mark `from`, whose start is `start` now: to the
// end, or, where lines are given to return to, until the layout comes back
// to them. args are a layout's own.
// What the lines an edit replaced drew and named is dropped once it is as
// much as what the layout holds.
void DropReplaced(MarkupLayout& layout)
{
    if (layout.Drawing.TextBytes() > 2 * layout.TextBytesLaidOut + 64 * kMarkSpacing) {
        layout.Drawing.DropUndrawnTexts();
        layout.TextBytesLaidOut = layout.Drawing.TextBytes();
    }
    layout.Hits.DropUnusedNames();
}

std::optional<MarkupLayout> GoOn(MarkupLayout&& old, Canvas& measurer, std::string_view markup, std::size_t from,
                                 const LineStart& start, const OldLines* lines, const TRect& bounds, MarkupArgs args)
{
    const LayoutMark& resume = old.Marks[from];
    MarkupLayout layout;
    layout.TextBytesLaidOut = old.TextBytesLaidOut;
    layout.EditsLaidOut = old.EditsLaidOut + 1;
    layout.Marks.assign(old.Marks.begin(), old.Marks.begin() + static_cast<std::ptrdiff_t>(from));
    // The marks before in the window analysed again stand in it as it reads now.
    for (LayoutMark& mark : layout.Marks)
        if (mark.Start.Analysis.Found && mark.Start.Analysis.Start == start.Analysis.Start)
            mark.Start.Analysis = start.Analysis;
    // Hits tested apart are built again when next asked for, as the bounds they are tested in decide.
    layout.HitsApart = old.HitsApart;
    if (!old.HitsApart)
        layout.Hits = std::move(old.Hits);
    const Font entryFont = measurer.font;
    PaintRecorder recorder(measurer, std::move(old.Drawing), resume.Ops);
    std::optional<HitMapBuilder> hits;
    if (!old.HitsApart) {
        hits.emplace(layout.Hits, resume.Hits);
        args.Recorder = &*hits;
    }
    const TableSizes base{start.PlainText, start.AnchorNames, start.LineStarts};
    MarkKeeper keeper(layout.Marks, MarkSpacingOf(markup), recorder, hits ? &*hits : nullptr, base, lines);
    args.Lines = &keeper;
    MarkupResult middle;
    middle.Drawn = old.Whole.Drawn;
    bool ranToEnd = false;
    try {
        ranToEnd = ResumeMarkup(recorder, markup, bounds, args, middle, start);
    } catch (const ImageError&) {
        measurer.font = entryFont;
        return std::nullopt; // a layout anew meets it again and keeps what came before it
    }
    measurer.font = entryFont;
    if (middle.HitTestParted || middle.FillsBounds)
        return std::nullopt;

    MarkupResult& whole = layout.Whole;
    whole = std::move(old.Whole);
    for (std::uint32_t& lineStart : middle.LineStarts)
        lineStart = static_cast<std::uint32_t>(lineStart + base.PlainText);
    const auto namesBefore = [&](std::size_t end) {
        const auto first = whole.AnchorNames.begin() + static_cast<std::ptrdiff_t>(base.AnchorNames);
        return std::equal(first, whole.AnchorNames.begin() + static_cast<std::ptrdiff_t>(end),
                          middle.AnchorNames.begin(), middle.AnchorNames.end());
    };
    if (ranToEnd) {
        layout.SameNames = namesBefore(whole.AnchorNames.size());
        keeper.EndFirstLine(markup.size());
        layout.Drawing = recorder.Splice(recorder.KeptEnd(), 0);
        if (hits)
            hits->Splice(hits->KeptEnd(), 0);
        TakeTheEnd(whole, std::move(middle), base);
        DropReplaced(layout);
        return layout;
    }

    const Return& back = *keeper.Returned();
    const LayoutMark& rejoined = old.Marks[back.Mark];
    const TSize drawn = middle.Drawn;
    if (back.Now.TotalHeight <= 0) // the lines so far have no height, which the end may have given them
        return std::nullopt;
    const MarkMove move =
        MoveOf(*lines, back, rejoined, base, middle, recorder.OpCount(), hits ? hits->Position() : HitMapPosition{});
    layout.SameNames = namesBefore(rejoined.Start.AnchorNames);
    layout.Drawing = recorder.Splice(rejoined.Ops, back.Dy);
    if (hits)
        hits->Splice(rejoined.Hits, back.Dy);

    TakeBackTheRest(whole, std::move(middle), base, rejoined.Start, move.PlainText);
    whole.MaxWidth = std::max(back.Now.MaxWidth, lines->WidestFrom(back.Mark));
    whole.TotalHeight = SatAdd(whole.TotalHeight, back.Dy);
    // Past the bottom, the lines after are only measured; short of it, they
    // are all drawn, unless the bottom falls among them.
    whole.Drawn = back.Now.PastBottom ? drawn : TSize{whole.MaxWidth, whole.TotalHeight};

    const std::size_t movedFrom = layout.Marks.size();
    MoveMarksBack(layout.Marks, old.Marks, back, move);
    if (!back.RedoFrom) {
        DropReplaced(layout);
        return layout;
    }
    const std::size_t redo = movedFrom + (*back.RedoFrom - back.Mark);
    const LineStart redoStart = layout.Marks[redo].Start;
    const bool sameNames = layout.SameNames;
    std::optional<MarkupLayout> redone =
        GoOn(std::move(layout), measurer, markup, redo, redoStart, nullptr, bounds, args);
    if (redone)
        redone->SameNames = redone->SameNames && sameNames;
    return redone;
}

} // namespace

std::optional<MarkupLayout> RelayOutMarkup(MarkupLayout&& old, Canvas& measurer, std::string_view markup,
                                           const MarkupEdit& edit, const TRect& bounds, MarkupArgs args)
{
    bool tokensFree = false;
    args = LayoutArgsOf(measurer, args, tokensFree);
    // A hash tag anywhere is unwrapped from the first line on, which changes
    // how the lines before it are analysed: such a markup is laid out anew.
    if (!tokensFree || !CanGoOn(old, bounds, args) || HasHashTag(markup))
        return std::nullopt;
    std::size_t resumeMark = 0;
    const LineStart start = ResumeStart(old, markup, edit, args, resumeMark);
    const OldLines lines(old, edit, Saturated(bounds).Bottom);
    return GoOn(std::move(old), measurer, markup, resumeMark, start, &lines, bounds, args);
}

std::optional<MarkupLayout> RefitMarkup(MarkupLayout&& old, Canvas& measurer, std::string_view markup, int oldBottom,
                                        const TRect& bounds, MarkupArgs args)
{
    bool tokensFree = false;
    args = LayoutArgsOf(measurer, args, tokensFree);
    if (!tokensFree || !CanGoOn(old, bounds, args))
        return std::nullopt;
    const int newBottom = Saturated(bounds).Bottom;
    const std::optional<std::size_t> below = FirstMarkBelow(old.Marks, 0, std::min(oldBottom, newBottom), 0);
    if (!below) { // every line is drawn either way
        old.SameNames = true;
        if (old.HitsApart) { // tested down to the bottom, which moved
            old.Hits = AnchorHitMap();
            old.HitsBuilt = false;
        }
        return std::move(old);
    }
    const LineStart start = old.Marks[*below].Start;
    return GoOn(std::move(old), measurer, markup, *below, start, nullptr, bounds, args);
}

} // namespace lumetta
