#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/Font.h"
#include "lumetta/Images.h"
#include "lumetta/Types.h"
#include "markup/TextAnalysis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta {

class HitRecorder;
class LineObserver;

// What a DrawMarkup call does with the lines it lays out.
enum class MarkupMode {
    Draw,    // draws the lines that fit in the bounds
    HitTest, // draws nothing; true when (HitX, HitY) lies on anchor text
    Measure, // draws nothing, and lays out all the markup whatever the bounds' height
    // Draws and tests hits (reporting them to the Recorder, if any) at once,
    // each line as the two modes would, up to where they stop; then measures
    // the rest, so that the anchors, text and size are those of all the markup.
    Layout,
};

// The arguments of one DrawMarkup call after the canvas, the markup and the
// bounds. The defaults are those of a plain label.
struct MarkupArgs {
    const ImageList* Images = nullptr;
    int HitX = 0;
    int HitY = 0;
    int FocusIndex = -1; // 0-based anchor to frame with a focus rectangle
    int HoverIndex = -1; // 1-based anchor that gets hover styling when Hover
    int ShadowOffset = 2;
    MarkupMode Mode = MarkupMode::Draw;
    bool ScaleImages = false;
    bool NoColors = false;
    bool BlinkOn = false;
    bool Hover = false; // false: every anchor gets hover styling
    double Scale = 1.0;
    TColor ParamColor = clGreen;
    TColor HoverColor = clNone;
    TColor HoverFontColor = clNone;
    TColor ShadowColor = clGray;
    const ImageSource* Pictures = nullptr;         // files and resources; none: they read as missing
    HitRecorder* Recorder = nullptr;               // told what the hit test depends on besides the point
    LineObserver* Lines = nullptr;                 // Layout mode: told where each line starts
    TextDirection Direction = TextDirection::Auto; // of every paragraph; Auto: its first strong character's
    TextDirection NeutralDirection = TextDirection::LeftToRight; // of a paragraph with no strong character
    AnalysisStore* Analyses = nullptr;                           // kept by the caller: the same markup is analysed once
    // Drawing mode: no anchor is hovered or focused; every anchor is framed,
    // and what hovering changes is drawn as tokens, each run marked with its
    // anchor (Canvas::anchor), so that a replay can show any anchor hovered
    // or focused without laying the markup out again.
    bool StylesAtReplay = false;
    // Layout mode: notes where each run drawn stands in PlainText (DrawnTexts).
    bool NotesDrawnText = false;
};

// The colours hovering changes, as a drawing that styles at replay draws
// them: the token plus the anchor's number. No colour markup can spell lies
// in their ranges; an owner's colour that does makes such a drawing unfit.
constexpr TColor kAnchorTextToken = 0x40000000;
constexpr TColor kAnchorBrushToken = 0x50000000;
constexpr int kMaxTokenAnchor = 0x0FFFFFFF;
constexpr bool IsAnchorToken(TColor colour) { return colour >= kAnchorTextToken && colour < 0x60000000; }
constexpr int TokenAnchor(TColor colour) { return colour & kMaxTokenAnchor; }

// A text run of MarkupResult::PlainText where the drawing put it: Start and
// Length in bytes of PlainText, Cell the run's cell on its line (the canvas
// sets the text on its bottom), drawn in TextFont at bidirectional Level.
struct DrawnText {
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
    TRect Cell;
    std::uint32_t FontIndex = 0; // into MarkupResult::DrawnFonts: a long markup draws in few fonts
    int Level = 0;
};

// What DrawMarkup reports. HitName and AnchorRect keep what the caller put
// there when no anchor is hit; everything else is set at entry.
struct MarkupResult {
    std::string HitName;
    std::string PlainText;
    std::string FocusName;
    int MaxWidth = 0;
    int TotalHeight = 0;
    int AnchorCount = 0;
    std::vector<std::string> AnchorNames; // every anchor's name, in the order FocusIndex counts them
    int HitIndex = -1;
    TRect AnchorRect;
    TSize Drawn; // Layout mode: MaxWidth and TotalHeight of the lines drawn
    // Layout mode: a line's hit test left another state than its drawing,
    // from which hit-test mode would have gone on: the hot boxes after it
    // are not those of hit-test mode.
    bool HitTestParted = false;
    // Drawing: something was drawn over the whole bounds (a BODY's colour or
    // picture), which no line's place decides.
    bool FillsBounds = false;
    // With StylesAtReplay: the anchors (1-based) whose hover styling or
    // focus frame would reach beyond their own drawing (nested anchors,
    // styles left open across their ends): shown hovered or focused, they
    // are drawn again. 0: the drawing cannot be styled at replay at all, not
    // even to show no anchor hovered; it is made again without. Sorted, each once.
    std::vector<int> EntangledAnchors;
    // Layout mode: where each line laid out starts in PlainText, wrapped
    // lines included, and the runs drawn, in the order they were drawn.
    std::vector<std::uint32_t> LineStarts;
    std::vector<DrawnText> DrawnTexts;
    std::vector<Font> DrawnFonts;
};

// Lays markup out line by line in bounds and, as args.Mode says, draws it,
// hit-tests the point (HitX, HitY) or measures it. True only in hit-test mode,
// when the point lies on anchor text. Throws ImageError when a picture cannot be read.
bool DrawMarkup(Canvas& canvas, std::string_view markup, TRect bounds, const MarkupArgs& args, MarkupResult& result);

} // namespace lumetta
