#pragma once

#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"

#include <string>
#include <vector>

namespace lumetta::test {

// One DrawMarkup call on a fresh fixed canvas: 9-point font (6 x 14 pixels a
// character), black text, white brush.
struct Layout {
    MarkupResult out;
    bool result = false;
    std::vector<DrawOp> ops;
    FixedCanvas canvas;

    // The recorded operations of the given kinds, one line each.
    std::vector<std::string> Lines(std::initializer_list<OpKind> kinds = {OpKind::Text}) const
    {
        std::vector<std::string> lines;
        for (const DrawOp& op : ops)
            for (OpKind k : kinds)
                if (op.Kind == k)
                    lines.push_back(Describe(op));
        return lines;
    }
};

inline Layout RunLayout(std::string_view markup, TRect bounds, const MarkupArgs& args = {})
{
    Layout l;
    l.canvas.brushColor = clWhite;
    l.result = DrawMarkup(l.canvas, markup, bounds, args, l.out);
    l.ops = l.canvas.Ops;
    return l;
}

inline MarkupArgs HitAt(int x, int y)
{
    MarkupArgs args;
    args.Mode = MarkupMode::HitTest;
    args.HitX = x;
    args.HitY = y;
    return args;
}

} // namespace lumetta::test
