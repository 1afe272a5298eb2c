/*
 * Supplies the layout and paint tests with random input and a way to count measuring. RandomMarkup
 * strings pieces together from a seeded generator, so a failing markup comes back on the next run
 * with the same library. GeneratedPictures holds the image list and source that the picture tags
 * among the pieces draw on, and hands them to a drawing through its arguments.
 */
#pragma once

// Markups made of random pieces of every tag and some text, and the
// pictures they name.
#include "FakeImages.h"

#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"

#include <random>
#include <string>
#include <vector>

namespace lumetta::test {

// Counts the runs measured, which is what laying lines out costs.
class CountingCanvas : public FixedCanvas {
public:
    // Counts the call, then leaves the measuring to FixedCanvas, so layouts come out as on the
    // plain canvas. The count runs on until a test sets it back to 0.
    TSize MeasureRun(std::string_view text) override
    {
        ++measured;
        return FixedCanvas::MeasureRun(text);
    }
    int measured = 0;
};

// Opening and closing tags are separate entries, so a markup can close what it never opened or
// leave tags open. The closing anchor tag is listed twice and so is picked twice as often as a
// single entry.
inline const std::vector<std::string>& MarkupPieces()
{
    static const std::vector<std::string> pieces = {
        "word ",
        "ab",
        "longerwordhere ",
        "x ",
        "&amp;",
        "a\tb ",
        "  ",
        "<A href=\"p1\">",
        "<A href=\"p2\">",
        "<A href=\"p3\">",
        "<a HREF=\"p1\">",
        "</A>",
        "</A>",
        "<B>",
        "</B>",
        "<I>",
        "</I>",
        "<U>",
        "</U>",
        "<S>",
        "</S>",
        "<SUB>",
        "</SUB>",
        "<SUP>",
        "</SUP>",
        "<SHAD>",
        "</SHAD>",
        "<BLINK>",
        "</BLINK>",
        "<Z>",
        "</Z>",
        "<R a=\"900\">",
        "</R>",
        "<FONT size=\"16\">",
        "<FONT size=\"6\" face=\"Symbol\">",
        "</FONT>",
        "<BR>",
        "<P align=\"center\">",
        "<P align=\"right\">",
        "<P align=\"left\">",
        "</P>",
        "<HR>",
        "<UL>",
        "<LI>",
        "</UL>",
        "<IND x=\"20\">",
        "<BODY bgcolor=\"clred\">",
        "<#p2>",
        "<IMG src=\"idx:0\">",
        "<IMG src=\"idx:1\" align=\"top\">",
        "<IMG src=\"file://pic.bmp\">",
        "<IMG src=\"file://pic.bmp\" width=\"30\" height=\"8\" align=\"middle\">",
        "<IMG src=\"ssys:a.txt\">",
        "<IMG src=\"lsys:0\">",
        "<IMG src=\"res://logo\">"};
    return pieces;
}

inline std::string RandomMarkup(std::mt19937& random, int pieceCount,
                                const std::vector<std::string>& pieces = MarkupPieces())
{
    // The list must not be empty: size() - 1 would wrap round to the largest index.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string markup;
    for (int i = 0; i < pieceCount; ++i)
        markup += pieces[pick(random)];
    return markup;
}

// What the markups' pictures come from.
struct GeneratedPictures {
    FakeImageList list{2, 16, 16};
    FakeImageSource source;

    // The keys must match the names in the pieces: "pic.bmp" for the file pictures and "logo" for
    // the resource.
    GeneratedPictures()
    {
        source.files["pic.bmp"] = SolidBitmap(20, 12);
        source.resources["logo"] = SolidBitmap(24, 14);
    }

    // The arguments point at this object's own members, so it must outlive every drawing made with
    // them.
    MarkupArgs Args() const
    {
        MarkupArgs args;
        args.Images = &list;
        args.Pictures = &source;
        return args;
    }
};

} // namespace lumetta::test
