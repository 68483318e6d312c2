/*
 * Checks the conversions between text and int: which texts StrToInt accepts, which it refuses with
 * EConvertError, how the error message shows the refused text, and what IntToStr writes. Most
 * tests run a table of cases, each under a trace that names the case which failed. The messages
 * are obtained through ConvertErrorMessage, which is given the text to convert.
 */
#include "ConvertError.h"
#include "vcl/System.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using test::ConvertErrorMessage;

// A Count of zero or less gives an empty string.
std::string Repeated(const std::string& Piece, int Count)
{
    std::string Text;
    for (int I = 0; I < Count; ++I) Text += Piece;
    return Text;
}

TEST(StrToIntTest, AcceptsSignedDecimalsInTheIntRange)
{
    // Spaces and tabs around the number are skipped, and leading zeros do not count towards its
    // size, so even 10000 of them before a 7 are fine. Both ends of the int range are included.
    const struct
    {
        std::string Text;
        int Value;
    } Cases[] = {
        {"0", 0},
        {"42", 42},
        {"+5", 5},
        {"-0", 0},
        {"-12", -12},
        {" 42 ", 42},
        {"\t-7\t", -7},
        {" \t 9 \t ", 9},
        {"0000000000042", 42},
        {"2147483647", INT_MAX},
        {"+2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-000000000002147483648", INT_MIN},
        {Repeated("0", 10000) + "7", 7},
    };
    for (const auto& Case : Cases) {
        // Shortened because one case is 10001 characters long.
        SCOPED_TRACE("text: '" + Case.Text.substr(0, 40) + "'");
        EXPECT_EQ(StrToInt(Case.Text), Case.Value);
    }
}

TEST(StrToIntTest, RejectsEverythingElse)
{
    // Strings and not char pointers, because the cases with a NUL inside need an explicit length.
    // Some literals are split so that an escape does not swallow the digits after it: "\0"
    // followed directly by 2 would be read as a single octal escape.
    const std::string Cases[] = {
        "",
        " ",
        " \t ",
        "abc",
        "12abc",
        "0x10",
        "$10",
        "4 2",
        "--5",
        "++5",
        "+-5",
        "5-",
        "-",
        "+",
        "- 5",
        "1e3",
        "1.0",
        "\n42",
        "42\r",
        "\xC2\xA0"
        "42",                       // no-break space
        "\xD9\xA4\xD9\xA2",         // Arabic-Indic digits
        "\xEF\xBC\x94\xEF\xBC\x92", // full-width digits
        std::string("4\0"
                    "2",
                    3),         // NUL inside
        std::string("42\0", 3), // NUL at the end
        "2147483648",
        "-2147483649",
        "4294967338",           // 2^32 + 42: wraps to 42 in 32 bits
        "18446744073709551658", // 2^64 + 42: wraps to 42 in 64 bits
        Repeated("9", 10000),
    };
    for (const std::string& Text : Cases) {
        SCOPED_TRACE("text: '" + Text.substr(0, 40) + "'");
        EXPECT_THROW(StrToInt(Text), EConvertError);
    }
}

TEST(StrToIntTest, ErrorMessageQuotesTheTextAsGiven)
{
    EXPECT_EQ(ConvertErrorMessage("abc"), "'abc' is not a valid integer value");
    // The message keeps the outer spaces that the conversion itself would skip.
    EXPECT_EQ(ConvertErrorMessage(" 4 2 "), "' 4 2 ' is not a valid integer value");
    EXPECT_EQ(ConvertErrorMessage(""), "'' is not a valid integer value");
}

TEST(StrToIntTest, ErrorMessageShortensTextBeyond64Characters)
{
    const std::string Suffix = "' is not a valid integer value";
    EXPECT_EQ(ConvertErrorMessage(Repeated("a", 64)), "'" + Repeated("a", 64) + Suffix);
    // The limit applies to the quoted text alone: 65 letters are cut to 64, and the dots come on
    // top.
    EXPECT_EQ(ConvertErrorMessage(Repeated("a", 65)), "'" + Repeated("a", 64) + "..." + Suffix);
    EXPECT_EQ(ConvertErrorMessage(Repeated("9", 10000)), "'" + Repeated("9", 64) + "..." + Suffix);
    // Characters are counted, not bytes: 64 two-byte letters fit, and a cut never splits one.
    EXPECT_EQ(ConvertErrorMessage(Repeated("\xC3\xA9", 64)), "'" + Repeated("\xC3\xA9", 64) + Suffix);
    // 71 characters in all, so the x and 63 euro signs make up the 64 that are kept. They take 190
    // bytes.
    EXPECT_EQ(ConvertErrorMessage("x" + Repeated("\xE2\x82\xAC", 70)),
              "'x" + Repeated("\xE2\x82\xAC", 63) + "..." + Suffix);
}

TEST(StrToIntTest, ErrorMessageReplacesInvalidUtf8)
{
    const std::string Replacement = "\xEF\xBF\xBD";
    // A sequence that is merely cut off becomes one replacement, even with two bytes. Overlong,
    // surrogate and out-of-range forms give one for each byte, so \xF4\x90\x80\x80 shows four.
    const struct
    {
        std::string Text;
        std::string Shown;
    } Cases[] = {
        {"a\xFF"
         "b",
         "a" + Replacement + "b"},
        {"\x80", Replacement},
        {"\xE2\x82", Replacement}, // cut-off sequence
        {"\xE2\x82"
         "1",
         Replacement + "1"},
        {"\xC0\xAF", Replacement + Replacement},                   // overlong '/'
        {"\xED\xA0\x80", Replacement + Replacement + Replacement}, // surrogate
        {"\xF4\x90\x80\x80", Repeated(Replacement, 4)},            // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // valid four-byte form
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("case shown as: " + Case.Shown);
        EXPECT_EQ(ConvertErrorMessage(Case.Text), "'" + Case.Shown + "' is not a valid integer value");
    }
    // Each replaced byte counts as one character towards the limit.
    EXPECT_EQ(ConvertErrorMessage(Repeated("\xFF", 65)),
              "'" + Repeated(Replacement, 64) + "...' is not a valid integer value");
}

TEST(IntToStrTest, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(7), "7");
    EXPECT_EQ(IntToStr(-12), "-12");
    // No thousands separator is written.
    EXPECT_EQ(IntToStr(1000), "1000");
    // INT_MIN has no positive counterpart in an int, so its digits cannot be had by negating it
    // first.
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
}

} // namespace
