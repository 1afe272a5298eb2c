/*
 * Records drawing calls as small operations that share tables of states, fonts, texts and bitmaps,
 * and replays those that touch a given area. Recording appends operations and notes where the
 * anchor changes; Take or Splice then builds the list of operations always drawn and the vertical
 * index, both of which Replay depends on. Positions in ops_ tie everything together: anchor spans,
 * the always-drawn list and the index all refer to operations by that number, so they must be
 * renumbered together when operations are replaced.
 */
#include "markup/PaintRecord.h"

#include "markup/DrawMarkup.h"

#include <algorithm>
#include <functional>

namespace lumetta {

namespace {

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. The loop runs at least once, so an empty text still gets its one zero byte.
void AppendLength(std::string& out, std::size_t n)
{
    do {
        const auto low = static_cast<unsigned char>(n & 0x7F);
        n >>= 7;
        out.push_back(static_cast<char>(n ? low | 0x80 : low));
    } while (n);
}

bool SameBitmap(const Bitmap& a, const Bitmap& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels;
}

// The box between two points, both ends in.
TRect Spanned(int x1, int y1, int x2, int y2)
{
    // The ends are sorted and one is added because right and bottom lie outside a rectangle: a
    // line from (5,2) to (1,2) gives {1,2,6,3}, never an empty box.
    return {std::min(x1, x2), std::min(y1, y2), SatAdd(std::max(x1, x2), 1), SatAdd(std::max(y1, y2), 1)};
}

bool Meets(const TRect& a, const TRect& b)
{
    // Rectangles that only share an edge do not meet: one ending at 10 misses one starting at 10.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The colour a token stands for in the anchor drawn, hovered or not.
TColor Resolved(TColor colour, const AnchorMark& mark, const AnchorStyling& styling)
{
    if (!IsAnchorToken(colour))
        return colour;
    // Index 0 means outside any anchor and Hovered 0 means none, so without the first test
    // everything outside anchors would count as hovered.
    const bool hovered = mark.Index != 0 && mark.Index == styling.Hovered;
    // Tokens below kAnchorBrushToken are text colours, the rest brushes. Only the text colour
    // falls back to the anchor's own when the hover colour is clNone.
    if (colour < kAnchorBrushToken)
        return hovered && styling.HoverFontColor != clNone ? styling.HoverFontColor : mark.Text;
    return hovered ? styling.HoverColor : mark.Brush;
}

} // namespace

// Follows the operations of a replay, which come in order, through the anchors' spans.
class PaintRecord::MarkCursor {
public:
    explicit MarkCursor(const std::vector<AnchorSpan>& spans) : spans_(spans) {}

    // Operations must be asked for in ascending order, as the cursor never goes back. Before the
    // first span it answers with a default mark.
    const AnchorMark& At(std::size_t op)
    {
        if (next_ < spans_.size() && spans_[next_].FirstOp <= op) {
            // A replay may skip many operations and so several spans at once, hence the search.
            // The span at next_ has already begun, so the result lies past it and next_ - 1 is
            // valid.
            const auto after = std::upper_bound(spans_.begin() + static_cast<std::ptrdiff_t>(next_), spans_.end(), op,
                                                [](std::size_t i, const AnchorSpan& span) { return i < span.FirstOp; });
            next_ = static_cast<std::size_t>(after - spans_.begin());
            current_ = spans_[next_ - 1].Mark;
        }
        return current_;
    }

private:
    const std::vector<AnchorSpan>& spans_;
    std::size_t next_ = 0;
    AnchorMark current_;
};

// Undoes AppendLength: 0xAC 0x02 reads as 44 + (2 << 7) = 300. The view points into texts_ and
// lasts only until that string changes.
std::string_view PaintRecord::TextOf(const Op& op) const
{
    std::size_t at = op.Data;
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(texts_[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return std::string_view(texts_).substr(at, length);
}

void PaintRecord::DropUndrawnTexts()
{
    std::string drawn;
    for (Op& op : ops_) {
        const OpKind kind = KindOf(op);
        if (kind != OpKind::Text && kind != OpKind::Char)
            continue;
        // The text must be found before op.Data is overwritten with its new place. It still points
        // into the old texts_, which is why the new string is built apart and moved in after the
        // loop.
        const std::string_view text = TextOf(op);
        op.Data = static_cast<std::uint32_t>(drawn.size());
        AppendLength(drawn, text.size());
        drawn += text;
    }
    texts_ = std::move(drawn);
}

bool PaintRecord::AlwaysDrawn(const Op& op) const
{
    const OpKind kind = KindOf(op);
    if (kind == OpKind::PushClip || kind == OpKind::PopClip)
        return true;
    return kind == OpKind::Text && fonts_[states_[op.State].FontIndex].Orientation != 0;
}

// Where the index finds an operation: nowhere, for one always drawn.
std::pair<std::int64_t, std::int64_t> PaintRecord::IndexBand(const Op& op) const
{
    // Such an operation still takes an entry in the index, so that entries and ops_ share one
    // numbering; Replay reaches it through alwaysDrawn_ instead.
    if (AlwaysDrawn(op))
        return {0, 0};
    const TRect bounds = Bounds(op);
    return {bounds.Top, bounds.Bottom};
}

// Where an operation may leave ink: its rectangle, grown by the pen and a
// pixel for the smoothing of slanted lines.
TRect PaintRecord::Bounds(const Op& op) const
{
    // A pen width of 0 or 1 gives a margin of 2, a width of 3 gives 4.
    const int margin = std::max(1, states_[op.State].PenWidth) + 1;
    const TRect& r = op.Rect;
    switch (KindOf(op)) {
    case OpKind::Line: return Inflated(Spanned(r.Left, r.Top, r.Right, r.Bottom), margin, margin);
    case OpKind::Bitmap: {
        // The operation keeps only the top left corner, so the extent comes from the bitmap
        // itself.
        const Bitmap& bitmap = bitmaps_[op.Data];
        return Inflated({r.Left, r.Top, SatAdd(r.Left, bitmap.Width), SatAdd(r.Top, bitmap.Height)}, 1, 1);
    }
    case OpKind::Rectangle: return Inflated(r, margin, margin);
    default: return Inflated(r, 1, 1);
    }
}

void PaintRecord::Draw(Canvas& canvas, const Op& op, const AnchorMark& mark, const AnchorStyling& styling,
                       DrawnFont& drawn) const
{
    const State& state = states_[op.State];
    // A drawing styled at replay framed every anchor: only the focused one's frame shows.
    if (state.Kind == OpKind::FocusRect && mark.Index != 0 && mark.Index != styling.Focused)
        return;
    // The anchor counts as well as the font, since one font holding a token resolves to different
    // colours in different anchors. The -1 values drawn starts with make the first operation set
    // the font.
    if (state.FontIndex != drawn.Index || mark.Index != drawn.Anchor) {
        drawn = {state.FontIndex, mark.Index};
        const Font& kept = fonts_[state.FontIndex];
        const TColor colour = Resolved(kept.Color, mark, styling);
        if (mark.Index != 0 && mark.Index == styling.Hovered) {
            Font hovered = kept; // underlined: a shape the handle does not stand for
            hovered.Color = colour;
            hovered.Add(fsUnderline);
            canvas.SetFont(hovered, 0);
        } else {
            canvas.SetFont(kept, fontHandles_[state.FontIndex]);
            // The kept colour may be a token, so the resolved one replaces it once SetFont has put
            // the font on the canvas.
            canvas.font.Color = colour;
        }
    }
    canvas.brushColor = Resolved(state.Brush, mark, styling);
    canvas.penColor = Resolved(state.Pen, mark, styling);
    canvas.penWidth = state.PenWidth;
    canvas.bidiLevel = state.BidiLevel;
    const TRect& r = op.Rect;
    switch (state.Kind) {
    case OpKind::Text: canvas.DrawRun(TextOf(op), r); break;
    case OpKind::Char: canvas.DrawChar(TextOf(op), r); break;
    case OpKind::Rectangle: canvas.Rectangle(r); break;
    case OpKind::Line: canvas.Line(r.Left, r.Top, r.Right, r.Bottom); break;
    case OpKind::FocusRect: canvas.FocusRect(r); break;
    case OpKind::Bitmap: canvas.DrawBitmap(r.Left, r.Top, bitmaps_[op.Data]); break;
    case OpKind::StretchBitmap: canvas.StretchBitmap(r, bitmaps_[op.Data]); break;
    case OpKind::TileBitmap: canvas.TileBitmap(r, bitmaps_[op.Data]); break;
    case OpKind::PushClip: canvas.PushClip(r); break;
    case OpKind::PopClip: canvas.PopClip(); break;
    }
}

// The operations always drawn are merged in by index with those of the
// chunks that may meet the area.
void PaintRecord::Replay(Canvas& canvas, const TRect& area, const AnchorStyling& styling) const
{
    DrawnFont drawn;
    MarkCursor marks(anchorSpans_);
    std::size_t nextAlways = 0;
    // Operations reach this in ascending order, which the mark cursor relies on.
    const auto draw = [&](std::size_t i) { Draw(canvas, ops_[i], marks.At(i), styling, drawn); };
    const auto drawAlwaysBefore = [&](std::size_t end) {
        // nextAlways only moves forward, so each one is drawn once and in its place. With 2 and 90
        // in the list, reaching operation 70 draws 2 first, and reaching 91 draws 90 first.
        for (; nextAlways < alwaysDrawn_.size() && alwaysDrawn_[nextAlways] < end; ++nextAlways)
            draw(alwaysDrawn_[nextAlways]);
    };
    const auto [first, last] = index_.Chunks(area.Top, area.Bottom);
    for (std::size_t chunk = first; chunk < last; ++chunk) {
        if (!index_.ChunkMeets(chunk, area.Top, area.Bottom))
            continue;
        for (std::size_t i = index_.ChunkBegin(chunk); i < index_.ChunkEnd(chunk); ++i) {
            drawAlwaysBefore(i);
            // The index knows only vertical bands of whole chunks, so each operation is tested
            // against the area itself. Those always drawn are left to the merge, or they would be
            // drawn twice.
            if (!AlwaysDrawn(ops_[i]) && Meets(Bounds(ops_[i]), area))
                draw(i);
        }
    }
    // Draws what follows the last chunk visited, such as a closing PopClip. This also runs when no
    // chunk meets the area, which keeps pushes and pops paired.
    drawAlwaysBefore(ops_.size());
}

std::size_t PaintRecord::Bytes() const
{
    // Counts capacity rather than size, so room reserved but unused is included.
    std::size_t bytes = ops_.capacity() * sizeof(Op) + states_.capacity() * sizeof(State) + texts_.capacity() +
                        fontHandles_.capacity() * sizeof(FontHandle) + alwaysDrawn_.capacity() * sizeof(std::uint32_t) +
                        index_.Bytes() + anchorSpans_.capacity() * sizeof(AnchorSpan);
    for (const Font& font : fonts_)
        bytes += sizeof(Font) + font.Face.capacity();
    for (const Bitmap& bitmap : bitmaps_)
        bytes += sizeof(Bitmap) + bitmap.Pixels.capacity() * sizeof(std::uint32_t);
    return bytes;
}

// The numbers and the colour differ more often than the face, and cost less to compare.
bool PaintRecorder::SameFont(const Font& a, const Font& b)
{
    // CurrentState relies on this to go on with the last font: a field that affects drawing but is
    // not compared here would let a changed font pass as the old one.
    return a.Color == b.Color && a.Style == b.Style && a.Size == b.Size && a.PixelHeight == b.PixelHeight &&
           a.Charset == b.Charset && a.Orientation == b.Orientation && a.Face == b.Face;
}

std::size_t PaintRecorder::FontHash::operator()(const Font& f) const
{
    // Uses the same fields as SameFont. Fonts that compare equal must hash alike, or the table
    // would keep them twice.
    std::size_t h = std::hash<std::string>()(f.Face);
    for (const int v : {f.Size, f.PixelHeight, int(f.Style), int(f.Color), f.Charset, f.Orientation})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

PaintRecorder::PaintRecorder(Canvas& measurer) : measurer_(measurer)
{
    font = measurer.font;
    brushColor = measurer.brushColor;
    penColor = measurer.penColor;
    penWidth = measurer.penWidth;
}

// Cuts the record at from and sets the rest aside under its old numbering. alwaysDrawn_ and index_
// still describe the uncut record until Splice mends them, so a recorder made this way has to end
// with Splice, not Take.
PaintRecorder::PaintRecorder(Canvas& measurer, PaintRecord record, std::size_t from) : PaintRecorder(measurer)
{
    record_ = std::move(record);
    from_ = from;
    PaintRecord& r = record_;
    keptOps_.assign(r.ops_.begin() + static_cast<std::ptrdiff_t>(from), r.ops_.end());
    r.ops_.resize(from);
    // Finds the first span that begins at or after the cut. With spans at 0 and 10 and a cut at
    // 10, the second is set aside and the first gives prefixMark_.
    const auto firstKept =
        std::lower_bound(r.anchorSpans_.begin(), r.anchorSpans_.end(), from,
                         [](const PaintRecord::AnchorSpan& span, std::size_t op) { return span.FirstOp < op; });
    keptSpans_.assign(firstKept, r.anchorSpans_.end());
    r.anchorSpans_.erase(firstKept, r.anchorSpans_.end());
    if (!r.anchorSpans_.empty())
        prefixMark_ = r.anchorSpans_.back().Mark;
    // Refills the lookup tables from the record, so that new operations reuse its fonts and
    // states. Bitmaps are not looked up again: one drawn anew is added as a new entry.
    for (std::uint32_t i = 0; i < r.fonts_.size(); ++i)
        fontIds_.emplace(r.fonts_[i], i);
    for (std::uint32_t i = 0; i < r.states_.size(); ++i) {
        const PaintRecord::State& st = r.states_[i];
        stateIds_.emplace(std::make_tuple(st.Kind, st.FontIndex, st.Brush, st.Pen, st.PenWidth, st.BidiLevel), i);
    }
}

// The font is handed over only when something is measured or a handle is needed, and the measurer
// keeps it afterwards.
Canvas& PaintRecorder::Measurer()
{
    if (measurer_.font != font)
        measurer_.font = font;
    return measurer_;
}

TSize PaintRecorder::TextExtent(std::string_view text) { return Measurer().TextExtent(text); }

TSize PaintRecorder::MeasureRun(std::string_view text) { return Measurer().MeasureRun(text); }

int PaintRecorder::TextHeight(std::string_view text) { return Measurer().TextHeight(text); }

// Runs come one after another in one font and state: the last ones are
// compared before the tables are searched.
std::uint32_t PaintRecorder::CurrentState(OpKind kind)
{
    // The kNone test comes first because lastFont_ is no valid index until a font has been
    // recorded.
    if (lastState_ == kNone || !SameFont(record_.fonts_[lastFont_], font)) {
        const auto [fontIt, fontAdded] = fontIds_.emplace(font, static_cast<std::uint32_t>(record_.fonts_.size()));
        if (fontAdded) {
            record_.fonts_.push_back(font);
            // Pushed together with the font, so that one index serves both tables. Measurer()
            // first puts the font on the measurer, whose handle is then taken.
            record_.fontHandles_.push_back(Measurer().HandleOfFont());
        }
        lastFont_ = fontIt->second;
        // lastKey_ was made with the font before, so the state has to be looked up again.
        lastState_ = kNone;
    }
    const auto key = std::make_tuple(kind, lastFont_, brushColor, penColor, penWidth, bidiLevel);
    if (lastState_ != kNone && key == lastKey_)
        return lastState_;
    const auto [it, added] = stateIds_.emplace(key, static_cast<std::uint32_t>(record_.states_.size()));
    if (added)
        record_.states_.push_back({kind, lastFont_, brushColor, penColor, penWidth, bidiLevel});
    lastKey_ = key;
    lastState_ = it->second;
    return lastState_;
}

void PaintRecorder::Add(OpKind kind, const TRect& rect, std::uint32_t data)
{
    // A token is astray when the anchor it names is not the one being drawn. The flag is never
    // cleared, so it also outlives a splice.
    const auto astray = [this](TColor colour) { return IsAnchorToken(colour) && TokenAnchor(colour) != anchor.Index; };
    if (astray(font.Color) || astray(brushColor) || astray(penColor))
        record_.tokensAstray_ = true;
    std::vector<PaintRecord::AnchorSpan>& spans = record_.anchorSpans_;
    // A span is added only where the anchor changes, before the operation is pushed, so FirstOp is
    // that operation's index. If operations 5 to 7 lie in anchor 1, spans begin at 5 and, with
    // index 0, at 8. Nothing is added while no anchor has yet been met.
    if (spans.empty() ? anchor.Index != 0 : spans.back().Mark.Index != anchor.Index)
        spans.push_back({static_cast<std::uint32_t>(record_.ops_.size()), anchor});
    record_.ops_.push_back({CurrentState(kind), rect, data});
}

std::uint32_t PaintRecorder::TextData(std::string_view text)
{
    // The offset is that of the length, not of the first character, as TextOf expects.
    const auto at = static_cast<std::uint32_t>(record_.texts_.size());
    AppendLength(record_.texts_, text.size());
    record_.texts_ += text;
    return at;
}

// Bitmaps are mostly drawn from where their owner keeps them, but one may
// be a temporary whose address a later one reuses: the pixels decide.
std::uint32_t PaintRecorder::BitmapData(const Bitmap& bitmap)
{
    const auto found = bitmapIds_.find(&bitmap);
    if (found != bitmapIds_.end() && SameBitmap(record_.bitmaps_[found->second], bitmap))
        return found->second;
    const auto id = static_cast<std::uint32_t>(record_.bitmaps_.size());
    record_.bitmaps_.push_back(bitmap);
    // The address now leads to the newest copy. If one address holds picture A, then B, then A
    // again, three entries are kept, as only the last is compared.
    bitmapIds_[&bitmap] = id;
    return id;
}

void PaintRecorder::DrawRun(std::string_view text, const TRect& rect) { Add(OpKind::Text, rect, TextData(text)); }

void PaintRecorder::DrawChar(std::string_view ch, const TRect& rect) { Add(OpKind::Char, rect, TextData(ch)); }

void PaintRecorder::Rectangle(const TRect& rect) { Add(OpKind::Rectangle, rect); }

// The end points are kept in their given order, not as a sorted rectangle; Bounds sorts them when
// it needs the box.
void PaintRecorder::Line(int x1, int y1, int x2, int y2) { Add(OpKind::Line, {x1, y1, x2, y2}); }

void PaintRecorder::FocusRect(const TRect& rect) { Add(OpKind::FocusRect, rect); }

void PaintRecorder::DrawBitmap(int x, int y, const Bitmap& bitmap)
{
    Add(OpKind::Bitmap, {x, y, x, y}, BitmapData(bitmap));
}

void PaintRecorder::StretchBitmap(const TRect& rect, const Bitmap& bitmap)
{
    Add(OpKind::StretchBitmap, rect, BitmapData(bitmap));
}

void PaintRecorder::TileBitmap(const TRect& rect, const Bitmap& bitmap)
{
    Add(OpKind::TileBitmap, rect, BitmapData(bitmap));
}

void PaintRecorder::PushClip(const TRect& rect) { Add(OpKind::PushClip, rect); }

void PaintRecorder::PopClip() { Add(OpKind::PopClip, {}); }

// The operations from `to` on keep the anchors they were drawn in: a span
// begins where that anchor is not the one the operations before them were
// drawn in, as recording them would have begun it.
PaintRecord PaintRecorder::Splice(std::size_t to, int dy)
{
    PaintRecord& r = record_;
    AnchorMark markAtTo = prefixMark_;
    std::size_t span = 0;
    for (; span < keptSpans_.size() && keptSpans_[span].FirstOp <= to; ++span)
        markAtTo = keptSpans_[span].Mark;
    // Old operation to lands here, and later ones shift alike: with from_ 10, to 14 and 6 new
    // operations, toAt is 16 and old operation 20 becomes 22.
    const std::size_t toAt = r.ops_.size();
    const int lastIndex = r.anchorSpans_.empty() ? 0 : r.anchorSpans_.back().Mark.Index;
    // With nothing left after to, a span here would cover no operation, so none is added.
    if (markAtTo.Index != lastIndex && to < KeptEnd())
        r.anchorSpans_.push_back({static_cast<std::uint32_t>(toAt), markAtTo});
    // The spans left all begin after to, so the subtraction cannot wrap.
    for (; span < keptSpans_.size(); ++span)
        r.anchorSpans_.push_back(
            {static_cast<std::uint32_t>(keptSpans_[span].FirstOp - to + toAt), keptSpans_[span].Mark});
    r.ops_.reserve(toAt + (KeptEnd() - to));
    for (std::size_t i = to - from_; i < keptOps_.size(); ++i) {
        PaintRecord::Op op = keptOps_[i];
        // PopClip carries no rectangle, so there is nothing to move.
        if (dy != 0 && r.KindOf(op) != OpKind::PopClip)
            op.Rect = Offset(op.Rect, 0, dy);
        r.ops_.push_back(op);
    }
    // The operations always drawn: those before, the new ones, those after moved.
    std::vector<std::uint32_t>& always = r.alwaysDrawn_;
    // The list still holds old numbers: those from from_ up to to belong to replaced operations
    // and are dropped. Both searches need it sorted, and the three parts are joined in ascending
    // order to keep it so.
    const auto firstGone = std::lower_bound(always.begin(), always.end(), from_);
    const auto firstKept = std::lower_bound(firstGone, always.end(), to);
    std::vector<std::uint32_t> spliced(always.begin(), firstGone);
    for (std::size_t i = from_; i < toAt; ++i)
        if (r.AlwaysDrawn(r.ops_[i]))
            spliced.push_back(static_cast<std::uint32_t>(i));
    for (auto i = firstKept; i != always.end(); ++i)
        spliced.push_back(static_cast<std::uint32_t>(*i - to + toAt));
    always = std::move(spliced);
    // The callback reads ops_ under the new numbering, so this comes after the operations have
    // been put in place.
    r.index_.Splice(from_, to, toAt - from_, dy, [&r](std::size_t i) { return r.IndexBand(r.ops_[i]); });
    return std::move(record_);
}

PaintRecord PaintRecorder::Take()
{
    PaintRecord& r = record_;
    // One pass in order leaves alwaysDrawn_ ascending, as Replay's merge and Splice's searches
    // need, and gives every operation the index entry of its own number.
    for (std::size_t i = 0; i < r.ops_.size(); ++i) {
        if (r.AlwaysDrawn(r.ops_[i]))
            r.alwaysDrawn_.push_back(static_cast<std::uint32_t>(i));
        const auto [top, bottom] = r.IndexBand(r.ops_[i]);
        r.index_.Add(top, bottom);
    }
    r.index_.Finish();
    r.ops_.shrink_to_fit();
    r.texts_.shrink_to_fit();
    r.anchorSpans_.shrink_to_fit();
    return std::move(record_);
}

} // namespace lumetta
