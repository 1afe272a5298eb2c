#include "markup/MarkupLayout.h"

#include <algorithm>
#include <limits>

namespace lumetta {

bool MarkupLayout::Restyles(int hovered, int focused) const
{
    if (Drawing.TokensAstray())
        return false;
    const std::vector<int>& entangled = Whole.EntangledAnchors;
    return std::none_of(entangled.begin(), entangled.end(),
                        [&](int anchor) { return anchor == 0 || anchor == hovered || anchor == focused; });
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
    if (!tokensFree)
        layout.Whole.EntangledAnchors.push_back(0);
    measurer.font = entryFont;
    layout.Drawing = recorder.Take();
    return layout;
}

} // namespace lumetta
