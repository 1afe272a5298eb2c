#pragma once

#include "lumetta/Canvas.h"
#include "markup/DrawOp.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumetta {

// What a line draws, held while the line is measured, so that a line laid
// out in one pass is drawn where a drawing pass after its measuring would
// draw it. Runs, characters and focus frames are drawn as if the line lay
// at the rectangle it is measured in; once its height and alignment are
// known they are moved where the line is drawn. Anything else it is asked to
// draw it refuses: the line is then drawn by a pass of its own.
class LineDrawing : public Canvas {
public:
    explicit LineDrawing(Canvas& target) : target_(target) {}

    // Starts a line in the target's state, holding nothing.
    void StartLine();

    TSize TextExtent(std::string_view text) override;
    TSize MeasureRun(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void DrawRun(std::string_view text, const TRect& rect) override;
    void DrawChar(std::string_view ch, const TRect& rect) override;
    void FocusRect(const TRect& rect) override;
    void Rectangle(const TRect&) override { Refuse(); }
    void Line(int, int, int, int) override { Refuse(); }
    void DrawBitmap(int, int, const Bitmap&) override { Refuse(); }
    void StretchBitmap(const TRect&, const Bitmap&) override { Refuse(); }
    void TileBitmap(const TRect&, const Bitmap&) override { Refuse(); }
    void PushClip(const TRect&) override { Refuse(); }
    void PopClip() override { Refuse(); }

    void Refuse() { refused_ = true; }
    bool Refused() const { return refused_; }
    // The drawing held, and a way back to a count it had.
    std::size_t Held() const { return held_.size(); }
    void DropFrom(std::size_t count);

    // Draws what it holds on the target, moved from the line measured at
    // `measured` to the line drawn at `drawn`, whose tops are the same;
    // leaves the target in this canvas's state.
    void DrawOn(const TRect& measured, const TRect& drawn);

private:
    struct HeldOp {
        OpKind Kind;
        std::size_t TextStart; // into texts_
        std::size_t TextSize;
        TRect Rect;
        std::size_t FontIndex; // into fonts_
        TColor Brush;
        TColor Pen;
        int PenWidth;
        int Level;
        AnchorMark Anchor;
    };

    Canvas& Measurer();
    void Hold(OpKind kind, std::string_view text, const TRect& rect);

    Canvas& target_;
    std::vector<HeldOp> held_;
    std::vector<Font> fonts_;
    std::string texts_;
    bool refused_ = false;
};

} // namespace lumetta
