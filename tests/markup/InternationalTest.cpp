// Text of every language on the fixed canvas (6 x 14 pixels a character):
// breaks where Unicode allows them, right-to-left and mixed paragraphs in
// their visual order.

#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

const TRect kWide{0, 0, 200, 1000};

// Each drawn line as its runs, left to right: "text@x", with "/N" for a run
// of odd level N.
Lines VisualLines(const Layout& l)
{
    std::map<int, std::map<int, std::string>> rows;
    for (const DrawOp& op : l.ops) {
        if (op.Kind != OpKind::Text)
            continue;
        std::string run = op.Text + "@" + std::to_string(op.Rect.Left);
        if (op.Level % 2 == 1)
            run += "/" + std::to_string(op.Level);
        rows[op.Rect.Bottom][op.Rect.Left] = run;
    }
    Lines lines;
    for (const auto& [bottom, runs] : rows) {
        std::string line;
        for (const auto& [left, run] : runs)
            line += (line.empty() ? "" : " | ") + run;
        lines.push_back(line);
    }
    return lines;
}

// Each drawn line's text in the order it was drawn, which is the markup's.
Lines LogicalLines(const Layout& l)
{
    std::map<int, std::string> rows;
    for (const DrawOp& op : l.ops)
        if (op.Kind == OpKind::Text)
            rows[op.Rect.Bottom] += op.Text;
    Lines lines;
    for (const auto& [bottom, text] : rows)
        lines.push_back(text);
    return lines;
}

std::string Joined(const Lines& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

} // namespace

struct VisualCase {
    const char* name;
    const char* markup;
    TextDirection direction;
    Lines visual;
};

class VisualOrderTest : public testing::TestWithParam<VisualCase> {};

TEST_P(VisualOrderTest, RunsStandInTheirVisualOrder)
{
    const VisualCase& c = GetParam();
    MarkupArgs args;
    args.Direction = c.direction;
    EXPECT_EQ(VisualLines(RunLayout(c.markup, kWide, args)), c.visual);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, VisualOrderTest,
    testing::Values(
        // A right-to-left paragraph is aligned to the right, its words from the right.
        VisualCase{"hebrew", "שלום עולם", TextDirection::Auto, {"עולם@146/1 |  @170/1 | שלום@176/1"}},
        VisualCase{"arabic", "مرحبا بالعالم", TextDirection::Auto, {"بالعالم@122/1 |  @164/1 | مرحبا@170/1"}},
        // Latin and numbers inside Hebrew keep their own order; the spaces at the joins stay.
        VisualCase{"mixed",
                   "גיבוי to Disk 123 כל יום",
                   TextDirection::Auto,
                   {"יום@56/1 |  @74/1 | כל@80/1 |  @92/1 | to@98 |  @110 | Disk@116 |  @140 | 123@146 |  @164/1 | "
                    "גיבוי@170/1"}},
        // An English paragraph keeps a Hebrew phrase in its place, read from the right.
        VisualCase{"hebrewInEnglish",
                   "Back up כל יום now",
                   TextDirection::Auto,
                   {"Back@1 |  @25 | up@31 |  @43 | יום@49/1 |  @67/1 | כל@73/1 |  @85 | now@91"}},
        // The owner's direction wins over the first strong character.
        VisualCase{"forcedRtl", "Hi there", TextDirection::RightToLeft, {"Hi@152 |  @164 | there@170"}},
        VisualCase{"absoluteLeft", "<P align=\"left\">שלום", TextDirection::Auto, {"שלום@1/1"}}),
    [](const testing::TestParamInfo<VisualCase>& info) { return info.param.name; });
