// What the document lays the markup out from: the control's text, colours,
// frame and settings, as painting uses them.
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"

#include <algorithm>
#include <cmath>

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

// WCAG's contrast ratio: 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadableContrast = 4.5;

} // namespace

// A parameter colour left at its default reads on any background: where the
// default green does not stand out enough (a dark palette), the palette's
// link colour does, brightened or darkened until it stands out.
TColor TLumettaPrivate::DrawnParamColor() const
{
    Q_Q(const TLumetta);
    if (paramColorSet_)
        return paramColor_;
    const SystemColors colours = Colors();
    const QColor background = transparent_ ? q->palette().color(QPalette::Window) : colours.Resolve(color_);
    if (Contrast(colours.Resolve(paramColor_), background) >= kReadableContrast)
        return paramColor_;
    QColor link = q->palette().color(QPalette::Link);
    const bool dark = background.lightnessF() < 0.5;
    for (int step = 0; step < 12 && Contrast(link, background) < kReadableContrast; ++step)
        link = dark ? link.lighter(115) : link.darker(115);
    if (Contrast(link, background) < kReadableContrast)
        link = dark ? QColor(Qt::white) : QColor(Qt::black);
    return PlainColor(link);
}

void TLumettaPrivate::LayoutStale()
{
    document_.Stale();
    paramNames_.reset();
}

AnchorStyling TLumettaPrivate::Styling() const
{
    return {hover_ && hoverIndex_ > 0 ? hoverIndex_ : 0, PaintedFocusIndex() + 1, hoverColor_, hoverFontColor_};
}

const AnchorHitMap& TLumettaPrivate::HitLayout() const { return document_.Hits(); }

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
    args.ParamColor = DrawnParamColor();
    args.HoverColor = hoverColor_;
    args.HoverFontColor = hoverFontColor_;
    args.ShadowColor = shadowColor_;
    return args;
}

void TLumettaPrivate::ReportImageError(const ImageError& error) { q_func()->ReportImageError(error); }

} // namespace lumetta
