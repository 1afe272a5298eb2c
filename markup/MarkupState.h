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
    // Hits come from the pass that places the line where it is seen: in
    // hit-test mode that is the second pass, otherwise the measuring pass.
    bool TestsHits() const
    {
        const bool hitTestMode = state.Args.HitTestOnly && !state.Args.MeasureOnly;
        return role == PassRole::HitTest || (role == PassRole::LineMeasure && !hitTestMode);
    }
};

void RenderMarkupLine(Canvas& canvas, WorkingMarkup& markup, TRect rect, PassRole role, MarkupRenderState& state);

} // namespace lumetta
