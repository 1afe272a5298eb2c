#include "MarkupGenerator.h"

#include "markup/FixedCanvas.h"
#include "markup/MarkupLayout.h"

#include <gtest/gtest.h>

namespace lumetta::test {
namespace {

constexpr TRect kEverything{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};

std::vector<DrawOp> Replayed(const PaintRecord& record, int anchor)
{
    FixedCanvas canvas;
    record.Replay(canvas, kEverything, {anchor, anchor, clYellow, clRed});
    return canvas.Ops;
}

std::string Describe(const std::string& markup, const MarkupEdit& edit)
{
    return "edit at " + std::to_string(edit.At) + " -" + std::to_string(edit.Removed) + " +" +
           std::to_string(edit.Inserted) + " of " + std::to_string(markup.size()) + " bytes: \"" +
           markup.substr(edit.At > 40 ? edit.At - 40 : 0, 100) + "\"";
}

// A layout gone on with after an edit answers everything as one made anew.
void ExpectAsLaidOutAnew(const MarkupLayout& relaid, const MarkupLayout& anew, const TRect& bounds,
                         const std::string& what)
{
    const MarkupResult& a = relaid.Whole;
    const MarkupResult& b = anew.Whole;
    ASSERT_EQ(a.PlainText, b.PlainText) << what;
    ASSERT_EQ(a.AnchorNames, b.AnchorNames) << what;
    ASSERT_EQ(a.AnchorCount, b.AnchorCount) << what;
    ASSERT_EQ(a.LineStarts, b.LineStarts) << what;
    ASSERT_EQ(a.EntangledAnchors, b.EntangledAnchors) << what;
    ASSERT_EQ(TSize({a.MaxWidth, a.TotalHeight}), TSize({b.MaxWidth, b.TotalHeight})) << what;
    ASSERT_EQ(a.Drawn, b.Drawn) << what;
    for (int anchor = 0; anchor <= std::min(a.AnchorCount, 3); ++anchor) {
        if (anew.Restyles(anchor, anchor)) {
            ASSERT_EQ(Replayed(relaid.Drawing, anchor), Replayed(anew.Drawing, anchor))
                << what << "\nanchor " << anchor;
        }
    }
    // Hits tested in wider bounds are left for the owner to build anew.
    ASSERT_EQ(relaid.HitsApart, anew.HitsApart) << what;
    if (anew.HitsApart) {
        ASSERT_FALSE(relaid.HitsBuilt) << what;
        return;
    }
    // A grid finer than a character's cell: every line is met twice at least.
    const int bottom = std::min(bounds.Bottom, bounds.Top + b.TotalHeight) + 3;
    const int stepY = std::clamp((bottom - bounds.Top) / 300, 3, 6);
    for (int y = bounds.Top - 2; y < bottom; y += stepY)
        for (int x = bounds.Left - 2; x < bounds.Right + 3; x += 5) {
            const AnchorHit p = relaid.Hits.At(x, y);
            const AnchorHit q = anew.Hits.At(x, y);
            ASSERT_TRUE(p.OnText == q.OnText && p.Name == q.Name && p.Index == q.Index && p.Rect == q.Rect)
                << what << "\nat " << x << ',' << y << ": " << p.Name << ' ' << p.Index << " / " << q.Name << ' '
                << q.Index;
        }
    const auto anchors = [](const AnchorHitMap& map) {
        std::vector<std::tuple<std::string, int, bool>> list;
        for (const AnchorEntry& e : map.Anchors())
            list.emplace_back(std::string(e.Name), e.Index, e.RightToLeft);
        return list;
    };
    ASSERT_EQ(anchors(relaid.Hits), anchors(anew.Hits)) << what;
    for (const std::string& name : b.AnchorNames)
        ASSERT_EQ(relaid.Hits.FirstRectOf(name), anew.Hits.FirstRectOf(name)) << what << ' ' << name;
    // The marks kept where both keep one hold what the new layout's hold.
    for (const LayoutMark& mark : relaid.Marks) {
        const auto same = std::find_if(anew.Marks.begin(), anew.Marks.end(),
                                       [&](const LayoutMark& m) { return m.Start.Offset == mark.Start.Offset; });
        if (same == anew.Marks.end())
            continue;
        ASSERT_TRUE(mark.Start.LeadsOnAs(same->Start, 0)) << what << "\nmark at " << mark.Start.Offset;
        ASSERT_EQ(std::make_tuple(mark.Start.PlainText, mark.Start.AnchorNames, mark.Start.LineStarts,
                                  mark.Start.MaxWidth, mark.Start.TotalHeight, mark.Ops, mark.Hits.Boxes,
                                  mark.Hits.Closers, mark.Hits.Anchors, mark.Hits.Unclosed, mark.FirstLineEnd),
                  std::make_tuple(same->Start.PlainText, same->Start.AnchorNames, same->Start.LineStarts,
                                  same->Start.MaxWidth, same->Start.TotalHeight, same->Ops, same->Hits.Boxes,
                                  same->Hits.Closers, same->Hits.Anchors, same->Hits.Unclosed, same->FirstLineEnd))
            << what << "\nmark at " << mark.Start.Offset;
    }
}

// Words, anchors with values and paragraph breaks, as a long label holds
// them, some right-to-left.
std::string LabelText(std::mt19937& random, int paragraphs)
{
    static const std::vector<std::string> words = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",
                                                   "theta", "iota", "&amp;", "שלום",  "עולם",    "كتاب"};
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    std::uniform_int_distribution<int> kind(0, 19);
    std::string markup;
    int anchor = 0;
    for (int p = 0; p < paragraphs; ++p) {
        for (int w = 0; w < 40; ++w) {
            const int k = kind(random);
            if (k < 3) {
                const std::string n = std::to_string(anchor++);
                markup += "<U><A href=\"p" + n + "\">opt" + n + "</A></U> ";
            } else if (k == 3)
                markup += "<B>" + words[word(random)] + "</B> ";
            else
                markup += words[word(random) % (p % 3 == 2 ? words.size() : words.size() - 3)] + ' ';
        }
        markup += p % 5 == 4 ? "<P align=\"center\">" : "<BR><BR>\n";
    }
    return markup;
}

// Replaces a random stretch of markup with random pieces or text.
std::string Edited(std::mt19937& random, const std::string& markup)
{
    std::uniform_int_distribution<std::size_t> at(0, markup.size()), length(0, 12);
    std::uniform_int_distribution<int> pieces(0, 3), what(0, 3);
    const std::size_t from = at(random);
    const std::size_t to = std::min(markup.size(), from + length(random));
    std::string inserted;
    if (what(random) == 0)
        inserted = RandomMarkup(random, pieces(random));
    else
        inserted = std::string(length(random), 'w') + (what(random) == 1 ? " " : "");
    return markup.substr(0, from) + inserted + markup.substr(to);
}

// An anchor's text replaced, as setting a parameter's value does.
std::string ValueSet(std::mt19937& random, const std::string& markup)
{
    std::vector<std::size_t> values;
    for (std::size_t at = markup.find("\">opt"); at != std::string::npos; at = markup.find("\">opt", at + 1))
        values.push_back(at + 2);
    if (values.empty())
        return markup;
    const std::size_t from = values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    const std::size_t to = markup.find('<', from);
    static const std::vector<std::string> choices = {"changed", "changed again", "", "a much longer value than before",
                                                     "שינוי"};
    const std::string& value = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    return markup.substr(0, from) + value + markup.substr(to);
}

// Random pieces of every tag, but with each anchor closed around its text
// and no hash tag: most of what such markups hold can be laid out again.
std::string TidyMarkup(std::mt19937& random, int pieceCount)
{
    std::vector<std::string> pieces;
    for (const std::string& piece : MarkupPieces())
        if (piece.rfind("<A", 0) != 0 && piece.rfind("<a", 0) != 0 && piece.rfind("</A", 0) != 0 &&
            piece.rfind("<#", 0) != 0 && piece.rfind("<BODY", 0) != 0)
            pieces.push_back(piece);
    pieces.push_back("<A href=\"p1\">one</A> ");
    pieces.push_back("<A href=\"p2\">two words</A>");
    return RandomMarkup(random, pieceCount, pieces);
}

struct EditCase {
    std::string Markup;
    TRect Bounds;
    MarkupArgs Args;
    int Frame = 0; // hits are tested this much wider
};

// Edits one after another, each laid out again from the layout before it.
void ExpectEditsLaidOutAsAnew(EditCase c, std::mt19937& random, int edits,
                              std::string (*edit)(std::mt19937&, const std::string&), int& goneOn)
{
    FixedCanvas measurer;
    const TRect hitBounds = Inflated(c.Bounds, c.Frame, c.Frame);
    MarkupLayout layout = LayOutMarkup(measurer, c.Markup, c.Bounds, hitBounds, c.Args);
    for (int i = 0; i < edits; ++i) {
        const std::string markup = edit(random, c.Markup);
        const MarkupEdit change = EditBetween(c.Markup, markup);
        const std::string what = Describe(markup, change);
        MarkupLayout anew = LayOutMarkup(measurer, markup, c.Bounds, hitBounds, c.Args);
        std::optional<MarkupLayout> relaid =
            RelayOutMarkup(std::move(layout), measurer, markup, change, c.Bounds, c.Args);
        if (relaid) {
            ++goneOn;
            ExpectAsLaidOutAnew(*relaid, anew, c.Bounds, what);
            if (::testing::Test::HasFailure())
                return;
            layout = std::move(*relaid);
        } else {
            layout = std::move(anew);
        }
        c.Markup = markup;
    }
}

TEST(RelayoutTest, AnEditedLabelLaysOutAsItWouldAnew)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> paragraphs(1, 30), width(60, 400), height(40, 3000);
    int goneOn = 0;
    int edits = 0;
    for (int i = 0; i < 30; ++i) {
        EditCase c;
        c.Markup = LabelText(random, paragraphs(random));
        c.Bounds = {0, 0, width(random), i % 3 == 0 ? kCoordLimit / 8 : height(random)};
        c.Args.Hover = i % 2 == 0;
        c.Frame = i % 4 == 3 ? 1 : 0;
        ExpectEditsLaidOutAsAnew(c, random, 6, i % 2 ? ValueSet : Edited, goneOn);
        if (HasFailure())
            return;
        edits += 6;
    }
    // Most edits of such text go on from the layout before.
    EXPECT_GT(goneOn, edits * 3 / 4);
}

TEST(RelayoutTest, AnyEditOfAnyMarkupLaysOutAsItWouldAnew)
{
    const GeneratedPictures pictures;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pieces(50, 1500), width(30, 300), height(20, 2000);
    int goneOn = 0;
    for (int i = 0; i < 60; ++i) {
        EditCase c;
        c.Markup = i % 4 == 0 ? RandomMarkup(random, pieces(random)) : TidyMarkup(random, pieces(random));
        c.Bounds = {0, 0, width(random), i % 2 ? kCoordLimit / 8 : height(random)};
        c.Args = pictures.Args();
        c.Args.Hover = i % 3 == 0;
        c.Frame = i % 5 == 1 ? 2 : 0;
        ExpectEditsLaidOutAsAnew(c, random, 4, Edited, goneOn);
        if (HasFailure())
            return;
    }
    EXPECT_GT(goneOn, 40);
}

// Edit after edit leaves texts and names of replaced lines behind, which
// are dropped now and then: what the layout answers stays the same.
TEST(RelayoutTest, ManyEditsLaidOutAsAnew)
{
    std::mt19937 random(17);
    EditCase c;
    c.Markup = LabelText(random, 12);
    c.Bounds = {0, 0, 240, kCoordLimit / 8};
    int goneOn = 0;
    ExpectEditsLaidOutAsAnew(c, random, 120, ValueSet, goneOn);
    EXPECT_GT(goneOn, 90);
}

// One paragraph longer than an analysis window: an edit inside a window
// analyses that window again.
TEST(RelayoutTest, AnEditInsideAnAnalysedWindowLaysOutAsItWouldAnew)
{
    std::mt19937 random(5);
    int goneOn = 0;
    for (int i = 0; i < 6; ++i) {
        EditCase c;
        c.Markup = LabelText(random, 50);
        for (std::size_t at = c.Markup.find("<BR><BR>\n"); at != std::string::npos; at = c.Markup.find("<BR><BR>\n"))
            c.Markup.replace(at, 9, i % 2 ? "<B>-</B> " : "<BR> ");
        c.Bounds = {0, 0, 250, kCoordLimit / 8};
        ExpectEditsLaidOutAsAnew(c, random, 4, i % 2 ? ValueSet : Edited, goneOn);
        if (HasFailure())
            return;
    }
    EXPECT_GT(goneOn, 12);
}

// A hash tag is unwrapped from the first line on, which analyses the lines
// before it otherwise: an edit that brings one in lays out as anew.
TEST(RelayoutTest, AnEditThatBringsInAHashTagLaysOutAsItWouldAnew)
{
    // Right-to-left words only at the start: the short windows that
    // unwrapping analyses read left to right further on, a long one not.
    std::string markup = "שלום ";
    for (int i = 0; i < 40; ++i)
        markup += "word <A href=\"p" + std::to_string(i) + "\">value</A> more ";
    const TRect bounds{0, 0, 200, kCoordLimit / 8};
    FixedCanvas measurer;
    for (const std::string tag : {"<#x>", "<#"}) {
        MarkupLayout layout = LayOutMarkup(measurer, markup, bounds, bounds, {});
        std::string edited = markup;
        edited.insert(edited.size() - 20, tag);
        std::optional<MarkupLayout> relaid =
            RelayOutMarkup(std::move(layout), measurer, edited, EditBetween(markup, edited), bounds, {});
        if (relaid)
            ExpectAsLaidOutAnew(*relaid, LayOutMarkup(measurer, edited, bounds, bounds, {}), bounds, tag);
    }
}

// An edit in the middle of a long label lays out a few lines around it,
// not the label.
TEST(RelayoutTest, AnEditLaysOutOnlyTheLinesNearIt)
{
    std::mt19937 random(3);
    std::string markup = LabelText(random, 300); // one paragraph of many analysis windows
    const TRect bounds{0, 0, 300, kCoordLimit / 8};
    CountingCanvas measurer;
    MarkupLayout layout = LayOutMarkup(measurer, markup, bounds, bounds, {});
    const int whole = measurer.measured;
    const std::string values[] = {"a new value", "changed", "changed again"};
    for (int i = 0; i < 12; ++i) {
        std::string edited = markup;
        const std::size_t value = edited.find("\">opt", edited.size() * i / 12) + 2;
        edited.replace(value, edited.find('<', value) - value, values[i % 3]);
        measurer.measured = 0;
        std::optional<MarkupLayout> relaid =
            RelayOutMarkup(std::move(layout), measurer, edited, EditBetween(markup, edited), bounds, {});
        ASSERT_TRUE(relaid);
        EXPECT_LT(measurer.measured, whole / 30) << "edit " << i;
        layout = std::move(*relaid);
        markup = edited;
    }
    ExpectAsLaidOutAnew(layout, LayOutMarkup(measurer, markup, bounds, bounds, {}), bounds, "values");
}

// A label made taller or shorter draws the lines that now fit, and no others.
TEST(RelayoutTest, ALayoutRefitToAnotherHeightIsAsItWouldBeAnew)
{
    std::mt19937 random(13);
    for (int i = 0; i < 12; ++i) {
        const std::string markup = LabelText(random, 30);
        FixedCanvas measurer;
        TRect bounds{0, 0, 280, 0};
        const int full = LayOutMarkup(measurer, markup, {0, 0, 280, kCoordLimit / 8}, {0, 0, 280, kCoordLimit / 8}, {})
                             .Whole.TotalHeight;
        std::uniform_int_distribution<int> height(full / 2, full + 40);
        bounds.Bottom = height(random);
        MarkupLayout layout = LayOutMarkup(measurer, markup, bounds, bounds, {});
        for (int j = 0; j < 4; ++j) {
            const int oldBottom = bounds.Bottom;
            bounds.Bottom = j % 2 ? oldBottom + height(random) % 30 - 15 : height(random);
            std::optional<MarkupLayout> refit = RefitMarkup(std::move(layout), measurer, markup, oldBottom, bounds, {});
            ASSERT_TRUE(refit);
            const std::string what = "from " + std::to_string(oldBottom) + " to " + std::to_string(bounds.Bottom);
            ExpectAsLaidOutAnew(*refit, LayOutMarkup(measurer, markup, bounds, bounds, {}), bounds, what);
            if (HasFailure())
                return;
            layout = std::move(*refit);
        }
    }
}

TEST(RelayoutTest, EditBetweenFindsTheChangedBytes)
{
    const std::string block(5000, 'x');
    const struct {
        std::string Before;
        std::string After;
        std::size_t At, Removed, Inserted;
    } cases[] = {
        {"", "", 0, 0, 0},
        {"abc", "abc", 3, 0, 0},
        {"abc", "abXc", 2, 0, 1},
        {"abc", "ac", 1, 1, 0},
        {"aaa", "aaaa", 3, 0, 1}, // a repeated byte: the common start takes it
        {block + "A" + block, block + "BB" + block, 5000, 1, 2},
        {block, "", 0, 5000, 0},
    };
    for (const auto& c : cases) {
        const MarkupEdit edit = EditBetween(c.Before, c.After);
        EXPECT_EQ(std::make_tuple(edit.At, edit.Removed, edit.Inserted), std::make_tuple(c.At, c.Removed, c.Inserted))
            << c.Before.size() << " -> " << c.After.size();
    }
}

} // namespace
} // namespace lumetta::test
