#include "markup/MarkupLayout.h"

#include <algorithm>
#include <limits>

namespace lumetta {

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
    // No laid-out coordinate reaches this far, so nothing is hit or pending.
    args.HitX = std::numeric_limits<int>::min();
    args.HitY = std::numeric_limits<int>::min();
    args.Mode = MarkupMode::Layout;
    // A colour of the caller's that falls among the tokens would be taken for one.
    const TColor callers[] = {args.ParamColor,     args.HoverColor,     args.HoverFontColor, args.ShadowColor,
                              measurer.font.Color, measurer.brushColor, measurer.penColor};
    const bool tokensFree = std::none_of(std::begin(callers), std::end(callers), IsAnchorToken);
    args.StylesAtReplay = tokensFree;
    layout.HitsApart = bounds != hitBounds;
    if (!layout.HitsApart)
        args.Recorder = &hits;
    try {
        DrawMarkup(recorder, markup, bounds, args, layout.Whole);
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
    return layout;
}

} // namespace lumetta
