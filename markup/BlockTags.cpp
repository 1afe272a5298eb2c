#include "lumetta/Images.h"
#include "markup/Colors.h"
#include "markup/Tags.h"
#include "markup/TextUtils.h"

#include <cassert>

namespace lumetta {

namespace {

constexpr int kListStep = 12;

// Draws a rectangle outlined in the brush colour and leaves the pen in that
// colour, as a P bgcolor keeps it; BODY gives back the pen kept in
// SavedPenColor.
void FillWithBrush(LinePass& pass, const TRect& rect)
{
    Canvas& canvas = pass.Canvas;
    pass.State.Flow.SavedPenColor = canvas.penColor;
    canvas.penColor = canvas.brushColor;
    canvas.Rectangle(rect);
}

// One fill, since the bounds may be far taller than what is painted.
void TileBackground(Canvas& canvas, const TRect& bounds, const Bitmap& picture)
{
    if (!picture.Empty())
        canvas.TileBitmap(bounds, picture);
}

void PaintBodyPicture(std::string_view tag, LinePass& pass)
{
    const ImageSource* pictures = pass.State.Args.Pictures;
    const std::string_view value = AttributeValue(tag, "background", 10);
    if (FindNoCase("file://", value) == 0 || !pictures)
        return;
    const std::string path(Piece(value, 8, static_cast<int>(value.size())));
    if (pictures->FileExists(path))
        TileBackground(pass.Canvas, pass.State.Bounds, *pictures->FilePicture(path, {}));
}

} // namespace

void LineBreak(std::string_view, LinePass& pass)
{
    pass.LineEnded = true;
    if (pass.FirstPass())
        pass.State.Out.PlainText += '\r';
}

void OpenParagraph(std::string_view markup, LinePass& pass)
{
    if (FindExact(">", markup) == 0)
        return;
    MarkupRenderState& st = pass.State;
    const std::string_view tag = TagText(markup, 3);
    if (FindNoCase("align", tag) > 0) {
        const std::string_view align = AttributeValue(tag, "align", 5);
        // The last word found wins.
        if (FindNoCase("right", align) > 0)
            st.Line.LineAlign = laRight;
        if (FindNoCase("left", align) > 0)
            st.Line.LineAlign = laLeft;
        if (FindNoCase("center", align) > 0)
            st.Line.LineAlign = laCenter;
    }
    if (FindNoCase("bgcolor", tag) > 0) {
        const ColorValue colour = ColorFromValue(AttributeValue(tag, "bgcolor", 5));
        if (pass.Draws()) {
            st.Flow.ParaFill = true;
            st.Flow.SavedParaBrush = pass.Canvas.brushColor;
            pass.Canvas.brushColor = colour.Found ? colour.Colour : clNone;
            FillWithBrush(pass, {st.Bounds.Left, pass.PassRect.Top, st.Bounds.Right, pass.PassRect.Bottom});
        }
    }
}

void FillParagraphBand(LinePass& pass)
{
    const TRect& bounds = pass.State.Bounds;
    FillWithBrush(pass, {bounds.Left, pass.PassRect.Top, bounds.Right, pass.PassRect.Top + pass.State.Line.LineHeight});
}

// The alignment stays in force after the paragraph.
void CloseParagraph(std::string_view, LinePass& pass)
{
    pass.LineEnded = true;
    if (pass.Draws()) {
        pass.Canvas.brushColor = pass.State.Flow.SavedParaBrush;
        pass.State.Flow.ParaFill = false;
    }
}

void HorizontalRule(std::string_view, LinePass& pass)
{
    pass.LineEnded = true;
    if (!pass.Draws())
        return;
    Canvas& canvas = pass.Canvas;
    pass.State.Flow.SavedPenColor = canvas.penColor;
    canvas.penColor = clBlack;
    const int y = pass.RunRect.Bottom + 1;
    canvas.Line(pass.PassRect.Left, y, pass.PassRect.Right, y);
    canvas.penColor = pass.State.Flow.SavedPenColor;
}

void OpenList(std::string_view, LinePass& pass) { ++pass.State.Flow.ListLevel; }
// Dispatched only while a list is open.
void CloseList(std::string_view, LinePass& pass)
{
    assert(pass.State.Flow.ListLevel > 0);
    --pass.State.Flow.ListLevel;
}

void ListItem(std::string_view, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    st.Line.Pen = SatAdd(st.Line.Pen, Saturated(std::int64_t{pass.State.Flow.ListLevel} * kListStep));
    if (pass.ItemSeen)
        pass.LineFull = true; // a second item starts the next line
    else
        pass.ItemSeen = true;
    pass.MoveRunLeft(Saturated((std::int64_t{pass.State.Flow.ListLevel} - 1) * kListStep));
    if (pass.Draws()) {
        Canvas& canvas = pass.Canvas;
        const std::string face = canvas.font.Face;
        canvas.font.Face = "Symbol";
        TRect slot = pass.DrawnRun();
        // A right-to-left paragraph indents from the right, its bullets there
        // too: from the line's width, which a measuring pass does not know yet.
        if (st.Record.ParagraphLevel % 2 == 1) {
            if (pass.FirstPass())
                pass.Drawing->Refuse();
            slot.Left = SatSub(SatAdd(pass.PassRect.Left, st.Record.Width),
                               SatAdd(SatSub(slot.Left, pass.PassRect.Left), kListStep));
        }
        canvas.DrawChar(pass.State.Flow.ListLevel % 2 == 1 ? "\xB7" : "o", slot);
        canvas.font.Face = face;
        if (st.Flow.UnderlineOwedBy != 0) // the bullet is drawn in the font's underline too
            st.Entangle(st.Flow.UnderlineOwedBy);
    }
    pass.MoveRunLeft(kListStep);
}

// The drawing pass does not advance the pen for text, so it indents only
// where the line's measuring pass did; both then place the runs alike.
void Indent(std::string_view markup, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    const ReadIntegerResult x = ReadInteger(AttributeValue(TagText(markup, 3), "x", 2));
    bool indents = x.ErrorPos == 0 && st.Line.Pen < x.Value;
    if (pass.FirstPass())
        st.Record.IndentsTaken.push_back(indents);
    else if (pass.Draws())
        indents = pass.IndentIndex < st.Record.IndentsTaken.size() && st.Record.IndentsTaken[pass.IndentIndex++];
    if (indents) {
        st.Line.Pen = Saturated(x.Value);
        pass.RunRect.Left = SatAdd(st.Bounds.Left, st.Line.Pen);
    }
}

// The picture is drawn before the colour: a BODY with both shows the colour.
void Body(std::string_view markup, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    const std::string_view tag = TagText(markup, 6);
    if (pass.Draws() && (FindNoCase("background", tag) > 0 || FindNoCase("bgcolor", tag) > 0))
        st.Out.FillsBounds = true;
    if (FindNoCase("background", tag) > 0 && pass.Draws())
        PaintBodyPicture(tag, pass);
    if (FindNoCase("bgcolor", tag) > 0 && pass.Draws()) {
        const ColorValue colour = ColorFromValue(AttributeValue(tag, "bgcolor", 7));
        if (colour.Found)
            canvas.brushColor = colour.Colour;
        st.Flow.SavedFontBrush = canvas.brushColor;
        st.Flow.FontBrushSaved = true;
        FillWithBrush(pass, st.Bounds);
        canvas.penColor = st.Flow.SavedPenColor;
    }
}

} // namespace lumetta
