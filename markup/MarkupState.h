#pragma once

#include "Canvas.h"
#include "DrawMarkup.h"
#include "Font.h"
#include "Types.h"
#include "WorkingMarkup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetta {

enum LineAlignment : std::uint8_t { laLeft = 0, laRight = 1, laCenter = 2 };

// The state of one DrawMarkup call, shared by the driver, the line renderer
// and the tag handlers.
struct MarkupRenderState {
    MarkupRenderState(const MarkupArgs& args, MarkupResult& out, TRect bounds) : Args(args), Out(out), Bounds(bounds) {}

    const MarkupArgs& Args;
    MarkupResult& Out; // also holds AnchorCount, the measuring pass's anchor counter
    const TRect Bounds;

    // Fonts and colours
    Font BaseFont;
    Font MeasureFont;
    Font DrawFont;
    TColor EntryBrushColor = clNone;
    TColor SavedAnchorBrush = clNone;
    TColor SavedAnchorFontColor = clNone;
    TColor SavedFontBrush = clNone;
    bool FontBrushSaved = false; // a FONT or BODY bgcolor since the last FONT closer
    TColor SavedParaBrush = clNone;
    TColor SavedPenColor = clBlack;
    bool ParaFill = false;
    std::optional<Font> UnrotatedFont; // the one slot R saves the font in

    // Line geometry
    TRect LineRect;
    TRect DrawRect;
    LineAlignment LineAlign = laLeft;
    int Pen = 0;
    int LineHeight = 0;
    int SubOffset = 0;
    int SupOffset = 0;
    int BaselineOffset = 0;

    // Style and anchor flags
    bool SubOn = false;
    bool SupOn = false;
    bool ShadowOn = false;
    bool HiddenOn = false;
    bool InAnchor = false;
    std::string CurrentHref;
    int ListLevel = 0;
    int DrawListLevel = 0;
    int DrawAnchorCount = 0;

    // Hit testing and results
    bool LineHit = false;
    bool HitPending = false;
    TRect HitRect;
    TRect FocusRect;
    bool Result = false;

    // The markup the measuring pass consumed for the current line.
    std::string LineText;
    // Which IND tags of the current line the measuring pass applied, in order.
    std::vector<bool> IndentsTaken;

    // The image being placed.
    int ImageWidth = 0;
    int ImageHeight = 0;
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
    case MarkupMode::Measure: break;
    }
    return {std::nullopt, PassRole::LineMeasure, false};
}

// The values of one pass of RenderMarkupLine.
struct LinePass {
    LinePass(Canvas& c, MarkupRenderState& s, PassRole r) : canvas(c), state(s), role(r) {}

    Canvas& canvas;
    MarkupRenderState& state;
    const PassRole role;
    TRect PassRect;
    TRect RunRect;
    bool LineEnded = false;
    bool LineFull = false;
    bool ItemSeen = false;
    int TrailingSpace = 0;
    std::size_t IndentIndex = 0; // the next entry of IndentsTaken the drawing pass reads

    bool Measuring() const { return role != PassRole::Draw; }
    bool Draws() const { return role == PassRole::Draw; }
    bool FirstPass() const { return role == PassRole::LineMeasure; }
    bool TestsHits() const { return role == PassesOf(state.Args.Mode).HitTester; }
};

void RenderMarkupLine(Canvas& canvas, WorkingMarkup& markup, TRect rect, PassRole role, MarkupRenderState& state);

} // namespace lumetta
