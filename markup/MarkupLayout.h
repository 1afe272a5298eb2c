#pragma once

#include "markup/DrawMarkup.h"
#include "markup/HitMap.h"
#include "markup/PaintRecord.h"

#include <optional>
#include <string_view>

namespace lumetta {

// A markup laid out once, kept to answer whatever a label asks of it until
// the markup, the bounds or the arguments change: its drawing, which shows
// any anchor hovered or focused at replay; its hot boxes; and the anchors,
// text and size of all of it.
struct MarkupLayout {
    PaintRecord Drawing;
    AnchorHitMap Hits;
    MarkupResult Whole; // Drawn: the size of the lines drawn
    // The hits are tested in other bounds than the drawing's: Hits is empty,
    // for the owner to build with AnchorHitMap::Build when first asked.
    bool HitsApart = false;
    // The layout ended at a picture that cannot be read: Drawing holds what
    // was drawn before it, and nothing else is to be trusted.
    std::optional<ImageError> Error;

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

} // namespace lumetta
