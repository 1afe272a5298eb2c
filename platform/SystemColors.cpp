#include "lumetta/SystemColors.h"

#include <array>
#include <cstdint>

namespace lumetta {

namespace {

struct PaletteEntry {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The desktop's colour indexes 0 to 24 in order; the 3-D shades keep their
// order from light to dark (BtnHighlight, 3DLight, BtnFace, BtnShadow,
// 3DDkShadow), so bevels look raised or lowered in any theme.
constexpr std::array<PaletteEntry, 25> kSystemColors{{
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Window},          // 1 desktop background
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Mid},           // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Inactive, QPalette::Button},        // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application work space
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlight text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
}};

} // namespace

QColor SystemColors::Resolve(TColor colour) const
{
    if (colour == clNone)
        return QColor(Qt::transparent);
    if (IsSystemColor(colour))
        return PaletteColor(colour & 0xFF);
    const auto bgr = static_cast<std::uint32_t>(colour);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TColor PlainColor(const QColor& colour)
{
    if (!colour.isValid())
        return clNone;
    return static_cast<TColor>((colour.blue() << 16) | (colour.green() << 8) | colour.red());
}

// An index the desktop does not know reads as black, as the desktop's own
// lookup gives it.
QColor SystemColors::PaletteColor(int index) const
{
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return QColor(Qt::black);
    const PaletteEntry& entry = kSystemColors[static_cast<std::size_t>(index)];
    return palette_.color(entry.Group, entry.Role);
}

} // namespace lumetta
