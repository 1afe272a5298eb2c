#pragma once

#include "lumetta/Canvas.h"
#include "markup/MarkupState.h"
#include "markup/WorkingMarkup.h"

namespace lumetta {

// One pass over a line: consumes the runs and tags that fit in rect from the
// front of markup, measuring, hit-testing or drawing them as role says.
void RenderMarkupLine(Canvas& canvas, WorkingMarkup& markup, TRect rect, PassRole role, MarkupRenderState& state);

// The line's measuring pass, drawing the line on drawing as it goes, as the
// drawing pass would were the line drawn at rect, until drawing is refused.
void MeasureAndDrawLine(LineDrawing& drawing, WorkingMarkup& markup, TRect rect, MarkupRenderState& state);

} // namespace lumetta
