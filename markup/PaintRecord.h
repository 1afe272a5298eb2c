#pragma once

#include "lumetta/Canvas.h"
#include "markup/DrawOp.h"
#include "markup/SpanIndex.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lumetta {

// How a replay shows the anchors of a drawing made with
// MarkupArgs::StylesAtReplay; a record made without it shows as it was drawn.
struct AnchorStyling {
    int Hovered = 0; // 1-based; 0: none, as always when the drawing was made without Hover
    int Focused = 0; // 1-based; 0: none
    TColor HoverColor = clNone;
    TColor HoverFontColor = clNone;
};

// Drawing operations kept to be drawn again, in part or whole. Each keeps
// what the canvas read when it was made: fonts are kept once in a table,
// texts one after another in one string, bitmaps once however often drawn.
class PaintRecord {
public:
    // Draws every operation that meets area, in order, with the font, brush
    // and pen it was made with. Clips are always pushed and popped, and a
    // rotated run, which reaches outside its rectangle, is always drawn.
    void Replay(Canvas& canvas, const TRect& area, const AnchorStyling& styling = {}) const;
    // A colour token was drawn outside its anchor (a style saved inside one
    // and given back after it): no anchor of this record can be styled at replay.
    bool TokensAstray() const { return tokensAstray_; }

    std::size_t OpCount() const { return ops_.size(); }
    std::size_t Bytes() const;
    // The bytes of text kept, drawn or no longer drawn since a splice.
    std::size_t TextBytes() const { return texts_.size(); }
    // Keeps only the texts that operations draw.
    void DropUndrawnTexts();

private:
    friend class PaintRecorder;
    // The kind goes with the font and colours into the few states an op
    // refers to, which keeps every op at 24 bytes.
    struct Op {
        std::uint32_t State; // index into states_
        TRect Rect;          // a line's end points; a bitmap's place
        std::uint32_t Data;  // where a text starts in texts_, or the bitmap's index
    };
    struct State {
        OpKind Kind;
        std::uint32_t FontIndex;
        TColor Brush;
        TColor Pen;
        int PenWidth;
        int BidiLevel;
    };

    // The operations from FirstOp on belong to Mark's anchor, up to the next span.
    struct AnchorSpan {
        std::uint32_t FirstOp;
        AnchorMark Mark;
    };
    class MarkCursor;
    // The font last put on the canvas: its index, and the anchor it was styled for.
    struct DrawnFont {
        std::uint32_t Index = static_cast<std::uint32_t>(-1);
        int Anchor = -1;
    };

    OpKind KindOf(const Op& op) const { return states_[op.State].Kind; }

    bool AlwaysDrawn(const Op& op) const;
    TRect Bounds(const Op& op) const;
    std::pair<std::int64_t, std::int64_t> IndexBand(const Op& op) const;
    void Draw(Canvas& canvas, const Op& op, const AnchorMark& mark, const AnchorStyling& styling,
              DrawnFont& drawn) const;
    std::string_view TextOf(const Op& op) const;

    std::vector<Op> ops_;
    std::vector<State> states_;
    std::vector<Font> fonts_;
    std::vector<FontHandle> fontHandles_; // the measurer's, beside fonts_
    std::string texts_;                   // each text after its length, seven bits a byte
    std::vector<Bitmap> bitmaps_;
    std::vector<std::uint32_t> alwaysDrawn_; // indices into ops_
    SpanIndex index_;
    std::vector<AnchorSpan> anchorSpans_;
    bool tokensAstray_ = false;
};

// A canvas that records what is drawn on it into a PaintRecord, and
// measures through another canvas (given the same font).
class PaintRecorder : public Canvas {
public:
    explicit PaintRecorder(Canvas& measurer);
    // Goes on with record after its first `from` operations, in its fonts,
    // states, texts and bitmaps; Splice then puts the rest back.
    PaintRecorder(Canvas& measurer, PaintRecord record, std::size_t from);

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

    std::size_t OpCount() const { return record_.ops_.size(); }
    // The record of everything drawn so far; the recorder is spent.
    PaintRecord Take();
    // The record gone on with, its operations from `to` on after those
    // recorded, moved dy lower; the recorder is spent.
    PaintRecord Splice(std::size_t to, int dy);
    // Where the operations gone on from end.
    std::size_t KeptEnd() const { return from_ + keptOps_.size(); }

private:
    struct FontHash {
        std::size_t operator()(const Font& f) const;
    };

    using StateKey = std::tuple<OpKind, std::uint32_t, TColor, TColor, int, int>;
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    static bool SameFont(const Font& a, const Font& b);
    void Add(OpKind kind, const TRect& rect, std::uint32_t data = 0);
    std::uint32_t TextData(std::string_view text);
    std::uint32_t BitmapData(const Bitmap& bitmap);
    std::uint32_t CurrentState(OpKind kind);
    Canvas& Measurer();

    Canvas& measurer_;
    PaintRecord record_;
    std::unordered_map<Font, std::uint32_t, FontHash> fontIds_;
    std::map<StateKey, std::uint32_t> stateIds_;
    std::uint32_t lastFont_ = kNone;
    std::uint32_t lastState_ = kNone; // kNone: lastKey_ is not to be trusted
    StateKey lastKey_;
    std::unordered_map<const Bitmap*, std::uint32_t> bitmapIds_;
    // Gone on with: the operations after the first ones kept, and their spans.
    std::size_t from_ = 0;
    std::vector<PaintRecord::Op> keptOps_;
    std::vector<PaintRecord::AnchorSpan> keptSpans_;
    AnchorMark prefixMark_; // of the last operation before them
};

} // namespace lumetta
