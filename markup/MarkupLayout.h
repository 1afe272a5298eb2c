#pragma once

#include "markup/DrawMarkup.h"
#include "markup/HitMap.h"
#include "markup/LineStart.h"
#include "markup/PaintRecord.h"

#include <climits>
#include <optional>
#include <string_view>
#include <vector>

namespace lumetta {

// A line start that a layout keeps, about a kilobyte of markup after the one
// before, with how far its drawing and hot boxes had grown there, and what
// the lines from it up to the next one kept need to be known by.
struct LayoutMark {
    LineStart Start;
    std::size_t Ops = 0;
    HitMapPosition Hits;
    std::size_t FirstLineEnd = 0; // where the line that starts here ends
    int Widest = 0;               // the widest of the lines
    int Reach = INT_MIN;          // the lowest any of them reaches, where the next starts plus its own height
};

// A markup laid out once, kept to answer whatever a label asks of it until
// the markup, the bounds or the arguments change: its drawing, which shows
// any anchor hovered or focused at replay; its hot boxes; and the anchors,
// text and size of all of it.
struct MarkupLayout {
    PaintRecord Drawing;
    AnchorHitMap Hits;
    MarkupResult Whole; // Drawn: the size of the lines drawn
    // The hits are tested in other bounds than the drawing's: Hits is empty
    // until HitsBuilt, for the owner to build with AnchorHitMap::Build when
    // first asked.
    bool HitsApart = false;
    bool HitsBuilt = false;
    // The layout ended at a picture that cannot be read: Drawing holds what
    // was drawn before it, and nothing else is to be trusted.
    std::optional<ImageError> Error;
    // Where lines start, for a layout of the markup edited to go on from.
    std::vector<LayoutMark> Marks;
    std::size_t TextBytesLaidOut = 0; // of the drawing, when laid out from the top
    unsigned EditsLaidOut = 0;        // since then
    // Laid out again after an edit, with the anchors' names of the layout before.
    bool SameNames = false;

    // The drawing cannot show any anchor hovered or focused as a drawing
    // made with it would; Hovered or Focused (1-based, 0 for none) are to be
    // drawn again, or nothing can be restyled at all.
    bool Restyles(int hovered, int focused) const;
};

// Lays markup out with args' colours and the measurer's font and state:
// drawn (with the styles left to the replay), hit-tested beside the drawing
// where the hit test's bounds are the same, and measured to its end, in one
// DrawMarkup call. args' mode, recorder and hit point are its own.
MarkupLayout LayOutMarkup(Canvas& measurer, std::string_view markup, const TRect& bounds, const TRect& hitBounds,
                          MarkupArgs args);

// Bytes [At, At + Removed) of a markup replaced by Inserted bytes.
struct MarkupEdit {
    std::size_t At = 0;
    std::size_t Removed = 0;
    std::size_t Inserted = 0;
};

// The edit that makes after of before: what lies between their common start
// and their common end.
MarkupEdit EditBetween(std::string_view before, std::string_view after);

// Lays markup out again after an edit of the markup that layout was made of,
// in the same bounds with the same arguments and measurer, as LayOutMarkup
// would: from a line start kept before the edit, taking the lines after it
// from layout once it comes to a kept line start in the same state. None
// where that cannot be done (the layout is then spent): lay it out anew.
std::optional<MarkupLayout> RelayOutMarkup(MarkupLayout&& layout, Canvas& measurer, std::string_view markup,
                                           const MarkupEdit& edit, const TRect& bounds, MarkupArgs args);

// The layout made in bounds as tall as oldBottom reaches, made again in
// bounds that differ only there: from the first kept line start whose
// lines reach below either bottom. None where that cannot be done (the
// layout is then spent).
std::optional<MarkupLayout> RefitMarkup(MarkupLayout&& old, Canvas& measurer, std::string_view markup, int oldBottom,
                                        const TRect& bounds, MarkupArgs args);

} // namespace lumetta
