/*
 * Lets markup be drawn into a list of operations that can be read afterwards, by overriding the
 * drawing half of Canvas and keeping the results in one public vector.
 */
#pragma once

#include "lumetta/Canvas.h"
#include "markup/DrawOp.h"

#include <vector>

namespace lumetta {

// Records every drawing operation instead of drawing; measuring is left to
// the subclass.
class RecordingCanvas : public Canvas {
public:
    void DrawRun(std::string_view text, const TRect& rect) override;
    void DrawChar(std::string_view ch, const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FocusRect(const TRect& rect) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
    void StretchBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void TileBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void PushClip(const TRect& rect) override;
    void PopClip() override;

    // Grows with each call and is not emptied by this class: whoever reuses the canvas clears it
    // first, or finds the new operations after the old.
    std::vector<DrawOp> Ops;

private:
    DrawOp TextOp(OpKind kind, std::string_view text, const TRect& rect) const;
    DrawOp ShapeOp(OpKind kind, const TRect& rect) const;
};

} // namespace lumetta
