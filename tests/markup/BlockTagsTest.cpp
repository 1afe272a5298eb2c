/*
 * Lays out short markups on a canvas that records its drawing operations, then compares those
 * operations, printed as text, with literal lines. The expected numbers can be worked out by hand:
 * a 9-point character is 6 by 14 pixels, a bold one 7 wide, and an unindented left-aligned line
 * starts 1 pixel inside the bounds. Colours print with blue first, so 0000FF is red. Checks on
 * pictures pass an in-memory image source through the arguments, and the one on errors keeps its
 * own canvas so that it can look at it after the exception.
 */
#include "tests/markup/FakeImages.h"
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

const TRect kWide{0, 0, 200, 100};

} // namespace

TEST(BlockTags, TitleThenAnEmptyLineOfTheBaseHeight)
{
    // Each bold word with its blank takes 5 x 7 = 35 pixels, which puts the runs at 1, 36 and 71.
    // The first BR ends the title's line at 14 and the second ends an empty line that is still 14
    // high, so "x" stands at 28.
    const Layout l = RunLayout("<B>Todo list :</B><BR><BR>x", kWide);
    EXPECT_EQ(l.Lines(), (Lines{"text \"Todo \" (1,0,200,14) Sans 9 B color=000000 brush=none",
                                "text \"list \" (36,0,200,14) Sans 9 B color=000000 brush=none",
                                "text \":\" (71,0,200,14) Sans 9 B color=000000 brush=none",
                                "text \"x\" (1,28,200,42) Sans 9 - color=000000 brush=none"}));
    EXPECT_EQ(l.out.TotalHeight, 42);
    // Each BR leaves one carriage return in the plain text, so the empty line shows as two in a
    // row.
    EXPECT_EQ(l.out.PlainText, "Todo list :\r\rx");
}

TEST(BlockTags, ListItemsDrawBulletsAndStartNewLines)
{
    // Each open list moves the text 12 pixels right: 1 + 12 = 13 in the outer list, 1 + 24 = 25 in
    // the nested one. The last item follows both closers, so its text is back at 1.
    const Layout l = RunLayout("<UL><LI>a<LI>b<UL><LI>c</UL></UL><LI>d", kWide);
    EXPECT_EQ(l.Lines({OpKind::Char, OpKind::Text}),
              (Lines{"char \"\xB7\" (1,0,200,14) Symbol 9 - color=000000 brush=none",
                     "text \"a\" (13,0,200,14) Sans 9 - color=000000 brush=none",
                     "char \"\xB7\" (1,14,200,28) Symbol 9 - color=000000 brush=none",
                     "text \"b\" (13,14,200,28) Sans 9 - color=000000 brush=none",
                     "char \"o\" (13,28,200,42) Symbol 9 - color=000000 brush=none",
                     "text \"c\" (25,28,200,42) Sans 9 - color=000000 brush=none",
                     // Outside any list the bullet stands 12 pixels left of the text.
                     "char \"o\" (-11,42,200,56) Symbol 9 - color=000000 brush=none",
                     "text \"d\" (1,42,200,56) Sans 9 - color=000000 brush=none"}));
    // A second item ends the line after adding its own indent.
    EXPECT_EQ(l.out.MaxWidth, 42);
}

TEST(BlockTags, ParagraphBackgroundFillsTheFullWidthAndBandsUntilItsCloser)
{
    const Layout l = RunLayout("<P bgcolor=\"clyellow\">a<BR>b</P>c", kWide);
    // The band is drawn once for each line and before that line's text, otherwise it would cover
    // the text. It spans 0 to 200 although the text takes only 6 pixels, and the closer puts "c"
    // on a new line with no brush.
    EXPECT_EQ(l.Lines({OpKind::Rectangle, OpKind::Text}),
              (Lines{"rectangle (0,0,200,14) brush=00FFFF pen=00FFFF/1",
                     "text \"a\" (1,0,200,14) Sans 9 - color=000000 brush=00FFFF",
                     "rectangle (0,14,200,28) brush=00FFFF pen=00FFFF/1",
                     "text \"b\" (1,14,200,28) Sans 9 - color=000000 brush=00FFFF",
                     "text \"c\" (1,28,200,42) Sans 9 - color=000000 brush=none"}));
    // A FONT without a bgcolor inside the paragraph leaves its background on.
    EXPECT_EQ(RunLayout("<P bgcolor=\"clyellow\">a <FONT size=\"12\">B</FONT> c", kWide).Lines(),
              (Lines{"text \"a \" (1,0,200,19) Sans 9 - color=000000 brush=00FFFF",
                     "text \"B\" (13,0,200,19) Sans 12 - color=000000 brush=00FFFF",
                     "text \" \" (21,0,200,19) Sans 9 - color=000000 brush=00FFFF",
                     "text \"c\" (27,0,200,19) Sans 9 - color=000000 brush=00FFFF"}));
    // A colour value that names no colour neither fills nor outlines.
    EXPECT_EQ(RunLayout("<P bgcolor=\"yellow\">a", kWide).Lines({OpKind::Rectangle}),
              (Lines{"rectangle (0,0,200,14) brush=none pen=none/1"}));
}

TEST(BlockTags, RuleLiesOnePixelBelowItsLine)
{
    struct Case {
        const char* markup;
        const char* rule;
    };
    // The first line is 14 high, so the rule lies at 14 + 1 = 15 with or without text before it.
    // It starts where an empty line's text would start, which is the right edge or the middle
    // under those alignments, and runs to the right edge in each case.
    const Case cases[] = {
        {"<HR>", "line (1,15,200,15) pen=000000/1"},
        {"a<HR>b", "line (1,15,200,15) pen=000000/1"},
        {"<P align=\"right\"><HR>", "line (200,15,200,15) pen=000000/1"},
        {"<P align=\"center\"><HR>", "line (100,15,200,15) pen=000000/1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLayout(c.markup, kWide).Lines({OpKind::Line}), Lines{c.rule}) << c.markup;
}

TEST(BlockTags, IndentMovesTheTextOnlyForward)
{
    struct Case {
        const char* markup;
        int left; // where "b" is drawn
        int width;
    };
    // In the first case "a" ends at 7, so the pen moves on to 40 and the width is 40 + 6 = 46.
    // Eight characters end at 1 + 48 = 49, already past 40, so "b" follows directly. The third
    // value holds a letter O, not a zero. In the last case the second tag points back to 20 and
    // changes nothing.
    const Case cases[] = {
        {"a<IND x=\"40\">b", 40, 46},
        {"aaaaaaaa<IND x=\"40\">b", 49, 54}, // already past x: both passes leave it
        {"a<IND x=\"4O\">b", 7, 12},         // not a whole number
        {"<IND x=\"40\"><IND x=\"20\">b", 40, 46},
    };
    for (const Case& c : cases) {
        const Layout l = RunLayout(c.markup, kWide);
        // Relies on "b" being the last thing drawn, so a new case must end its markup with the
        // character to be located.
        EXPECT_EQ(l.ops.back().Rect.Left, c.left) << c.markup;
        EXPECT_EQ(l.out.MaxWidth, c.width) << c.markup;
    }
}

TEST(BlockTags, BodyColourPaintsOverEarlierLinesAndStaysAsTheBrush)
{
    // The body tag comes after the first line on purpose: the fill follows "a" in the list of
    // operations and covers the whole bounds, not just the lines still to come.
    const Layout l = RunLayout("a<BR><BODY bgcolor=\"clred\">b<FONT>c</FONT>d", kWide);
    EXPECT_EQ(l.Lines({OpKind::Rectangle, OpKind::Text}),
              (Lines{"text \"a\" (1,0,200,14) Sans 9 - color=000000 brush=none",
                     "rectangle (0,0,200,100) brush=0000FF pen=0000FF/1",
                     "text \"b\" (1,14,200,28) Sans 9 - color=000000 brush=0000FF",
                     "text \"c\" (7,14,200,28) Sans 9 - color=000000 brush=0000FF",
                     // The FONT closer gives back the brush the body set.
                     "text \"d\" (13,14,200,28) Sans 9 - color=000000 brush=0000FF"}));
    // The fill was outlined in red, yet the pen is black afterwards; only the brush keeps the
    // body's colour.
    EXPECT_EQ(l.canvas.penColor, clBlack);
}

TEST(BlockTags, BodyPictureIsOneTiledFillOfTheBoundsBeforeTheColour)
{
    FakeImageSource images;
    images.files["/pics/tile.bmp"] = SolidBitmap(10, 10);
    images.files["/pics/empty.bmp"] = SolidBitmap(0, 10);
    MarkupArgs args;
    args.Pictures = &images;
    const Layout l =
        RunLayout("<BODY background=\"file:///pics/tile.bmp\" bgcolor=\"clwhite\">x", {5, 5, 30, 25}, args);
    // Clips and single bitmaps are in the filter so that a picture tiled piece by piece would fail
    // here.
    EXPECT_EQ(l.Lines({OpKind::PushClip, OpKind::Bitmap, OpKind::TileBitmap, OpKind::PopClip, OpKind::Rectangle}),
              (Lines{"tile (5,5,30,25)", "rectangle (5,5,30,25) brush=FFFFFF pen=FFFFFF/1"}));
    // However tall the bounds, the picture is one operation.
    EXPECT_EQ(RunLayout("<BODY background=\"file:///pics/tile.bmp\">x", {0, 0, 400, 1 << 29}, args)
                  .Lines({OpKind::TileBitmap, OpKind::Bitmap}),
              (Lines{"tile (0,0,400,536870912)"}));
    // Missing files, values without file:// and empty pictures draw nothing.
    for (const char* markup : {"<BODY background=\"file:///pics/none.bmp\">x", "<BODY background=\"/pics/tile.bmp\">x",
                               "<BODY background=\"file:///pics/empty.bmp\">x"})
        EXPECT_TRUE(RunLayout(markup, kWide, args).Lines({OpKind::TileBitmap, OpKind::Bitmap}).empty()) << markup;
}

TEST(BlockTags, UnreadableBodyPictureLeavesDrawMarkupAndRestoresTheCanvas)
{
    FakeImageSource images;
    images.unreadable.insert("/pics/bad.bmp");
    MarkupArgs args;
    args.Pictures = &images;
    FixedCanvas canvas;
    // A brush other than the canvas's default shows that the caller's own brush is given back, not
    // just a cleared one.
    canvas.brushColor = clWhite;
    MarkupResult out;
    // The bold tag changes the font before the picture fails to load, so the font check below has
    // something to detect.
    EXPECT_THROW(DrawMarkup(canvas, "<B>a<BODY background=\"file:///pics/bad.bmp\">", kWide, args, out), ImageError);
    EXPECT_EQ(canvas.font, Font{});
    EXPECT_EQ(canvas.brushColor, clWhite);
}
