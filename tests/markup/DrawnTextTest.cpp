// A layout tells where each run of its plain text was drawn and where each
// of its lines starts, for a screen reader to place the text's characters.
#include "markup/FixedCanvas.h"
#include "markup/MarkupLayout.h"

#include <gtest/gtest.h>

namespace lumetta {
namespace {

MarkupResult LaidOut(std::string_view markup, const TRect& bounds)
{
    FixedCanvas canvas;
    MarkupArgs args;
    args.NotesDrawnText = true;
    return LayOutMarkup(canvas, markup, bounds, bounds, args).Whole;
}

struct Placed {
    std::uint32_t Start;
    std::uint32_t Length;
    TRect Cell;
    int Level;

    bool operator==(const Placed& o) const
    {
        return Start == o.Start && Length == o.Length && Cell == o.Cell && Level == o.Level;
    }
};

std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << p.Start << '+' << p.Length << ' ' << p.Cell << " level " << p.Level;
}

std::vector<Placed> PlacesOf(const MarkupResult& result)
{
    std::vector<Placed> places;
    for (const DrawnText& drawn : result.DrawnTexts)
        places.push_back({drawn.Start, drawn.Length, drawn.Cell, drawn.Level});
    return places;
}

// 6 x 14 pixels a character; the first line starts at x 1 and is 50 wide.
TEST(DrawnTextTest, RunsAndLinesAsLaidOut)
{
    const MarkupResult result = LaidOut("ab <B>cd</B> &amp;fgh<BR>ij<BR>below", {0, 0, 51, 42});
    EXPECT_EQ(result.PlainText, "ab cd &fgh\rij\rbelow");
    EXPECT_EQ(result.LineStarts, (std::vector<std::uint32_t>{0, 6, 11, 14}));
    const std::vector<Placed> expected{
        {0, 3, {1, 0, 19, 14}, 0},   {3, 2, {19, 0, 33, 14}, 0}, // bold is a pixel wider a character
        {5, 1, {33, 0, 39, 14}, 0},  {6, 4, {1, 14, 25, 28}, 0}, // an entity is the character it stands for
        {11, 2, {1, 28, 13, 42}, 0},                             // "below" is past the bottom: not drawn
    };
    EXPECT_EQ(PlacesOf(result), expected);
    EXPECT_TRUE(result.DrawnFonts[result.DrawnTexts[1].FontIndex].Has(fsBold));
}

TEST(DrawnTextTest, RightToLeftRunsStandAtTheirVisualPlace)
{
    const MarkupResult result = LaidOut("שלום abc", {0, 0, 201, 42});
    const std::vector<Placed> places = PlacesOf(result);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].Start, 0u);
    EXPECT_EQ(places[0].Level % 2, 1);
    EXPECT_EQ(places[2].Start, 9u);
    EXPECT_LT(places[2].Cell.Right, places[0].Cell.Left);
    EXPECT_EQ(places[0].Cell.Right, 201);
}

TEST(DrawnTextTest, OnlyALayoutRecordsThem)
{
    for (const MarkupMode mode : {MarkupMode::Draw, MarkupMode::Measure, MarkupMode::HitTest}) {
        FixedCanvas canvas;
        MarkupArgs args;
        args.Mode = mode;
        args.NotesDrawnText = true;
        MarkupResult result = LaidOut("ab<BR>cd", {0, 0, 51, 42}); // left as a layout made it
        DrawMarkup(canvas, "ab<BR>cd", {0, 0, 51, 42}, args, result);
        EXPECT_TRUE(result.DrawnTexts.empty() && result.LineStarts.empty());
    }
}

} // namespace
} // namespace lumetta
