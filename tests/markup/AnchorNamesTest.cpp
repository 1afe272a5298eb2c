#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace lumetta;
using namespace lumetta::test;

namespace {

const TRect kNarrow{0, 0, 60, 30}; // two lines of 10 characters

using Names = std::vector<std::string>;

MarkupArgs InMode(MarkupMode mode)
{
    MarkupArgs args;
    args.Mode = mode;
    return args;
}

} // namespace

// Each anchor of the lines laid out once, in order: wrapped across lines,
// named twice or nameless; measuring reaches the lines below the bounds too.
TEST(AnchorNames, ListEveryAnchorInTheOrderTheyAreCounted)
{
    const char* markup = "<A href=\"a\">one</A> and <A href=\"b\">two three four</A><BR>"
                         "<A href=\"a\">again</A> <A>x</A><BR><A href=\"c\">low</A>";
    const Layout drawn = RunLayout(markup, kNarrow);
    EXPECT_EQ(drawn.out.AnchorNames, (Names{"a", "b"}));
    EXPECT_EQ(static_cast<int>(drawn.out.AnchorNames.size()), drawn.out.AnchorCount);
    const Layout measured = RunLayout(markup, kNarrow, InMode(MarkupMode::Measure));
    EXPECT_EQ(measured.out.AnchorNames, (Names{"a", "b", "a", "", "c"}));
    EXPECT_EQ(RunLayout(markup, kNarrow, HitAt(1, 1)).out.AnchorNames, drawn.out.AnchorNames);
    EXPECT_EQ(RunLayout("no anchors", kNarrow).out.AnchorNames, Names{});
}

// The name list matches the focus rectangle: FocusIndex n frames the anchor
// that the list holds at n.
TEST(AnchorNames, FocusIndexFramesTheListedAnchor)
{
    MarkupArgs args;
    args.FocusIndex = 1;
    const Layout drawn = RunLayout("<A href=\"a\">one</A> <A href=\"b\">two</A>", {0, 0, 200, 30}, args);
    EXPECT_EQ(drawn.out.AnchorNames.at(1), "b");
    EXPECT_EQ(drawn.out.FocusName, "b");
    EXPECT_EQ(drawn.Lines({OpKind::FocusRect}), Names{"focus (24,0,44,14)"});
}
