#pragma once

#include "markup/MarkupState.h"

#include <string>
#include <string_view>

// Tag handlers: each is called with the remaining markup starting at its
// tag's "<" and the pass; the line renderer consumes the tag afterwards.
namespace lumetta {

using TagHandler = void (*)(std::string_view markup, LinePass& pass);

// The handler an opening or closing tag is dispatched to; null for none.
TagHandler OpeningTagHandler(std::string_view markup);
TagHandler ClosingTagHandler(std::string_view markup);

// P, LI, UL, </UL> and HR: the text after them is a paragraph of its own.
bool StartsParagraph(std::string_view tag);

// The tag's attribute text: as many characters as the position of the first
// ">" less one, from 1-based start. Empty when the markup holds no ">".
std::string_view TagText(std::string_view markup, int start);
// The text between the first two double quotes after the attribute name
// (found anywhere, letter case ignored) plus skip.
std::string_view AttributeValue(std::string_view tagText, std::string_view name, int skip);

// Anchors
void OpenAnchor(std::string_view markup, LinePass& pass);
void CloseAnchor(std::string_view markup, LinePass& pass);
// Sets the focus frame's sides to the open anchor's part of the line.
void FrameAnchorSpan(const LinePass& pass, TRect& frame);
// The anchor (0-based) gets a focus frame: the focused one, or every one
// when the styling is left to the replay.
bool FramesAnchor(const MarkupArgs& args, int index);

} // namespace lumetta

namespace lumetta {

// Any font change selects the font anew, unrotated: it ends an R span.
Font& ChangeFont(LinePass& pass);

// Text style and font tags
void AddBold(std::string_view, LinePass& pass);
void RemoveBold(std::string_view, LinePass& pass);
void AddItalic(std::string_view, LinePass& pass);
void RemoveItalic(std::string_view, LinePass& pass);
void AddUnderline(std::string_view, LinePass& pass);
void RemoveUnderline(std::string_view, LinePass& pass);
void AddStrikeOut(std::string_view, LinePass& pass);
void RemoveStrikeOut(std::string_view, LinePass& pass);
void OpenSubscript(std::string_view, LinePass& pass);
void OpenSuperscript(std::string_view, LinePass& pass);
void CloseSubSuperscript(std::string_view, LinePass& pass);
void OpenShadow(std::string_view, LinePass& pass);
void CloseShadow(std::string_view, LinePass& pass);
void OpenBlink(std::string_view, LinePass& pass);
void CloseBlink(std::string_view, LinePass& pass);
void OpenHidden(std::string_view, LinePass& pass);
void CloseHidden(std::string_view, LinePass& pass);
void OpenRotation(std::string_view markup, LinePass& pass);
void CloseRotation(std::string_view, LinePass& pass);
void OpenFont(std::string_view markup, LinePass& pass);
void CloseFont(std::string_view, LinePass& pass);
void SelectRotatedFont(Canvas& canvas, int angle, MarkupRenderState& state);
void RestoreRotatedFont(Canvas& canvas, MarkupRenderState& state);

// Block, list and background tags
void LineBreak(std::string_view, LinePass& pass);
void OpenParagraph(std::string_view markup, LinePass& pass);
void CloseParagraph(std::string_view, LinePass& pass);
void FillParagraphBand(LinePass& pass);
void HorizontalRule(std::string_view, LinePass& pass);
void OpenList(std::string_view, LinePass& pass);
void CloseList(std::string_view, LinePass& pass);
// "</UL>" closes a list only while one is open; otherwise it ends underline.
void CloseUnderlineOrList(std::string_view m, LinePass& pass);
void ListItem(std::string_view, LinePass& pass);
void Indent(std::string_view markup, LinePass& pass);
void Body(std::string_view markup, LinePass& pass);

// Images
void Image(std::string_view markup, LinePass& pass);

} // namespace lumetta
