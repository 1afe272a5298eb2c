#include "markup/LineLayout.h"

#include "markup/HitMap.h"
#include "markup/Tags.h"
#include "markup/TextUtils.h"

#include <algorithm>
#include <optional>

namespace lumetta {

namespace {

// Everything the measuring pass changes while it takes a piece (the text
// between two break opportunities, tags and all), so that a piece that does
// not fit can be given back whole to start the next line.
struct PieceStart {
    std::size_t Offset;
    unsigned Edits;
    std::size_t LineTextSize;
    std::size_t IndentsSize;
    std::size_t ItemsSize;
    std::size_t PlainTextSize;
    std::size_t AnchorNamesSize;
    std::size_t Held; // of the drawing held, where the pass draws too
    std::string HitName;
    int HitIndex;
    TRect AnchorRect;
    TextFlow Flow;
    LineGeometry Line;
    AnchorHits Hits;
    Font CanvasFont;
    TColor Brush;
    TColor Pen;
    int PenWidth;
    AnchorMark Anchor;
    TRect RunRect;
    TRect DrawnRunRect;
    int TrailingSpace;
    bool ItemSeen;
    bool LineHasContent;
};

PieceStart TakePieceStart(const LinePass& pass, const WorkingMarkup& markup)
{
    const MarkupRenderState& st = pass.State;
    const Canvas& canvas = pass.Canvas;
    return {markup.Offset(),
            markup.Edits(),
            st.Record.LineText.size(),
            st.Record.IndentsTaken.size(),
            st.Record.Items.size(),
            st.Out.PlainText.size(),
            st.Out.AnchorNames.size(),
            pass.Drawing ? pass.Drawing->Held() : 0,
            st.Out.HitName,
            st.Out.HitIndex,
            st.Out.AnchorRect,
            st.Flow,
            st.Line,
            st.Hits,
            canvas.font,
            canvas.brushColor,
            canvas.penColor,
            canvas.penWidth,
            canvas.anchor,
            pass.RunRect,
            pass.DrawnRunRect,
            pass.TrailingSpace,
            pass.ItemSeen,
            pass.LineHasContent};
}

void GiveBackPiece(LinePass& pass, WorkingMarkup& markup, const PieceStart& p)
{
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    markup.Rewind(p.Offset);
    st.Record.LineText.resize(p.LineTextSize);
    st.Record.IndentsTaken.resize(p.IndentsSize);
    st.Record.Items.resize(p.ItemsSize);
    st.Out.PlainText.resize(p.PlainTextSize);
    st.Out.AnchorNames.resize(p.AnchorNamesSize);
    if (pass.Drawing)
        pass.Drawing->DropFrom(p.Held);
    st.Out.HitName = p.HitName;
    st.Out.HitIndex = p.HitIndex;
    st.Out.AnchorRect = p.AnchorRect;
    st.Flow = p.Flow;
    st.Line = p.Line;
    st.Hits = p.Hits;
    canvas.font = p.CanvasFont;
    canvas.brushColor = p.Brush;
    canvas.penColor = p.Pen;
    canvas.penWidth = p.PenWidth;
    canvas.anchor = p.Anchor;
    pass.RunRect = p.RunRect;
    pass.DrawnRunRect = p.DrawnRunRect;
    pass.TrailingSpace = p.TrailingSpace;
    pass.ItemSeen = p.ItemSeen;
    pass.LineHasContent = p.LineHasContent;
}

// The analysis of the paragraph the measuring pass stands in: made anew at a
// paragraph's start, past the end of what was analysed, and after unwrapping
// moved the markup.
const ParagraphAnalysis& AnalysisAt(LinePass& pass, const WorkingMarkup& markup)
{
    MarkupRenderState& st = pass.State;
    const std::size_t at = markup.Offset();
    if (st.Analysed && !st.ParagraphEnded && st.AnalysedEdits == markup.Edits() && st.Analysis.Covers(at))
        return st.Analysis;
    const auto start = (!st.Analysed || st.ParagraphEnded) ? ParagraphAnalysis::Start::NewParagraph
                                                           : ParagraphAnalysis::Start::SameParagraph;
    // Unwrapping changed the markup the store was made from.
    AnalysisStore* store = markup.Edits() == 0 ? st.Args.Analyses : nullptr;
    const std::size_t window = markup.Edits() == 0 ? ParagraphAnalysis::kWindow : ParagraphAnalysis::kEditedWindow;
    const WorkingMarkup::View ahead = markup.Ahead(window + ParagraphAnalysis::kMargin);
    st.Analysis.Analyse({ahead.Text, ahead.Complete, window}, at, start, st.Args.Direction, st.Args.NeutralDirection,
                        store);
    st.Analysed = true;
    st.ParagraphEnded = false;
    st.AnalysedEdits = markup.Edits();
    return st.Analysis;
}

// A run ends before the first "<" or after the first space.
std::string_view CutRun(std::string_view markup)
{
    const auto stop = markup.find_first_of("< ");
    if (stop == std::string_view::npos)
        return markup;
    return markup.substr(0, markup[stop] == ' ' ? stop + 1 : stop);
}

// Beside the spaces, a run also ends where the reading direction changes.
std::string_view CutAtLevelChanges(const ParagraphAnalysis& analysis, std::size_t at, std::string_view run)
{
    if (!analysis.HasRightToLeft())
        return run;
    const int level = analysis.LevelAt(at);
    for (std::size_t i = 1; i < run.size(); ++i) {
        if (analysis.LevelAt(at + i) != level)
            return run.substr(0, i);
    }
    // In a paragraph that is reordered a run's space stands alone, so that the
    // space at a line's end can take the paragraph's level.
    if (analysis.HasRightToLeft() && run.size() > 1 && run.back() == ' ')
        return run.substr(0, run.size() - 1);
    return run;
}

// The second pass cuts the line where the first pass did.
std::string_view NextRun(LinePass& pass, WorkingMarkup& markup)
{
    const std::string_view run = CutRun(markup.Rest());
    if (run.empty())
        return run;
    if (pass.FirstPass())
        return CutAtLevelChanges(AnalysisAt(pass, markup), markup.Offset(), run);
    const std::vector<LineItem>& items = pass.State.Record.Items;
    pass.Item = nullptr;
    if (pass.ItemIndex >= items.size() || items[pass.ItemIndex].Length == 0)
        return run;
    pass.Item = &items[pass.ItemIndex++];
    return run.substr(0, std::min<std::size_t>(run.size(), pass.Item->Length));
}

// The level of a paragraph before any of its text is read.
int EntryLevel(const MarkupArgs& args)
{
    const TextDirection direction = args.Direction == TextDirection::Auto ? args.NeutralDirection : args.Direction;
    return direction == TextDirection::RightToLeft ? 1 : 0;
}

void StartPass(LinePass& pass, const TRect& rect)
{
    MarkupRenderState& st = pass.State;
    pass.Canvas.font = pass.Carry.CanvasFont;
    pass.PassRect = rect;
    pass.PassRect.Bottom = SatSub(pass.PassRect.Bottom, st.Line.SubOffset);
    st.Line.Pen = 0;
    st.Line.LineHeight = pass.Canvas.TextHeight(kLineSample);
    st.Hits.LineHit = false;
    pass.AnchorSpanned = false;
    pass.RunRect = pass.PassRect;
    pass.DrawnRunRect = pass.PassRect;
    if (pass.FirstPass()) {
        if (st.Args.Mode == MarkupMode::Layout)
            st.Out.LineStarts.push_back(static_cast<std::uint32_t>(st.Out.PlainText.size()));
        st.Record.LineText.clear();
        st.Record.Items.clear();
        st.Record.ParagraphLevel = st.Analysed ? st.Analysis.ParagraphLevel() : EntryLevel(st.Args);
    }
    if (st.Flow.ParaFill && pass.Draws())
        FillParagraphBand(pass);
}

void GrowLineForRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    const int h = pass.Canvas.TextHeight(text);
    if (st.Flow.SubOn && st.Line.SubOffset < h / 4)
        st.Line.SubOffset = h / 4;
    if (st.Flow.SupOn && st.Line.SupOffset < h / 4)
        st.Line.SupOffset = h / 4;
    if (h > st.Line.LineHeight)
        st.Line.LineHeight = h;
}

// Where the drawing pass puts the bottom of a run's cell: on the line's
// bottom, lowered for subscript, raised for superscript and the baseline.
int DrawnRunBottom(const LinePass& pass, int lineBottom)
{
    const MarkupRenderState& st = pass.State;
    int bottom = lineBottom;
    if (st.Flow.SupOn)
        bottom = SatSub(bottom, st.Line.SupOffset);
    if (st.Flow.SubOn)
        bottom = SatAdd(bottom, st.Line.SubOffset);
    return SatSub(bottom, st.Line.BaselineOffset);
}

// The band in which a run is hot. At the line's aligned place it is the cell
// the run is drawn in; the drawing mode's measuring pass, which does not know
// the line's height yet, takes the run as measured from the line's top.
std::pair<int, int> HotBand(LinePass& pass, const std::string& text)
{
    if (pass.Role != PassRole::HitTest)
        return {pass.RunRect.Top, pass.RunRect.Bottom};
    const int bottom = DrawnRunBottom(pass, pass.PassRect.Bottom);
    return {std::max(pass.PassRect.Top, SatSub(bottom, pass.Canvas.TextHeight(text))), bottom};
}

// Where the item at hand starts: at its reordered place, or where the pen is.
int ItemLeft(const LinePass& pass, int pen)
{
    if (pass.Visual() && pass.Item)
        return SatAdd(pass.PassRect.Left, pass.Item->VisualX);
    return SatAdd(pass.PassRect.Left, pen);
}

void MeasureRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    const TSize size = pass.Canvas.MeasureRun(text);
    pass.RunRect = pass.PassRect;
    pass.RunRect.Right = SatAdd(pass.RunRect.Left, size.cx);
    pass.RunRect.Bottom = SatAdd(pass.RunRect.Top, size.cy);
    const int w = size.cx;
    st.Line.Pen = SatAdd(st.Line.Pen, w);
    if (!st.Flow.InAnchor || !pass.TestsHits())
        return;
    const int hitX = st.Args.HitX;
    const int hitY = st.Args.HitY;
    const int runEnd = SatAdd(ItemLeft(pass, SatSub(st.Line.Pen, w)), w);
    pass.SpanAnchor(SatSub(runEnd, w), runEnd);
    if (st.Args.Recorder) {
        const auto [top, bottom] = HotBand(pass, text);
        st.Args.Recorder->Hot({SatSub(runEnd, w), top + 1, runEnd, bottom - 1}, st.Flow.CurrentHref);
    }
    if (SatSub(runEnd, w) > hitX || hitX > runEnd)
        return;
    const auto [top, bottom] = HotBand(pass, text);
    if (top < hitY && hitY < bottom) {
        st.Hits.LineHit = true;
        st.Out.HitName = st.Flow.CurrentHref;
        st.Hits.HitPending = true;
    }
}

// Tells a screen reader where the run's part of the plain text stands.
void NoteDrawnText(LinePass& pass, const std::string& text, const TRect& run, int width)
{
    Canvas& canvas = pass.Canvas;
    const TRect cell{run.Left, std::max(run.Top, SatSub(run.Bottom, canvas.TextHeight(text))), SatAdd(run.Left, width),
                     run.Bottom};
    std::vector<Font>& fonts = pass.State.Out.DrawnFonts;
    auto font = std::find(fonts.rbegin(), fonts.rend(), canvas.font);
    if (font == fonts.rend()) {
        fonts.push_back(canvas.font);
        font = fonts.rbegin();
    }
    const auto fontIndex = static_cast<std::uint32_t>(fonts.rend() - font - 1);
    pass.State.Out.DrawnTexts.push_back(
        {pass.Item->PlainStart, static_cast<std::uint32_t>(text.size()), cell, fontIndex, pass.Item->Level});
}

void DrawRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    TRect& run = pass.RunRect;
    run.Bottom = DrawnRunBottom(pass, run.Bottom);
    if (pass.Visual() && pass.Item)
        run.Left = SatAdd(pass.PassRect.Left, pass.Item->VisualX);
    canvas.bidiLevel = pass.Item ? pass.Item->Level : 0;
    if (st.Flow.ShadowOn) {
        const TColor colour = canvas.font.Color;
        canvas.font.Color = st.Args.ShadowColor;
        canvas.DrawRun(text, Offset(run, st.Args.ShadowOffset, st.Args.ShadowOffset));
        canvas.font.Color = colour;
    }
    canvas.DrawRun(text, run);
    canvas.bidiLevel = 0;
    if (st.Flow.UnderlineOwedBy != 0)
        st.Entangle(st.Flow.UnderlineOwedBy);
    const TSize size = canvas.MeasureRun(text);
    if (st.Args.Mode == MarkupMode::Layout && st.Args.NotesDrawnText && pass.Item)
        NoteDrawnText(pass, text, run, size.cx);
    if (st.Flow.InAnchor)
        pass.SpanAnchor(run.Left, SatAdd(run.Left, size.cx));
    run.Left = SatAdd(run.Left, size.cx); // the next run starts where this one ended
    if (st.Flow.InAnchor && pass.State.Flow.AnchorCount - 1 == st.Args.FocusIndex)
        st.Out.FocusName = st.Flow.CurrentHref;
    run.Right = pass.PassRect.Right;
    run.Bottom = pass.PassRect.Bottom;
    run.Top = pass.PassRect.Top;
}

// The second pass takes every run the first pass accepted.
void TakeRun(LinePass& pass, WorkingMarkup& markup, std::string_view run)
{
    pass.TrailingSpace = run.back() == ' ' ? pass.Canvas.TextWidth(" ") : 0;
    markup.Consume(run.size());
}

// A piece fits while the pen is left of the line's end. A piece at least as
// wide as the line stays whole when nothing stands before it on the line;
// after other text it starts the next line.
bool PieceFits(const LinePass& pass)
{
    const int lineWidth = pass.PassRect.Width();
    const int pen = pass.State.Line.Pen;
    return pen < lineWidth || (!pass.ContentBeforePiece && SatSub(pen, pass.PieceStartPen) >= lineWidth);
}

// A measuring pass that draws as it goes draws a run it accepts where the
// drawing pass would on the line laid out at the measured rectangle, the
// next run to start where the pen stands.
void DrawMeasuredRun(LinePass& pass, const std::string& text, int width, int level)
{
    const MarkupRenderState& st = pass.State;
    const TRect& line = pass.PassRect;
    pass.Canvas.bidiLevel = level;
    pass.Canvas.DrawRun(text, {SatAdd(line.Left, SatSub(st.Line.Pen, width)), line.Top, line.Right, line.Bottom});
    pass.Canvas.bidiLevel = 0;
    if (st.Flow.UnderlineOwedBy != 0)
        pass.Drawing->Refuse(); // the anchor would be entangled
    pass.DrawnRunRect = line;
    pass.DrawnRunRect.Left = SatAdd(line.Left, st.Line.Pen);
}

void AcceptRun(LinePass& pass, WorkingMarkup& markup, std::string_view run, const std::string& text, int width)
{
    MarkupRenderState& st = pass.State;
    const std::size_t at = markup.Offset();
    const ParagraphAnalysis& analysis = st.Analysis;
    st.Record.Items.push_back({static_cast<std::uint32_t>(run.size()), SatSub(st.Line.Pen, width), width,
                               static_cast<std::uint8_t>(analysis.LevelAt(at)),
                               run.find_first_not_of(' ') == std::string_view::npos, 0,
                               static_cast<std::uint32_t>(st.Out.PlainText.size())});
    if (st.Record.Items.size() == 1)
        st.Record.ParagraphLevel = analysis.ParagraphLevel();
    st.Record.LineText += run;
    st.Out.PlainText += text;
    if (pass.Draws())
        DrawMeasuredRun(pass, text, width, st.Record.Items.back().Level);
    pass.PieceOpen = !analysis.PieceEndsAt(at + run.size());
    if (!st.Flow.HiddenOn)
        pass.LineHasContent = true;
    TakeRun(pass, markup, run);
}
// What a run adds to the line's height, kept back when the run goes to the
// next line.
struct LineGrowth {
    int LineHeight;
    int SubOffset;
    int SupOffset;

    static LineGrowth Of(const MarkupRenderState& st)
    {
        return {st.Line.LineHeight, st.Line.SubOffset, st.Line.SupOffset};
    }
    void Restore(MarkupRenderState& st) const
    {
        st.Line.LineHeight = LineHeight;
        st.Line.SubOffset = SubOffset;
        st.Line.SupOffset = SupOffset;
    }
};

void PlaceRun(LinePass& pass, const std::string& text)
{
    if (pass.State.Flow.HiddenOn)
        return;
    if (pass.Measuring())
        MeasureRun(pass, text);
    else
        DrawRun(pass, text);
}

// The places inside a run where a line may break, then its end; found only
// as far as asked, so a long run without spaces costs what a line holds.
class RunCuts {
public:
    RunCuts(const ParagraphAnalysis& analysis, std::size_t at, std::string_view run)
        : analysis_(analysis), at_(at), run_(run)
    {
    }

    // The n-th place, in bytes from the run's start; npos past the end.
    std::size_t operator[](std::size_t n)
    {
        while (found_.size() <= n && (found_.empty() || found_.back() < run_.size())) {
            while (scanned_ < run_.size() && !analysis_.BreakBefore(at_ + scanned_))
                ++scanned_;
            found_.push_back(scanned_);
            ++scanned_;
        }
        return n < found_.size() ? found_[n] : std::string_view::npos;
    }
    std::size_t Count() const { return found_.size(); } // once operator[] has met the end

private:
    const ParagraphAnalysis& analysis_;
    std::size_t at_;
    std::string_view run_;
    std::vector<std::size_t> found_;
    std::size_t scanned_ = 1;
};

// A run that does not fit is cut at the last break opportunity inside it at
// which it still does, or else after its first piece, which the fit rule
// then judges. Only about as much of it is measured as the line can hold:
// prefixes twice as long each time until one does not fit, then halving.
std::string_view FittingPart(LinePass& pass, std::size_t at, std::string_view run)
{
    if (pass.State.Flow.HiddenOn || !pass.State.Analysis.BreakInside(at, at + run.size()))
        return run;
    RunCuts cuts(pass.State.Analysis, at, run);
    const int room = SatSub(pass.PassRect.Width(), pass.State.Line.Pen);
    const auto fits = [&](std::size_t n) {
        return pass.Canvas.MeasureRun(DecodeEntities(run.substr(0, cuts[n]))).cx < room;
    };
    std::size_t fitting = 0; // the places before this one fit
    std::size_t failing = std::string_view::npos;
    for (std::size_t probe = 0; cuts[probe] != std::string_view::npos; probe = probe * 2 + 1) {
        if (!fits(probe)) {
            failing = probe;
            break;
        }
        fitting = probe + 1;
    }
    if (failing == std::string_view::npos)
        failing = cuts.Count();
    while (fitting < failing) {
        const std::size_t middle = (fitting + failing) / 2;
        if (fits(middle))
            fitting = middle + 1;
        else
            failing = middle;
    }
    if (cuts[fitting] == std::string_view::npos)
        return run;
    return run.substr(0, cuts[fitting == 0 ? 0 : fitting - 1]);
}

void TextRun(LinePass& pass, WorkingMarkup& markup, std::string_view run, std::optional<PieceStart>& piece)
{
    if (pass.FirstPass())
        run = FittingPart(pass, markup.Offset(), run);
    const std::string text = DecodeEntities(run);
    if (!pass.FirstPass()) {
        GrowLineForRun(pass, text);
        PlaceRun(pass, text);
        TakeRun(pass, markup, run);
        return;
    }
    MarkupRenderState& st = pass.State;
    const bool opensPiece = !pass.PieceOpen;
    if (opensPiece) {
        pass.ContentBeforePiece = pass.LineHasContent;
        pass.PieceStartPen = st.Line.Pen;
        piece.reset();
        // A piece of one run is given back as a run is.
        if (!st.Analysis.PieceEndsAt(markup.Offset() + run.size()))
            piece = TakePieceStart(pass, markup);
    }
    const LineGrowth before = LineGrowth::Of(st);
    const int penBefore = st.Line.Pen;
    GrowLineForRun(pass, text);
    PlaceRun(pass, text);
    if (PieceFits(pass)) {
        AcceptRun(pass, markup, run, text, SatSub(st.Line.Pen, penBefore));
        return;
    }
    pass.LineEnded = true;
    // Unwrapping a hash tag inside the piece moved the markup it would rewind to.
    if (!opensPiece && piece && piece->Edits == markup.Edits()) {
        GiveBackPiece(pass, markup, *piece);
        return;
    }
    st.Line.Pen = SatSub(st.Line.Pen, pass.RunRect.Width());
    before.Restore(st);
}

// A picture is an item of the line as a run is: the measuring pass records
// it, the second pass puts it where the line's order places it.
void PlacePicture(LinePass& pass, const WorkingMarkup& markup, std::string_view tag)
{
    MarkupRenderState& st = pass.State;
    if (pass.FirstPass()) {
        const std::size_t at = markup.Offset();
        const ParagraphAnalysis& analysis = AnalysisAt(pass, markup);
        pass.TagLevel = analysis.LevelAt(at);
        const std::size_t items = st.Record.Items.size();
        Image(tag, pass);
        if (st.Record.Items.size() > items) {
            pass.LineHasContent = true;
            if (items == 0)
                st.Record.ParagraphLevel = analysis.ParagraphLevel();
        }
        return;
    }
    const std::vector<LineItem>& items = st.Record.Items;
    pass.Item = pass.ItemIndex < items.size() && items[pass.ItemIndex].Length == 0 ? &items[pass.ItemIndex++] : nullptr;
    const int left = ItemLeft(pass, st.Line.Pen);
    if (pass.Visual() && pass.Item)
        pass.RunRect.Left = left;
    Image(tag, pass);
    if (pass.Item && st.Flow.InAnchor)
        pass.SpanAnchor(left, SatAdd(left, pass.Item->Width));
    pass.Item = nullptr;
}

// The tags a measuring pass can draw as it goes: they draw nothing but runs,
// bullets and anchors' focus frames, or change only what those are drawn
// in. A tag that the markup ends inside is not part of the line drawn.
bool DrawsInPlace(TagHandler handler, std::string_view tag)
{
    static constexpr TagHandler kInPlace[] = {
        AddBold,         RemoveBold,           AddItalic,   RemoveItalic, AddUnderline, RemoveUnderline, AddStrikeOut,
        RemoveStrikeOut, OpenAnchor,           CloseAnchor, CloseFont,    LineBreak,    CloseParagraph,  OpenList,
        CloseList,       CloseUnderlineOrList, ListItem,    OpenFont,     OpenParagraph};
    const std::size_t end = tag.find('>');
    if (end == std::string_view::npos)
        return false;
    if (!handler)
        return true;
    if (std::find(std::begin(kInPlace), std::end(kInPlace), handler) == std::end(kInPlace))
        return false;
    // A background colour fills behind the text.
    return FindNoCase("bgcolor", tag.substr(0, end)) == 0;
}

// Runs the tag's handler, then consumes the tag up to its ">"; a tag without
// one swallows the rest of the markup. A handler that sets LineFull leaves
// its tag to start the next line.
void Tag(LinePass& pass, WorkingMarkup& markup)
{
    const std::string_view rest = markup.Rest();
    const bool closing = rest.size() > 1 && rest[1] == '/';
    const TagHandler handler = closing ? ClosingTagHandler(rest) : OpeningTagHandler(rest);
    if (pass.FirstPass() && pass.Draws() && !DrawsInPlace(handler, rest))
        pass.Drawing->Refuse();
    // A tag that counts as a character ends the piece where the text after it may break.
    const bool character = pass.FirstPass() && (handler == Image || handler == LineBreak || handler == Indent) &&
                           AnalysisAt(pass, markup).IsCharacterTag(markup.Offset());
    if (handler == Image)
        PlacePicture(pass, markup, rest);
    else if (handler)
        handler(rest, pass);
    if (pass.FirstPass() && StartsParagraph(rest))
        pass.State.ParagraphEnded = true;
    if (pass.LineFull) {
        if (pass.FirstPass() && pass.Draws())
            pass.Drawing->Refuse(); // what it drew belongs to the next line
        return;
    }
    const auto end = rest.find('>');
    if (end == std::string_view::npos) {
        markup.Clear();
        return;
    }
    if (pass.FirstPass())
        pass.State.Record.LineText += rest.substr(0, end + 1);
    markup.Consume(end + 1);
    if (character)
        pass.PieceOpen = !pass.State.Analysis.PieceEndsAt(markup.Offset());
}

void EndPass(LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    st.Line.Pen = SatSub(st.Line.Pen, pass.TrailingSpace);
    if (st.Line.Pen > st.Out.MaxWidth)
        st.Out.MaxWidth = st.Line.Pen;
    // A focused anchor that goes on to the next line is framed in parts, as
    // the next line's drawing pass goes on with the frame.
    if (pass.FirstPass() && pass.Draws() && st.Flow.InAnchor)
        pass.Drawing->Refuse();
    if (pass.Draws() && st.Flow.InAnchor && FramesAnchor(st.Args, pass.State.Flow.AnchorCount - 1)) {
        FrameAnchorSpan(pass, st.Hits.FocusRect);
        st.Hits.FocusRect.Bottom = pass.RunRect.Bottom;
        st.Hits.FocusRect = Inflated(st.Hits.FocusRect, 1, 0);
        pass.Canvas.FocusRect(st.Hits.FocusRect);
        st.Hits.FocusRect.Left = pass.PassRect.Left + 1;
        st.Hits.FocusRect.Top = st.Hits.FocusRect.Bottom;
    }
    pass.Carry.CanvasFont = pass.Canvas.font;
}

void RunPass(LinePass& pass, WorkingMarkup& markup, TRect rect)
{
    StartPass(pass, rect);
    std::optional<PieceStart> piece;
    while (!markup.Empty() && !pass.LineEnded && !pass.LineFull) {
        const std::string_view run = NextRun(pass, markup);
        if (!run.empty())
            TextRun(pass, markup, run, piece);
        // The second pass gets the line as the first pass consumed it, already
        // unwrapped: unwrapping it again would turn a swallowed tag into text.
        if (pass.FirstPass())
            markup.UnwrapHashTags();
        if (pass.LineEnded || !markup.StartsWith('<'))
            continue;
        Tag(pass, markup);
    }
    EndPass(pass);
}

} // namespace

void RenderMarkupLine(Canvas& canvas, WorkingMarkup& markup, TRect rect, PassRole role, MarkupRenderState& state)
{
    LinePass pass(canvas, state, role, nullptr);
    RunPass(pass, markup, rect);
}

void MeasureAndDrawLine(LineDrawing& drawing, WorkingMarkup& markup, TRect rect, MarkupRenderState& state)
{
    LinePass pass(drawing, state, PassRole::LineMeasure, &drawing);
    RunPass(pass, markup, rect);
}

} // namespace lumetta
