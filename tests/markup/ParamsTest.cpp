/*
 * Checks reading and rewriting the text of anchors, addressed by their href name, in a markup
 * string. Tables drive the first two tests: one compares a single lookup with a map of values
 * built in one pass, the other compares the returned flag and the edited string. The last two
 * tests write awkward values and then read and write the same string again, so the escaping done
 * by one call has to suit the next.
 */
#include "markup/Params.h"
#include "markup/TextUtils.h"

#include <gtest/gtest.h>

#include <optional>

using namespace lumetta;

namespace {

// The opener named backup has a space and a line break between A and href, and the lookup has to
// accept both.
const char* kDemoLines = "Backup <U><A href=\"time\">every day</A></U> of the <U><A href=\"tool\">Tessera</A></U> "
                         "projects : <U><A \r\nhref=\"backup\">Yes</A></U><BR><BR>\r\n";

} // namespace

TEST(Params, FindByName)
{
    struct Case {
        const char* markup;
        const char* name;
        // nullopt means no readable value; an empty string means the anchor was found with nothing
        // before the next tag.
        std::optional<std::string> value;
    };
    // A name matches whole and in either case: tim and times miss time, TIME finds it. The value
    // runs to the next less-than sign, whatever tag that starts, so an unclosed anchor yields "no
    // end " when another opener follows and nothing when the markup ends first.
    const Case cases[] = {
        {kDemoLines, "time", "every day"},
        {kDemoLines, "TIME", "every day"},
        {kDemoLines, "tim", std::nullopt},
        {kDemoLines, "times", std::nullopt},
        {kDemoLines, "backup", "Yes"},
        {"<A HREF=\"x\">v</A>", "x", "v"},
        {"<A href = \"x\">v</A>", "x", std::nullopt},
        {"<A href='x'>v</A>", "x", std::nullopt},
        {"<A href=\"x\"></A>", "x", ""},
        {"<A href=\"x\"><B>w</B></A>", "x", ""},
        {"<A href=\"x\">a&amp;b</A>", "x", "a&amp;b"},
        {"<A href=\"x\">1</A><A href=\"x\">2</A>", "x", "1"},
        {"<A href=\"timeout\">5</A><A href=\"time\">6</A>", "time", "6"},
        {"<A href=\"x", "x", std::nullopt},
        {"<A href=\"x\"", "x", std::nullopt},
        {"<A href=\"x\">no end", "x", std::nullopt},
        {"<A href=\"x\">no end <A href=\"x\">v</A>", "x", "no end "},
        {"", "x", std::nullopt},
        {"<A href=\"a\" href=\"b\">v</A>", "b", "v"},
        {"<A href=\"a\"><A href=\"b\">v</A>", "a", ""},
        {"<A href=\"a\">1</A>x<A href=\"b\">2", "b", std::nullopt},
        {"<A href=\"a\">1</A>x<A href=\"b\">2", "A", "1"},
    };
    // All of a markup's values read in one pass are the values looked up one by one.
    for (const Case& c : cases) {
        EXPECT_EQ(FindParamValue(c.markup, c.name), c.value) << c.markup << " / " << c.name;
        EXPECT_EQ(ParamValues(c.markup).Find(c.name), c.value) << c.markup << " / " << c.name;
    }
}

TEST(Params, Replace)
{
    struct Case {
        const char* markup;
        const char* name;
        const char* newValue;
        // True once the name is found, even where the markup stays as it was.
        bool found;
        const char* result;
    };
    const Case cases[] = {
        {"<A href=\"x\"></A>", "x", "new", true, "<A href=\"x\">new</A>"},
        {"<A href=\"x\">1</A><A href=\"x\">2</A>", "x", "3", true, "<A href=\"x\">3</A><A href=\"x\">2</A>"},
        {"<A href=\"tosend\">email</A>", "Tosend", "fax", true, "<A href=\"tosend\">fax</A>"},
        {"<A href=\"x\">v</A>", "x", "v", true, "<A href=\"x\">v</A>"},
        {"<A href=\"x\">a&amp;b</A>", "x", "c", true, "<A href=\"x\">c</A>"},
        {"<A href=\"timeout\">5</A><A href=\"time\">5</A>", "time", "6", true,
         "<A href=\"timeout\">5</A><A href=\"time\">6</A>"},
        {"<A href=\"x\">v</a>", "x", "w", true, "<A href=\"x\">w</a>"},
        // Not directly followed by its closing tag: nothing changes, not even a later parameter.
        {"<A href=\"x\">v<B></B></A><A href=\"y\">v</A>", "x", "w", true,
         "<A href=\"x\">v<B></B></A><A href=\"y\">v</A>"},
        {"<A href=\"x\">v</A>", "y", "w", false, "<A href=\"x\">v</A>"},
        {"<A href=\"x\">v</A>", "x", "a<B>b", true, "<A href=\"x\">a&lt;B&gt;b</A>"},
        {"<A href=\"x\">v</A>", "x", "&lt; \"q\"", true, "<A href=\"x\">&amp;lt; &quot;q&quot;</A>"},
    };
    for (const Case& c : cases) {
        std::string markup = c.markup;
        EXPECT_EQ(ReplaceParamValue(markup, c.name, c.newValue), c.found) << c.markup;
        EXPECT_EQ(markup, c.result) << c.markup;
    }
}

TEST(Params, ValueWithLessThanStaysReadableAndRewritable)
{
    std::string markup = "<A href=\"x\">1</A> <A href=\"y\">2</A>";
    ASSERT_TRUE(ReplaceParamValue(markup, "x", "a</A><B>b"));
    // The first less-than sign ends a value, so an unescaped one would cut this down to "a". The
    // lookup returns the escaped form undecoded.
    EXPECT_EQ(FindParamValue(markup, "x"), "a&lt;/A&gt;&lt;B&gt;b");
    EXPECT_EQ(FindParamValue(markup, "y"), "2");
    ASSERT_TRUE(ReplaceParamValue(markup, "x", "z"));
    EXPECT_EQ(markup, "<A href=\"x\">z</A> <A href=\"y\">2</A>");
}

// A written value reads back exactly, and never poses as another parameter,
// before or after it.
TEST(Params, WrittenValueRoundTripsAndStaysInsideItsAnchor)
{
    // Ampersands are escaped too: a&amp;b is stored as a&amp;amp;b, and decoding once gives back
    // a&amp;b, not a&b.
    const char* values[] = {"BeOS <5>", "x href=\"y\">evil", "a&amp;b", "&LT;", "\"\"", "</A><A href=\"y\">"};
    for (const char* value : values) {
        std::string markup = "<A href=\"w\">1</A> <A href=\"x\">2</A> <A href=\"y\">3</A>";
        ASSERT_TRUE(ReplaceParamValue(markup, "x", value));
        EXPECT_EQ(DecodeEntities(*FindParamValue(markup, "x")), value) << value;
        EXPECT_EQ(FindParamValue(markup, "w"), "1") << value;
        EXPECT_EQ(FindParamValue(markup, "y"), "3") << value;
        // If the value of x held a live opener for y, this write would land inside x, since the
        // first match is the one replaced.
        ASSERT_TRUE(ReplaceParamValue(markup, "y", "NEW"));
        EXPECT_EQ(DecodeEntities(*FindParamValue(markup, "x")), value) << value;
        EXPECT_EQ(FindParamValue(markup, "y"), "NEW") << value;
    }
}
