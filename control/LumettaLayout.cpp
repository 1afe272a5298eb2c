// What the document lays the markup out from: the control's text, colours,
// frame and settings, as painting uses them.
#include "control/Lumetta.h"
#include "control/Lumetta_p.h"

namespace lumetta {

namespace {

TextDirection EngineDirection(Qt::LayoutDirection direction)
{
    switch (direction) {
    case Qt::LeftToRight: return TextDirection::LeftToRight;
    case Qt::RightToLeft: return TextDirection::RightToLeft;
    case Qt::LayoutDirectionAuto: break;
    }
    return TextDirection::Auto;
}

} // namespace

void TLumettaPrivate::LayoutStale()
{
    document_.Stale();
    paramNames_.reset();
}

AnchorStyling TLumettaPrivate::Styling() const
{
    return {hover_ && hoverIndex_ > 0 ? hoverIndex_ : 0, PaintedFocusIndex() + 1, hoverColor_, hoverFontColor_};
}

const AnchorHitMap& TLumettaPrivate::HitLayout() const
{
    const MarkupLayout& layout = document_.Layout();
    if (layout.Error)
        throw *layout.Error;
    return layout.Hits;
}

std::string TLumettaPrivate::DisplayText() const { return q_func()->GetDisplayText(); }

SystemColors TLumettaPrivate::Colors() const { return SystemColors(q_func()->palette()); }

// The background and the frame, which a canvas without a painter does not
// draw; then the brush that BLINK text is drawn in, and the room automatic
// sizing gives the markup to grow into.
TRect TLumettaPrivate::PrepareMarkupCanvas(Canvas& canvas) const
{
    PaintBackground(canvas);
    TRect bounds = PaintFrame(canvas);
    canvas.brushColor = color_;
    if (autoSizing_ && SizesWidth())
        bounds.Right += kAutoSizeWidthRoom;
    if (autoSizing_ && SizesHeight())
        bounds.Bottom += kAutoSizeHeightRoom;
    return bounds;
}

// Hits are tested inside the margins only, not inside the frame's rings,
// so a pixel or more wider than the painted markup.
TRect TLumettaPrivate::HitBounds() const { return FrameMargins(ClientRect()); }

MarkupArgs TLumettaPrivate::LayoutArgs() const
{
    Q_Q(const TLumetta);
    MarkupArgs args;
    args.Images = images_;
    args.Pictures = pictures_;
    args.ShadowOffset = shadowOffset_;
    args.Hover = hover_;
    args.Direction = EngineDirection(textDirection_);
    args.NeutralDirection = EngineDirection(q->layoutDirection());
    args.ParamColor = paramColor_;
    args.HoverColor = hoverColor_;
    args.HoverFontColor = hoverFontColor_;
    args.ShadowColor = shadowColor_;
    return args;
}

void TLumettaPrivate::ReportImageError(const ImageError& error) { q_func()->ReportImageError(error); }

} // namespace lumetta
