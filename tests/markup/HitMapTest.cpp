/*
 * Checks that a hit map built once gives the same answers as a separate hit-test pass of
 * DrawMarkup at each point. Hand-written, generated and huge-bounds cases all go through one
 * comparison, which scans the pixels in and around the bounds and then compares the measured
 * totals. The last test instead checks the map's anchor list and its lookup by name against
 * literal values. The hit test is the reference, so a change to its behaviour must be matched by
 * the map.
 */
#include "MarkupGenerator.h"

#include "markup/FixedCanvas.h"
#include "markup/HitMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace lumetta::test {
namespace {

// Outputs that DrawMarkup leaves alone when nothing is hit start out as these.
MarkupResult Unhit()
{
    // The name and rectangle are values no layout here should produce, so a field written on one
    // side only shows up as a difference.
    MarkupResult result;
    result.HitName = "(unhit)";
    result.AnchorRect = {-7, -7, -7, -7};
    return result;
}

struct Differential {
    std::string markup;
    TRect bounds;
    MarkupArgs args;
};

std::string Where(const Differential& d, int x, int y)
{
    std::ostringstream os;
    os << "markup " << d.markup << " in " << d.bounds << " at (" << x << ',' << y << ')';
    return os.str();
}

// Every pixel of the bounds and a margin around them, cut to a window at
// the bounds' top-left corner where the bounds are huge.
void ExpectMapEqualsHitTest(const Differential& d)
{
    // One canvas serves the build and every hit test, so the comparison also relies on each pass
    // leaving it as it was found.
    FixedCanvas canvas;
    const AnchorHitMap map = AnchorHitMap::Build(canvas, d.markup, d.bounds, d.args);
    constexpr int kMargin = 6;
    constexpr int kWindow = 160;
    // Empty bounds clamp to 0 and only the margin is scanned. Bounds of 120 by 60 give 132 x 72 =
    // 9504 hit tests; the window keeps huge bounds to 172 x 172 points.
    const int right = d.bounds.Left + std::clamp(d.bounds.Width(), 0, kWindow);
    const int bottom = d.bounds.Top + std::clamp(d.bounds.Height(), 0, kWindow);
    for (int y = d.bounds.Top - kMargin; y < bottom + kMargin; ++y) {
        for (int x = d.bounds.Left - kMargin; x < right + kMargin; ++x) {
            // Copied afresh from the case so that scaling and hover settings stay the same as
            // those the map was built with.
            MarkupArgs args = d.args;
            args.Mode = MarkupMode::HitTest;
            args.HitX = x;
            args.HitY = y;
            MarkupResult expected = Unhit();
            const bool onText = DrawMarkup(canvas, d.markup, d.bounds, args, expected);
            MarkupResult actual = Unhit();
            const AnchorHit hit = map.At(x, y);
            // Copied over the same starting values as the hit test had, so fields that both leave
            // alone compare equal.
            hit.CopyTo(actual);
            if (onText != hit.OnText || expected.HitName != actual.HitName || expected.HitIndex != actual.HitIndex ||
                expected.AnchorRect != actual.AnchorRect) {
                ADD_FAILURE() << Where(d, x, y) << "\n  hit test: " << onText << ' ' << expected.HitName << ' '
                              << expected.HitIndex << ' ' << expected.AnchorRect << "\n  map:      " << hit.OnText
                              << ' ' << actual.HitName << ' ' << actual.HitIndex << ' ' << actual.AnchorRect;
                // Stops at the first differing pixel, since one misplaced rectangle would
                // otherwise report a failure for each pixel it covers.
                return;
            }
        }
    }
    // The totals come from a hit-test pass too, and not from measuring mode, which also reaches
    // lines below the bounds and could count more anchors.
    MarkupArgs measure = d.args;
    measure.Mode = MarkupMode::HitTest;
    MarkupResult expected;
    DrawMarkup(canvas, d.markup, d.bounds, measure, expected);
    EXPECT_EQ(map.Measured().MaxWidth, expected.MaxWidth) << d.markup;
    EXPECT_EQ(map.Measured().TotalHeight, expected.TotalHeight) << d.markup;
    EXPECT_EQ(map.Measured().PlainText, expected.PlainText) << d.markup;
    EXPECT_EQ(map.Measured().AnchorCount, expected.AnchorCount) << d.markup;
}

TEST(HitMapTest, HandWrittenMarkupsAnswerAsTheHitTest)
{
    const GeneratedPictures pictures;
    const std::vector<std::string> markups = {
        "<A href=\"a\">one</A><A href=\"b\">two</A>",
        "<A href=\"a\">one two three four five six seven</A> tail",
        "<A href=\"a\">open <A href=\"b\">inner</A> x</A> y",
        "<A href=\"a\">closed</A> <A href=\"b\">never closed",
        "<A href=\"a\">x <A href=\"b\">y",
        "</A>stray <A href=\"c\">x</A></A> z",
        "<P align=\"center\"><A href=\"c\">centred link</A></P>",
        "<P align=\"right\">x <A href=\"r\">right aligned</A></P> after",
        "<SUB><A href=\"s\">low</A></SUB> <SUP><A href=\"t\">high</A></SUP> <A href=\"u\">mid</A>",
        "<A href=\"i\"><IMG src=\"idx:0\"> pic <IMG src=\"file://pic.bmp\" width=\"30\" height=\"8\"></A>",
        "<A href=\"big\"><FONT size=\"20\">Big</FONT> small</A><BR><A href=\"n\">next</A>",
        "<A href=\"w\">averyveryverylongwordthatwraps</A><A href=\"v\">abutting</A>",
        "<UL><LI><A href=\"l\">item</A><LI>two</UL><HR><IND x=\"30\"><A href=\"d\">indented</A>",
        "<A href=\"a\">a</A><A href=\"a\">same name</A> <A href=\"\">empty name</A>",
        "<IMG src=\"lsys:0\" align=\"middle\"><A href=\"m\">beside a tall icon</A>",
        "<R a=\"900\"><A href=\"rot\">turned</A></R> <SHAD><A href=\"sh\">shadow</A></SHAD>",
        "<A href=\"he\">גיבוי כל יום</A> to <A href=\"d\">Disk 2</A>, <A href=\"x\">abc שלום</A> עולם",
        "<UL><LI><A href=\"l\">פריט</A> <IMG src=\"idx:0\"><LI>שני <A href=\"e\">end</A></UL>",
    };
    // Besides ordinary bounds there is an offset origin, a box smaller than one character, an
    // empty box and a negative origin. With 18 markups that makes 90 cases.
    const std::vector<TRect> bounds = {
        {0, 0, 120, 60}, {5, 3, 60, 45}, {0, 0, 3, 3}, {10, 10, 10, 10}, {-20, -10, 40, 30}};
    for (const std::string& markup : markups)
        for (const TRect& b : bounds)
            ExpectMapEqualsHitTest({markup, b, pictures.Args()});
}

TEST(HitMapTest, GeneratedMarkupsAnswerAsTheHitTest)
{
    const GeneratedPictures pictures;
    // The fixed seed repeats the same cases on each run. Adding or reordering a draw from this
    // generator changes all the cases after it.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pieces(3, 18), width(8, 140), height(6, 70), offset(-12, 12), coin(0, 3);
    for (int i = 0; i < 70; ++i) {
        // Drawn into variables first because each is used twice: the right and bottom edges are
        // measured from the same left and top.
        const int left = offset(random);
        const int top = offset(random);
        Differential d{RandomMarkup(random, pieces(random)),
                       {left, top, left + width(random), top + height(random)},
                       pictures.Args()};
        // The coin has four sides, so about one case in four scales its images, and independently
        // about one in four hovers.
        d.args.ScaleImages = coin(random) == 0;
        d.args.Scale = 1.5;
        d.args.Hover = coin(random) == 0;
        d.args.HoverIndex = 1;
        ExpectMapEqualsHitTest(d);
    }
}

TEST(HitMapTest, HugeBoundsAnswerAsTheHitTest)
{
    const GeneratedPictures pictures;
    std::mt19937 random(7);
    // The last box is 100 by 60 and ends exactly at the limit, so the scan's margin goes past the
    // limit on the right and at the bottom.
    const std::vector<TRect> bounds = {{0, 0, kCoordLimit, kCoordLimit},
                                       {-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit},
                                       {kCoordLimit - 100, kCoordLimit - 60, kCoordLimit, kCoordLimit}};
    for (const TRect& b : bounds)
        for (int i = 0; i < 2; ++i)
            ExpectMapEqualsHitTest({RandomMarkup(random, 14), b, pictures.Args()});
}

TEST(HitMapTest, ListsAnchorsAndFindsTheFirstRectangleOfAName)
{
    FixedCanvas canvas;
    const AnchorHitMap map = AnchorHitMap::Build(
        canvas, "<A href=\"a\">one</A> <A href=\"b\">two <A href=\"a\">three</A> open", {0, 0, 200, 50}, {});
    const std::vector<AnchorEntry> anchors = map.Anchors();
    // Stops the test here if the count is wrong, since the lines below index the list directly.
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(std::string(anchors[0].Name) + std::string(anchors[1].Name) + std::string(anchors[2].Name), "aba");
    // Index counts anchors from 1, while the list itself starts at 0.
    EXPECT_EQ(anchors[2].Index, 3);
    // With 6-pixel characters "one" spans 1 to 19, "two " 25 to 49 and "three" 49 to 79. Both "a"
    // anchors match the name, and the earlier one is returned.
    EXPECT_EQ(map.FirstRectOf("a"), std::optional<TRect>(TRect{1, 0, 19, 14}));
    // "b" is hot, but its anchor's closer is that of the nested "a".
    EXPECT_EQ(map.FirstRectOf("b"), std::optional<TRect>(TRect{49, 0, 79, 14}));
    EXPECT_EQ(map.FirstRectOf("none"), std::nullopt);
}

} // namespace
} // namespace lumetta::test
