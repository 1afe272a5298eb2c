/*
 * Pins down the markup's text helpers by small inputs and their exact results. Positions count
 * from 1 throughout, so 0 is free to mean "not found" in the searches and "no error" in the
 * integer reader. The integer cases run as a parameterised test, one per table entry; the other
 * tests are plain lists of calls that share nothing.
 */
#include "markup/TextUtils.h"

#include <gtest/gtest.h>

using namespace lumetta;

TEST(TextUtils, FindNoCase)
{
    EXPECT_EQ(FindNoCase("<img", "x<IMG src"), 2);
    EXPECT_EQ(FindNoCase("", "abc"), 0);
    EXPECT_EQ(FindNoCase("a", ""), 0);
    EXPECT_EQ(FindNoCase("\xe9", "\xc9"), 0); // bytes above 0x7F are not folded
    EXPECT_EQ(FindNoCase("ab", "aaAB"), 3);   // the case found first is passed when the rest differs
    EXPECT_EQ(FindNoCase("hRef", "H h href"), 5);
    EXPECT_EQ(FindNoCase("abc", "ab"), 0);
    EXPECT_EQ(FindNoCase("1=", "x1=1"), 2); // a first character without cases
    // Starts at a value no search returns, so the check on pos shows that the call wrote it.
    int pos = -1;
    EXPECT_EQ(FindNoCasePos("B", "abc", pos), 2);
    EXPECT_EQ(pos, 2);
}

TEST(TextUtils, PieceAndRemoval)
{
    EXPECT_EQ(Piece("abcdef", 3, -1), "");
    // Piece takes a start of 0 as 1 and still gives two characters, while Removed leaves the text
    // whole for the same start.
    EXPECT_EQ(Piece("abcdef", 0, 2), "ab");
    EXPECT_EQ(Piece("abcdef", 5, 10), "ef");
    EXPECT_EQ(Piece("abcdef", 7, 1), "");
    EXPECT_EQ(Piece("", 1, 1), "");
    EXPECT_EQ(Removed("abcdef", 0, 2), "abcdef");
    EXPECT_EQ(Removed("abcdef", 7, 2), "abcdef");
    EXPECT_EQ(Removed("abcdef", 2, 0), "abcdef");
    EXPECT_EQ(Removed("abcdef", 2, 2), "adef");
    EXPECT_EQ(Removed("abcdef", 5, 9), "abcd");
}

// errorPos is the position of the first character that does not fit, one past the end when the
// text stops too early, and 0 when all of it was read. value is what had been read up to there.
struct ReadIntegerCase {
    const char* text;
    int value;
    int errorPos;
};

class ReadIntegerTest : public testing::TestWithParam<ReadIntegerCase> {};

TEST_P(ReadIntegerTest, ValueAndErrorPos)
{
    const auto& c = GetParam();
    const ReadIntegerResult r = ReadInteger(c.text);
    EXPECT_EQ(r.Value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.ErrorPos, c.errorPos) << '"' << c.text << '"';
}

// Reading stops before the digit that would overflow: 2147483648 keeps 214748364 and reports
// character 10, and $80000000 keeps 0x8000000, or 134217728, and reports character 9, the dollar
// sign being counted. Leading spaces are skipped, a leading tab is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIntegerTest,
    testing::Values(ReadIntegerCase{"-7", -7, 0}, ReadIntegerCase{" 12", 12, 0}, ReadIntegerCase{"12 ", 12, 3},
                    ReadIntegerCase{"", 0, 1}, ReadIntegerCase{"$ff", 255, 0}, ReadIntegerCase{"0x10", 0, 2},
                    ReadIntegerCase{"+", 0, 2}, ReadIntegerCase{"\t5", 0, 1}, ReadIntegerCase{"20px", 20, 3},
                    ReadIntegerCase{"-$1", 0, 2}, ReadIntegerCase{"2147483647", 2147483647, 0},
                    ReadIntegerCase{"-2147483648", -2147483647 - 1, 0}, ReadIntegerCase{"2147483648", 214748364, 10},
                    ReadIntegerCase{"99999999999999999999", 999999999, 10}, ReadIntegerCase{"$7FFFFFFF", 2147483647, 0},
                    ReadIntegerCase{"$80000000", 134217728, 9}));

// The error is dropped but the digits before it count, so "12px" gives 12 and "abc", with none,
// gives 0.
TEST(TextUtils, ParseIntOrZero)
{
    EXPECT_EQ(ParseIntOrZero("12"), 12);
    EXPECT_EQ(ParseIntOrZero(" 12"), 12);
    EXPECT_EQ(ParseIntOrZero("12px"), 12);
    EXPECT_EQ(ParseIntOrZero("$1F"), 31);
    EXPECT_EQ(ParseIntOrZero("abc"), 0);
    EXPECT_EQ(ParseIntOrZero(""), 0);
}

TEST(TextUtils, UnwrapHashTags)
{
    EXPECT_EQ(UnwrapHashTags("a <#FF0000> b"), "a #FF0000 b");
    EXPECT_EQ(UnwrapHashTags("<#x"), "#x");
    // The first '>' after the hash tag goes, even when it belongs to another tag.
    EXPECT_EQ(UnwrapHashTags("<#a <B>c"), "#a <Bc");
    EXPECT_EQ(UnwrapHashTags("<#a><#b>"), "#a<#b>");
    EXPECT_EQ(UnwrapHashTags("plain"), "plain");
    EXPECT_EQ(UnwrapHashTags("<<#x>>"), "<#x>");
}

TEST(TextUtils, ReplaceFirst)
{
    EXPECT_EQ(ReplaceFirst("abcabc", "bc", "X"), "aXabc");
    EXPECT_EQ(ReplaceFirst("abc", "B", "X"), "abc");
    EXPECT_EQ(ReplaceFirst("", "a", "X"), "");
    EXPECT_EQ(ReplaceFirst("abc", "", "X"), "abc");
}

TEST(TextUtils, SplitLinesKeepsAnEmptyLastLine)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a"), Lines{"a"});
    EXPECT_EQ(SplitLines("a\r\n"), Lines{"a"});
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitLines("a\rb\nc\r\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("\n\r"), (Lines{"", ""}));
    // Each line gets its own break, so the empty last line survives: splitting this text gives
    // both lines again.
    EXPECT_EQ(JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}
