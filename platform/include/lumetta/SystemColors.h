#pragma once

#include "lumetta/LumettaExport.h"
#include "lumetta/Types.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <utility>

namespace lumetta {

// Turns a TColor into a QColor. Explicit colours are $00BBGGRR; the desktop's
// system colours come from a palette, usually the widget's own, so a control
// follows the theme it is shown in.
class LUMETTA_EXPORT SystemColors {
public:
    explicit SystemColors(QPalette palette = QGuiApplication::palette()) : palette_(std::move(palette)) {}

    // clNone is fully transparent, so whatever is drawn in it leaves no mark.
    QColor Resolve(TColor colour) const;

private:
    QColor PaletteColor(int index) const;

    QPalette palette_;
};

// The plain colour $00BBGGRR of a QColor, its alpha dropped; an invalid
// QColor is clNone.
LUMETTA_EXPORT TColor PlainColor(const QColor& colour);

} // namespace lumetta
