#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/Font.h"
#include "lumetta/Types.h"
#include "markup/DrawMarkup.h"
#include "markup/LineDrawing.h"
#include "markup/TextAnalysis.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace lumetta {

// The text whose cell height is a line's least height, whatever its runs.
constexpr std::string_view kLineSample = "gh";

// laStart, until a P sets one: left, or right in a right-to-left paragraph.
enum LineAlignment : std::uint8_t { laLeft = 0, laRight = 1, laCenter = 2, laStart = 3 };

// What flows from one line of the text into the next: the spans open, the
// colours they saved and the counters. Both passes of a line start from the
// same flow: the driver copies it before the measuring pass and puts the copy
// back before the second pass. The next line starts from the flow the line's
// last pass left.
struct TextFlow {
    int AnchorCount = 0; // the anchors begun so far
    int ListLevel = 0;
    bool InAnchor = false;
    std::string CurrentHref;
    bool SubOn = false;
    bool SupOn = false;
    bool ShadowOn = false;
    bool HiddenOn = false;
    bool ParaFill = false; // a P bgcolor band is filled under each line
    TColor SavedAnchorBrush = clNone;
    TColor SavedAnchorFontColor = clNone;
    TColor SavedFontBrush = clNone;
    bool FontBrushSaved = false; // a FONT or BODY bgcolor since the last FONT closer
    TColor SavedParaBrush = clNone;
    TColor SavedPenColor = clBlack;
    std::optional<Font> UnrotatedFont; // the one slot R saves the font in
    int UnrotatedAnchor = 0;           // the anchor it was saved in, when styled at replay
    // Styled at replay: the anchor whose closer, hovered, would have taken
    // away an underline that the markup still has, until a U tag decides.
    int UnderlineOwedBy = 0;

    // What of the flow decides where the lines to come break and where their
    // anchors lie: all but the colours.
    auto Shape() const
    {
        return std::make_tuple(AnchorCount, ListLevel, InAnchor, std::cref(CurrentHref), SubOn, SupOn, ShadowOn,
                               HiddenOn, ParaFill, UnrotatedFont.has_value(),
                               UnrotatedFont ? UnrotatedFont->Uncoloured() : Font());
    }

    bool operator==(const TextFlow& o) const;

private:
    auto Tied() const // every field
    {
        return std::tie(AnchorCount, ListLevel, InAnchor, CurrentHref, SubOn, SupOn, ShadowOn, HiddenOn, ParaFill,
                        SavedAnchorBrush, SavedAnchorFontColor, SavedFontBrush, FontBrushSaved, SavedParaBrush,
                        SavedPenColor, UnrotatedFont, UnrotatedAnchor, UnderlineOwedBy);
    }
};

inline bool TextFlow::operator==(const TextFlow& o) const { return Tied() == o.Tied(); }

// What a pass carries from one line to its next: the measuring pass and the
// second pass each keep their own. A FONT closer gives the drawing pass's font
// back its colour but not the measuring pass's, so the two can differ.
struct PassCarry {
    Font CanvasFont; // the canvas font the pass left
};

// Where the current line stands and how far it has grown.
struct LineGeometry {
    TRect LineRect;
    TRect DrawRect; // the line at its aligned place, where the second pass lays it out
    LineAlignment LineAlign = laStart;
    int Pen = 0;
    int LineHeight = 0;
    int SubOffset = 0;
    int SupOffset = 0;
    int BaselineOffset = 0;
};

// A text run or picture of a line, as the measuring pass placed it.
struct LineItem {
    std::uint32_t Length = 0; // a text run's bytes in LineText; 0 for a picture
    int X = 0;                // the pen where it starts
    int Width = 0;
    std::uint8_t Level = 0;       // its resolved bidirectional level
    bool Blank = false;           // spaces only
    int VisualX = 0;              // from the line's left edge, once reordered
    std::uint32_t PlainStart = 0; // a text run's first byte in MarkupResult::PlainText
};

// What the measuring pass records of a line for the second pass.
struct LineRecord {
    std::string LineText;           // the markup it consumed
    std::vector<bool> IndentsTaken; // which IND tags it applied, in order
    std::vector<LineItem> Items;    // in the order they were consumed
    int ParagraphLevel = 0;         // of the paragraph the line's first item belongs to
    int Width = 0;                  // the line's width, as alignment takes it
    bool Visual = false;            // items stand at their VisualX, not where the pen puts them
};

// The hit anchor and the focused anchor's frame, as far as they are found.
struct AnchorHits {
    bool LineHit = false;
    bool HitPending = false;
    TRect HitRect;
    TRect FocusRect;
    bool Result = false;
};

// Far from where coordinates saturate: sums of a few such values are exact.
constexpr bool FarFromTheLimits(int v) { return v > -kCoordLimit / 4 && v < kCoordLimit / 4; }
constexpr bool FarFromTheLimits(const TRect& r)
{
    return FarFromTheLimits(r.Left) && FarFromTheLimits(r.Top) && FarFromTheLimits(r.Right) &&
           FarFromTheLimits(r.Bottom);
}

// The state of one DrawMarkup call, shared by the driver, the line renderer
// and the tag handlers.
struct MarkupRenderState {
    MarkupRenderState(const MarkupArgs& args, MarkupResult& out, TRect bounds) : Args(args), Out(out), Bounds(bounds) {}

    const MarkupArgs& Args;
    MarkupResult& Out;
    const TRect Bounds;
    Font BaseFont;                   // the canvas font on entry
    TColor EntryBrushColor = clNone; // the canvas brush on entry

    TextFlow Flow;
    PassCarry MeasureCarry;
    PassCarry DrawCarry;
    LineGeometry Line;
    LineRecord Record;
    AnchorHits Hits;
    ParagraphAnalysis Analysis;  // of the text ahead of the measuring pass
    bool Analysed = false;       // Analysis holds the paragraph the measuring pass is in
    bool ParagraphEnded = false; // a tag that starts a paragraph was consumed since
    unsigned AnalysedEdits = 0;  // the markup's edits when Analysis was made
    bool PastBottom = false;     // Layout mode: the lines are only measured from here on

    // Styled at replay: the anchor cannot be (0: no anchor can). Text drawn
    // while an underline is owed notes its anchor run after run, so a repeat
    // of the last is left out; the list is sorted once the layout ends.
    void Entangle(int anchor)
    {
        std::vector<int>& entangled = Out.EntangledAnchors;
        if (entangled.empty() || entangled.back() != anchor)
            entangled.push_back(anchor);
    }
};

enum class PassRole {
    LineMeasure, // the line's first pass: decides what fits
    HitTest,     // second pass of hit-test mode: measures at the aligned place
    Draw,        // second pass of drawing mode
};

// The passes of a line in each mode. The first pass measures the line to find
// what fits, and records the markup it consumed for the second pass, which
// places the line where its alignment puts it. Hits come from the one pass
// that sees the line where it is drawn, or from the first where none does.
//
//   mode     first pass (records)   second pass            stops at the bottom
//   Draw     measures, tests hits   draws                  yes
//   HitTest  measures               measures, tests hits   yes
//   Measure  measures, tests hits   none                   no
//   Layout   measures (and draws)   draws; tests hits      no
//
// A layout tests hits in a pass of its own beside the drawing, and draws a
// line in its first pass where the drawing can be moved where the line goes.
struct ModePasses {
    std::optional<PassRole> Second;
    PassRole HitTester;
    bool StopsAtBottom;
};

constexpr ModePasses PassesOf(MarkupMode mode)
{
    switch (mode) {
    case MarkupMode::Draw: return {PassRole::Draw, PassRole::LineMeasure, true};
    case MarkupMode::HitTest: return {PassRole::HitTest, PassRole::HitTest, true};
    case MarkupMode::Layout: return {PassRole::Draw, PassRole::HitTest, false};
    case MarkupMode::Measure: break;
    }
    return {std::nullopt, PassRole::LineMeasure, false};
}

// The values of one pass of RenderMarkupLine.
struct LinePass {
    LinePass(lumetta::Canvas& c, MarkupRenderState& s, PassRole r, LineDrawing* drawing)
        : Canvas(c), State(s), Role(r), Drawing(drawing),
          Carry(r == PassRole::LineMeasure ? s.MeasureCarry : s.DrawCarry),
          StartAnchor(s.Flow.InAnchor ? s.Flow.AnchorCount : 0)
    {
    }

    lumetta::Canvas& Canvas;
    MarkupRenderState& State;
    const PassRole Role;
    LineDrawing* const Drawing; // the canvas, where the measuring pass draws too
    PassCarry& Carry;
    TRect PassRect;
    TRect RunRect;
    // Where a measuring pass that draws draws the next run: RunRect as a
    // drawing pass would have it, while RunRect goes on as measuring has it.
    TRect DrawnRunRect;
    bool LineEnded = false;
    bool LineFull = false;
    bool ItemSeen = false;
    int TrailingSpace = 0;
    std::size_t IndentIndex = 0;    // the next entry of IndentsTaken the drawing pass reads
    std::size_t ItemIndex = 0;      // the next entry of Items the second pass places
    const LineItem* Item = nullptr; // the item being placed by the second pass
    int TagLevel = 0;               // the level of the tag at hand, for a picture
    bool LineHasContent = false;    // a run or picture was accepted on the line
    bool PieceOpen = false;         // the last run ended where no line may break
    bool ContentBeforePiece = false;
    int PieceStartPen = 0;
    int StartAnchor = 0; // the anchor open where the line starts (1-based; 0: none)
    int AnchorLeft = 0;  // the visual extent of the open anchor's items on this line
    int AnchorRight = 0;
    bool AnchorSpanned = false;

    bool Measuring() const { return Role != PassRole::Draw; }
    // A measuring pass that draws the line as it goes draws as the drawing
    // pass would, until its drawing is refused.
    bool Draws() const { return Role == PassRole::Draw || (Drawing && !Drawing->Refused()); }
    bool FirstPass() const { return Role == PassRole::LineMeasure; }
    bool TestsHits() const { return Role == PassesOf(State.Args.Mode).HitTester; }
    bool Visual() const { return !FirstPass() && State.Record.Visual; }
    // The run rectangle that drawing reads.
    const TRect& DrawnRun() const { return Drawing ? DrawnRunRect : RunRect; }
    // Moves where the next run starts, for measuring and drawing alike.
    void MoveRunLeft(int dx)
    {
        RunRect.Left = SatAdd(RunRect.Left, dx);
        DrawnRunRect.Left = SatAdd(DrawnRunRect.Left, dx);
    }
    // Widens the open anchor's extent on this line by an item placed at its
    // reordered place; the anchor's rectangles are then that extent.
    void SpanAnchor(int left, int right)
    {
        if (!Visual())
            return;
        AnchorLeft = AnchorSpanned ? std::min(AnchorLeft, left) : left;
        AnchorRight = AnchorSpanned ? std::max(AnchorRight, right) : right;
        AnchorSpanned = true;
    }
};

} // namespace lumetta
