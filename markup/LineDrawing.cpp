/*
 * Queues a line's drawing while its measuring goes straight to the target canvas. Each held
 * operation carries the colours, font and other state it was made under, so DrawOn can replay it
 * later at a shifted place. StartLine empties the queue, which DrawOn leaves filled, and DropFrom
 * cuts it back to an earlier count.
 */
#include "markup/LineDrawing.h"

namespace lumetta {

namespace {

// What the engine sets on a canvas before it draws.
void CopyCanvasState(const Canvas& from, Canvas& to)
{
    to.font = from.font;
    to.brushColor = from.brushColor;
    to.penColor = from.penColor;
    to.penWidth = from.penWidth;
    to.bidiLevel = from.bidiLevel;
    to.anchor = from.anchor;
}

} // namespace

void LineDrawing::StartLine()
{
    CopyCanvasState(target_, *this);
    held_.clear();
    fonts_.clear();
    texts_.clear();
    refused_ = false;
}

Canvas& LineDrawing::Measurer()
{
    // Measuring changes the target's font, so DrawOn cannot count on the one StartLine found
    // there.
    if (target_.font != font)
        target_.font = font;
    return target_;
}

TSize LineDrawing::TextExtent(std::string_view text) { return Measurer().TextExtent(text); }

TSize LineDrawing::MeasureRun(std::string_view text) { return Measurer().MeasureRun(text); }

int LineDrawing::TextHeight(std::string_view text) { return Measurer().TextHeight(text); }

void LineDrawing::DrawRun(std::string_view text, const TRect& rect) { Hold(OpKind::Text, text, rect); }

void LineDrawing::DrawChar(std::string_view ch, const TRect& rect) { Hold(OpKind::Char, ch, rect); }

void LineDrawing::FocusRect(const TRect& rect) { Hold(OpKind::FocusRect, {}, rect); }

void LineDrawing::Hold(OpKind kind, std::string_view text, const TRect& rect)
{
    // Only a change of font adds an entry: runs in A, A, B, A store A, B, A and get indexes 0, 0,
    // 1, 2.
    if (fonts_.empty() || fonts_.back() != font)
        fonts_.push_back(font);
    // The text is kept as an offset, since appending may move the buffer.
    held_.push_back(
        {kind, texts_.size(), text.size(), rect, fonts_.size() - 1, brushColor, penColor, penWidth, bidiLevel, anchor});
    texts_ += text;
}

void LineDrawing::DropFrom(std::size_t count)
{
    if (count >= held_.size())
        return;
    // Read before held_ shrinks: the first dropped operation's text starts where the kept text
    // ends.
    texts_.resize(held_[count].TextStart);
    held_.resize(count);
}

// Runs and characters fill the line's height from its top down to its
// bottom; a focus frame stands on the bottom, as tall as it is.
void LineDrawing::DrawOn(const TRect& measured, const TRect& drawn)
{
    const int dx = SatSub(drawn.Left, measured.Left);
    // Measured with bottom 20 and drawn with bottom 26, dy is 6: a run from 0 to 20 grows to 0 to
    // 26, while a frame from 18 to 20 moves to 24 to 26.
    const int dy = SatSub(drawn.Bottom, measured.Bottom);
    // No operation has this index, so the first one sets its font.
    std::size_t fontSet = fonts_.size(); // none yet
    for (const HeldOp& op : held_) {
        if (op.FontIndex != fontSet)
            target_.font = fonts_[fontSet = op.FontIndex];
        target_.brushColor = op.Brush;
        target_.penColor = op.Pen;
        target_.penWidth = op.PenWidth;
        target_.bidiLevel = op.Level;
        target_.anchor = op.Anchor;
        TRect rect = op.Rect;
        rect.Left = SatAdd(rect.Left, dx);
        rect.Bottom = SatAdd(rect.Bottom, dy);
        const std::string_view text(texts_.data() + op.TextStart, op.TextSize);
        if (op.Kind == OpKind::FocusRect) {
            rect.Right = SatAdd(rect.Right, dx);
            rect.Top = SatAdd(rect.Top, dy);
            target_.FocusRect(rect);
        } else if (op.Kind == OpKind::Char) {
            target_.DrawChar(text, rect);
        } else {
            target_.DrawRun(text, rect);
        }
    }
    // State may have changed after the last held operation, so the current one is handed over.
    CopyCanvasState(*this, target_);
}

} // namespace lumetta
