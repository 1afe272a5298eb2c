#pragma once

#include "markup/RecordingCanvas.h"

namespace lumetta {

// Deterministic metrics for a font of S points: every character S * 2 / 3
// pixels wide (at least 1, plus 1 when bold), every cell S * 3 / 2 + 1 high.
class FixedCanvas : public RecordingCanvas {
public:
    TSize TextExtent(std::string_view text) override;
    TSize MeasureRun(std::string_view text) override;

    int CharWidth() const;
    int CellHeight() const;
};

} // namespace lumetta
