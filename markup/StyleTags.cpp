#include "markup/Colors.h"
#include "markup/Tags.h"
#include "markup/TextUtils.h"

namespace lumetta {

Font& ChangeFont(LinePass& pass)
{
    Canvas& canvas = pass.Canvas;
    if (pass.State.Flow.UnrotatedFont) {
        canvas.font.Orientation = pass.State.Flow.UnrotatedFont->Orientation;
        pass.State.Flow.UnrotatedFont.reset();
    }
    return canvas.font;
}

void AddBold(std::string_view, LinePass& pass) { ChangeFont(pass).Add(fsBold); }
void RemoveBold(std::string_view, LinePass& pass) { ChangeFont(pass).Remove(fsBold); }
void AddItalic(std::string_view, LinePass& pass) { ChangeFont(pass).Add(fsItalic); }
void RemoveItalic(std::string_view, LinePass& pass) { ChangeFont(pass).Remove(fsItalic); }
// Either U tag sets the underline alike, hovered or not.
void AddUnderline(std::string_view, LinePass& pass)
{
    pass.State.Flow.UnderlineOwedBy = 0;
    ChangeFont(pass).Add(fsUnderline);
}

// Hovered, the anchor's own underline would go too.
void RemoveUnderline(std::string_view, LinePass& pass)
{
    const MarkupArgs& args = pass.State.Args;
    if (args.StylesAtReplay && args.Hover && pass.Canvas.anchor.Index != 0 && pass.Draws())
        pass.State.Entangle(pass.Canvas.anchor.Index);
    pass.State.Flow.UnderlineOwedBy = 0;
    ChangeFont(pass).Remove(fsUnderline);
}

void AddStrikeOut(std::string_view, LinePass& pass) { ChangeFont(pass).Add(fsStrikeOut); }
void RemoveStrikeOut(std::string_view, LinePass& pass) { ChangeFont(pass).Remove(fsStrikeOut); }

// SUB and SUP keep the font size: the run is only drawn lower or higher.
void OpenSubscript(std::string_view, LinePass& pass) { pass.State.Flow.SubOn = true; }
void OpenSuperscript(std::string_view, LinePass& pass) { pass.State.Flow.SupOn = true; }

// Either closer ends both.
void CloseSubSuperscript(std::string_view, LinePass& pass)
{
    pass.State.Flow.SubOn = false;
    pass.State.Flow.SupOn = false;
}

void OpenShadow(std::string_view, LinePass& pass) { pass.State.Flow.ShadowOn = true; }
void CloseShadow(std::string_view, LinePass& pass) { pass.State.Flow.ShadowOn = false; }
void OpenHidden(std::string_view, LinePass& pass) { pass.State.Flow.HiddenOn = true; }
void CloseHidden(std::string_view, LinePass& pass) { pass.State.Flow.HiddenOn = false; }

// Blinking text is drawn in the background colour the canvas had on entry
// while the blink is in its off phase.
void OpenBlink(std::string_view, LinePass& pass)
{
    if (!pass.State.Args.BlinkOn)
        ChangeFont(pass).Color = pass.State.EntryBrushColor;
}

void CloseBlink(std::string_view, LinePass& pass) { ChangeFont(pass).Color = pass.State.BaseFont.Color; }

void SelectRotatedFont(Canvas& canvas, int angle, MarkupRenderState& state)
{
    // One slot deep: a second R first goes back to the unrotated font.
    RestoreRotatedFont(canvas, state);
    state.Flow.UnrotatedFont = canvas.font;
    state.Flow.UnrotatedAnchor = canvas.anchor.Index;
    canvas.font.Orientation = angle % 360 * 10;
}

void RestoreRotatedFont(Canvas& canvas, MarkupRenderState& state)
{
    if (!state.Flow.UnrotatedFont)
        return;
    // Hovered, a font saved in one anchor and given back outside it would
    // carry the hover underline along, which a replay cannot tell from the
    // markup's own: no anchor is styled at replay then.
    if (state.Args.StylesAtReplay && state.Args.Hover && state.Flow.UnrotatedAnchor != canvas.anchor.Index)
        state.Entangle(0);
    canvas.font = *state.Flow.UnrotatedFont;
    state.Flow.UnrotatedFont.reset();
}

void OpenRotation(std::string_view markup, LinePass& pass)
{
    const int angle = ParseIntOrZero(AttributeValue(TagText(markup, 3), "a", 2));
    SelectRotatedFont(pass.Canvas, angle, pass.State);
}

void CloseRotation(std::string_view, LinePass& pass) { RestoreRotatedFont(pass.Canvas, pass.State); }

void OpenFont(std::string_view markup, LinePass& pass)
{
    if (FindExact(">", markup) == 0)
        return;
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    const std::string_view tag = TagText(markup, 5);
    Font& font = ChangeFont(pass);
    if (FindNoCase("face", tag) > 0)
        font.Face = std::string(AttributeValue(tag, "face", 4));
    // The leading space keeps "bgcolor" from counting as "color".
    if (FindNoCase(" color", tag) > 0 && !st.Args.NoColors) {
        const ColorValue colour = ColorFromValue(AttributeValue(tag, " color", 5));
        if (colour.Found)
            font.Color = colour.Colour;
    }
    if (FindNoCase("bgcolor", tag) > 0 && pass.Draws() && !st.Args.NoColors) {
        st.Flow.SavedFontBrush = canvas.brushColor;
        st.Flow.FontBrushSaved = true;
        const ColorValue colour = ColorFromValue(AttributeValue(tag, "bgcolor", 4));
        if (colour.Found)
            canvas.brushColor = colour.Colour;
    }
    if (FindNoCase("size", tag) > 0)
        font.SetSize(ParseIntOrZero(AttributeValue(tag, "size", 4)));
}

// FONT tags do not nest: every closer goes back to the base font. The brush
// goes back only where a bgcolor changed it, so a FONT without one leaves a
// paragraph's background as it is.
void CloseFont(std::string_view, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    Font& font = ChangeFont(pass);
    font.Face = st.BaseFont.Face;
    font.Size = st.BaseFont.Size;
    font.PixelHeight = st.BaseFont.PixelHeight;
    if (pass.Draws() && !st.Args.NoColors) {
        font.Color = st.BaseFont.Color;
        if (st.Flow.FontBrushSaved)
            pass.Canvas.brushColor = st.Flow.SavedFontBrush;
        st.Flow.FontBrushSaved = false;
    }
}

} // namespace lumetta
