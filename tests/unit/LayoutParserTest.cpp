/*
 * Feeds layout texts to ParseLayout and compares the resulting tree of objects, properties and
 * values, or the error it throws. ParseText is the common way in, ParseValue wraps a single value
 * in a minimal object, and the Expect helpers compare one property or object together with its
 * source line. Well-formed input is covered by a whole form and by tables of strings, integers,
 * sets and binary data. Malformed input has to end in an EReadError whose message names the
 * resource, the line and the reason. The last tests cover the nesting limit and a text cut off at
 * every length.
 */
#include "classes/LayoutParser.h"

#include "vcl/System.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

using vcl::LayoutObject;
using vcl::LayoutProperty;
using vcl::LayoutValue;
using vcl::ParseLayout;

namespace {

// Both the tree test and the truncation test use this text. The numbers at the right are the line
// numbers the tree test expects, so a line added or removed here shifts the expectations after it.
const std::string OptionLayout =
    "object OptionForm: TOptionForm\n"                                         // 1
    "  Left = 336\n"                                                           // 2
    "  Caption = 'Option'\n"                                                   // 3
    "  BorderIcons = []\n"                                                     // 4
    "  Font.Height = -11\n"                                                    // 5
    "  Color = clBtnFace\n"                                                    // 6
    "  OldCreateOrder = False\n"                                               // 7
    "  Tag = $1F\n"                                                            // 8
    "  object OkBitBtn: TBitBtn\n"                                             // 9
    "    Left = 104\n"                                                         // 10
    "    Caption = 'OK'\n"                                                     // 11
    "    OnClick = OkBitBtnClick\n"                                            // 12
    "    Glyph.Data = {\n"                                                     // 13
    "      7E010000424D7E01000000000000760000002800000024000000120000000100\n" // 14
    "      0400}\n"                                                            // 15
    "    NumGlyphs = 2\n"                                                      // 16
    "  end\n"                                                                  // 17
    "  Font.Style = [fsBold, fsItalic]\n"                                      // 18
    "  object Panel: TPanel\n"                                                 // 19
    "    Hint = 'it''s'#13#10 +\n"                                             // 20
    "      'done'\n"                                                           // 21
    "    object Label1: TLabel\n"                                              // 22
    "    end\n"                                                                // 23
    "  end\n"                                                                  // 24
    "end\n";                                                                   // 25

// The text is copied to a buffer of its exact size, without the terminating NUL a std::string
// keeps, so that the sanitizer build catches any read past its end.
LayoutObject ParseText(const std::string& Text)
{
    const std::vector<char> Exact(Text.begin(), Text.end());
    // The view must not outlive Exact, which goes when this function returns. The resulting
    // objects are returned by value and are used long after that.
    return ParseLayout(std::string_view(Exact.data(), Exact.size()), "TTESTFORM");
}

// The value of P in a one-property layout.
LayoutValue ParseValue(const std::string& ValueText)
{
    const LayoutObject Root = ParseText("object F: TF\n  P = " + ValueText + "\nend\n");
    // A function that returns a value cannot use ASSERT_EQ, so it throws, which the test framework
    // reports as a failure. Without the check the next line would read a missing element if the
    // parser had dropped the property.
    if (Root.Properties.size() != 1) throw std::logic_error("expected exactly one property");
    return Root.Properties[0].Value;
}

void ExpectProperty(const LayoutProperty& Property, const std::string& Name, int Line)
{
    // The name is passed along as the failure text in all these helpers, since the line of the
    // failing check is the same for every property.
    EXPECT_EQ(Property.Name, Name);
    EXPECT_EQ(Property.Line, Line) << Name;
}

void ExpectInteger(const LayoutProperty& Property, const std::string& Name, int Line, long long Value)
{
    ExpectProperty(Property, Name, Line);
    EXPECT_EQ(Property.Value.Type, LayoutValue::Kind::Integer) << Name;
    EXPECT_EQ(Property.Value.Integer, Value) << Name;
}

void ExpectText(const LayoutProperty& Property, const std::string& Name, int Line, LayoutValue::Kind Kind,
                const std::string& Text)
{
    ExpectProperty(Property, Name, Line);
    // Strings and identifiers both keep their content in Text, so only the kind tells the string
    // 'False' from the bare word False.
    EXPECT_EQ(Property.Value.Type, Kind) << Name;
    EXPECT_EQ(Property.Value.Text, Text) << Name;
}

void ExpectSet(const LayoutProperty& Property, const std::string& Name, int Line,
               const std::vector<std::string>& Items)
{
    ExpectProperty(Property, Name, Line);
    EXPECT_EQ(Property.Value.Type, LayoutValue::Kind::Set) << Name;
    EXPECT_EQ(Property.Value.Items, Items) << Name;
}

void ExpectObject(const LayoutObject& Object, const std::string& Name, const std::string& ClassName, int Line)
{
    EXPECT_EQ(Object.Name, Name);
    EXPECT_EQ(Object.ClassName, ClassName) << Name;
    EXPECT_EQ(Object.Line, Line) << Name;
}

TEST(LayoutParserTest, ReadsAFormIntoATree)
{
    const LayoutObject Form = ParseText(OptionLayout);
    using Kind = LayoutValue::Kind;

    ExpectObject(Form, "OptionForm", "TOptionForm", 1);
    // The counts are asserted before anything is indexed, so a parser that loses an element fails
    // here and does not lead to a read outside the vector.
    ASSERT_EQ(Form.Properties.size(), 8u);
    ASSERT_EQ(Form.Children.size(), 2u);
    ExpectInteger(Form.Properties[0], "Left", 2, 336);
    ExpectText(Form.Properties[1], "Caption", 3, Kind::String, "Option");
    ExpectSet(Form.Properties[2], "BorderIcons", 4, {});
    ExpectInteger(Form.Properties[3], "Font.Height", 5, -11);
    ExpectText(Form.Properties[4], "Color", 6, Kind::Identifier, "clBtnFace");
    ExpectText(Form.Properties[5], "OldCreateOrder", 7, Kind::Identifier, "False");
    // The source has $1F, a hexadecimal number: 1 * 16 + 15 = 31.
    ExpectInteger(Form.Properties[6], "Tag", 8, 31);
    ExpectSet(Form.Properties[7], "Font.Style", 18, {"fsBold", "fsItalic"});

    const LayoutObject& Button = Form.Children[0];
    ExpectObject(Button, "OkBitBtn", "TBitBtn", 9);
    ASSERT_EQ(Button.Properties.size(), 5u);
    EXPECT_TRUE(Button.Children.empty());
    ExpectInteger(Button.Properties[0], "Left", 10, 104);
    ExpectText(Button.Properties[1], "Caption", 11, Kind::String, "OK");
    ExpectText(Button.Properties[2], "OnClick", 12, Kind::Identifier, "OkBitBtnClick");
    // A dotted name stays one string; the parser does not split it into an object and its
    // property.
    ExpectProperty(Button.Properties[3], "Glyph.Data", 13);
    EXPECT_EQ(Button.Properties[3].Value.Type, Kind::Binary);
    const std::vector<std::uint8_t> Glyph = {
        0x7E, 0x01, 0x00, 0x00, 0x42, 0x4D, 0x7E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00,
        0x00, 0x28, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00};
    EXPECT_EQ(Button.Properties[3].Value.Bytes, Glyph);
    ExpectInteger(Button.Properties[4], "NumGlyphs", 16, 2);

    const LayoutObject& Panel = Form.Children[1];
    ExpectObject(Panel, "Panel", "TPanel", 19);
    ASSERT_EQ(Panel.Properties.size(), 1u);
    ASSERT_EQ(Panel.Children.size(), 1u);
    ExpectText(Panel.Properties[0], "Hint", 20, Kind::String, "it's\r\ndone");
    ExpectObject(Panel.Children[0], "Label1", "TLabel", 22);
    EXPECT_TRUE(Panel.Children[0].Properties.empty());
    EXPECT_TRUE(Panel.Children[0].Children.empty());
}

TEST(LayoutParserTest, KeywordsIgnoreCaseAndLinesEndInCrLf)
{
    const LayoutObject Form = ParseText("OBJECT Form1: TForm1\r\n"
                                        "  Left = 1\r\n"
                                        "  Object Edit1: TEdit\r\n"
                                        "    Top = 2\r\n"
                                        "  END\r\n"
                                        "End\r\n\r\n\t ");
    ExpectObject(Form, "Form1", "TForm1", 1);
    ASSERT_EQ(Form.Properties.size(), 1u);
    ASSERT_EQ(Form.Children.size(), 1u);
    ExpectInteger(Form.Properties[0], "Left", 2, 1);
    ExpectObject(Form.Children[0], "Edit1", "TEdit", 3);
    ASSERT_EQ(Form.Children[0].Properties.size(), 1u);
    ExpectInteger(Form.Children[0].Properties[0], "Top", 4, 2);
}

TEST(LayoutParserTest, DecodesStringForms)
{
    // Quoted parts and # codes join directly, while a + also joins across a line break, whether it
    // ends one line or starts the next. Codes are code points and come out as UTF-8: #233 gives
    // the two bytes C3 A9. The pairs 127 and 128, 2047 and 2048, 65535 and 65536 lie on either
    // side of a change in encoded length, and 55295 and 57344 are the neighbours of the surrogate
    // range, which is refused.
    const struct
    {
        std::string Source;
        std::string Text;
    } Cases[] = {
        {"'Option'", "Option"},
        {"''", ""},
        {"'it''s'", "it's"},
        {"''''", "'"},
        {"'a''''b'", "a''b"},
        {"#39", "'"},
        {"#0065", "A"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"#72#105", "Hi"},
        {"'a' + 'b'", "ab"},
        {"'a' +\n    'b' +\n    #33", "ab!"},
        {"'a'\n  + 'b'", "ab"},
        {"'  padded  '", "  padded  "},
        {"'{[#=]}'", "{[#=]}"},
        {"'Gr\xC3\xBC\xC3\x9F'", "Gr\xC3\xBC\xC3\x9F"}, // taken byte for byte
        {"#127", "\x7F"},
        {"#128", "\xC2\x80"},
        {"#233", "\xC3\xA9"},
        {"#2047", "\xDF\xBF"},
        {"#2048", "\xE0\xA0\x80"},
        {"#8364", "\xE2\x82\xAC"},
        {"#55295", "\xED\x9F\xBF"},
        {"#57344", "\xEE\x80\x80"},
        {"#65535", "\xEF\xBF\xBF"},
        {"#65536", "\xF0\x90\x80\x80"},
        {"#128512", "\xF0\x9F\x98\x80"},
        {"#1114111", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("value: " + Case.Source);
        const LayoutValue Value = ParseValue(Case.Source);
        EXPECT_EQ(Value.Type, LayoutValue::Kind::String);
        EXPECT_EQ(Value.Text, Case.Text);
    }
}

TEST(LayoutParserTest, ReadsIntegersToTheEndsOfLongLong)
{
    // The magnitude 9223372036854775808 is one more than LLONG_MAX and is valid only with a minus
    // sign. A parser that read it into a long long and negated it afterwards would overflow, so
    // the lowest value is tested in both notations. Leading zeros do not change the base: 007 is
    // 7.
    const struct
    {
        std::string Source;
        long long Integer;
    } Cases[] = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"-11", -11},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"$7FFFFFFFFFFFFFFF", LLONG_MAX},
        {"-$8000000000000000", LLONG_MIN},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("value: " + Case.Source);
        const LayoutValue Value = ParseValue(Case.Source);
        EXPECT_EQ(Value.Type, LayoutValue::Kind::Integer);
        EXPECT_EQ(Value.Integer, Case.Integer);
    }
}

TEST(LayoutParserTest, ReadsSetsAndBinaryAcrossLines)
{
    // Blanks and line breaks may stand after the bracket and around the commas, and are not part
    // of the item names.
    const LayoutValue Set = ParseValue("[\n    akLeft ,akTop,\n    akRight]");
    EXPECT_EQ(Set.Type, LayoutValue::Kind::Set);
    EXPECT_EQ(Set.Items, (std::vector<std::string>{"akLeft", "akTop", "akRight"}));

    // Blanks are allowed between the pairs of digits, not within one: {A B} is among the malformed
    // layouts below. Digits may be upper or lower case.
    const LayoutValue Binary = ParseValue("{ 00 ff\n\t7e\r\n}");
    EXPECT_EQ(Binary.Type, LayoutValue::Kind::Binary);
    EXPECT_EQ(Binary.Bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0x7E}));

    const LayoutValue Empty = ParseValue("{}");
    EXPECT_EQ(Empty.Type, LayoutValue::Kind::Binary);
    EXPECT_TRUE(Empty.Bytes.empty());
}

TEST(LayoutParserTest, RejectsMalformedLayoutsWithLineAndReason)
{
    // Each layout is wrapped so that the faulty part sits on line 2, unless it is whole.
    const std::string Head = "object F: TF\n";
    // Some numbers are chosen to catch overflow. 18446744073709551658 is 2^64 + 42 and #4294967361
    // is 2^32 + 65, so arithmetic that wrapped around would quietly accept them as 42 and as the
    // letter A. The case with an embedded NUL passes its length of 15, because the text would
    // otherwise end at that NUL.
    const struct
    {
        std::string Text;
        int Line;
        // Only a part of the message, so that a case need not spell out the rest, such as the name
        // of the object.
        std::string Fragment;
    } Cases[] = {
        {"", 1, "expected 'object'"},
        {"\n\n  end\n", 3, "expected 'object'"},
        {"Left = 1\n", 1, "expected 'object'"},
        {"object : TF\nend", 1, "expected object name"},
        {"object F TF\nend", 1, "expected ':' after object name"},
        {"object F:\nend", 1, "expected class name"},
        {"object F: 5\nend", 1, "expected class name"},
        {Head + "  Left 1\nend", 2, "expected '=' after property name"},
        {Head + "  Left\n  = 1\nend", 2, "expected '=' after property name"},
        {Head + "  Left =\n  1\nend", 2, "expected value"},
        {Head + "  Left = ?\nend", 2, "expected value"},
        {Head + "  = 1\nend", 2, "expected property name, 'object' or 'end'"},
        {Head + "  Font. = 1\nend", 2, "expected identifier after '.'"},
        {Head + "  Font..Height = 1\nend", 2, "expected identifier after '.'"},
        {Head + "  Left = 1\n", 3, "missing 'end'"},
        {Head + "  object B: TB\nend", 3, "missing 'end' for object F"},
        {Head + "end\nobject G: TG\nend", 3, "unexpected text after the final 'end'"},
        {Head + "end\nx", 3, "unexpected text after the final 'end'"},
        {Head + "  Left = 12abc\nend", 2, "invalid integer"},
        {Head + "  Left = 1.5\nend", 2, "invalid integer"},
        {Head + "  Left = -\nend", 2, "expected digits after '-'"},
        {Head + "  Left = $\nend", 2, "expected hexadecimal digits after '$'"},
        {Head + "  Left = $1G\nend", 2, "invalid integer"},
        {Head + "  Left = 9223372036854775808\nend", 2, "integer out of range"},
        {Head + "  Left = -9223372036854775809\nend", 2, "integer out of range"},
        {Head + "  Left = $8000000000000000\nend", 2, "integer out of range"},
        {Head + "  Left = 18446744073709551658\nend", 2, "integer out of range"},
        {Head + "  Left = " + std::string(10000, '9') + "\nend", 2, "integer out of range"},
        {Head + "  Caption = 'abc\nend", 2, "unterminated string"},
        {Head + "  Caption = 'abc", 2, "unterminated string"},
        {Head + "  Caption = 'abc\n  Hint = 'x'\nend", 2, "unterminated string"},
        {Head + "  Caption = 'it''\nend", 2, "unterminated string"},
        {Head + "  Caption = #\nend", 2, "expected decimal character code after '#'"},
        {Head + "  Caption = #$41\nend", 2, "expected decimal character code after '#'"},
        {Head + "  Caption = #0\nend", 2, "invalid character code #0"},
        {Head + "  Caption = #55296\nend", 2, "invalid character code #55296"},
        {Head + "  Caption = #57343\nend", 2, "invalid character code #57343"},
        {Head + "  Caption = #1114112\nend", 2, "character code out of range"},
        {Head + "  Caption = #4294967361\nend", 2, "character code out of range"},
        {Head + "  Caption = #65x\nend", 2, "invalid character code"},
        {Head + "  Caption = 'a' +\nend", 3, "expected string after '+'"},
        {Head + "  Caption = 'a' + b\nend", 2, "expected string after '+'"},
        {Head + "  Anchors = [akLeft,]\nend", 2, "expected identifier in set"},
        {Head + "  Anchors = [1]\nend", 2, "expected identifier in set"},
        {Head + "  Anchors = [akLeft akTop]\nend", 2, "expected ',' or ']' in set"},
        {Head + "  Anchors = [akLeft,\n", 2, "unterminated set"},
        {Head + "  Data = {ABC}\nend", 2, "odd number of hex digits"},
        {Head + "  Data = {A B}\nend", 2, "odd number of hex digits"},
        {Head + "  Data = {AB\n  C}\nend", 3, "odd number of hex digits"},
        {Head + "  Data = {AG}\nend", 2, "invalid character in binary data"},
        {Head + "  Data = {0x10}\nend", 2, "invalid character in binary data"},
        {Head + "  Data = {AB\n  CD\n", 2, "unterminated binary data"},
        {Head + "  \xC3\xA9 = 1\nend", 2, "expected property name, 'object' or 'end'"},
        {Head + "  L\xC3\xA9 = 1\nend", 2, "expected '=' after property name"},
        {Head + "  Left = \xC3\xA9\nend", 2, "expected value"},
        {Head + std::string("  Left\0 = 1\nend", 15), 2, "expected '=' after property name"},
        {Head + "  // comment\nend", 2, "expected property name, 'object' or 'end'"},
    };
    for (const auto& Case : Cases) {
        // Shortened because one of the cases holds ten thousand digits.
        SCOPED_TRACE("layout: " + Case.Text.substr(0, 60));
        try {
            ParseText(Case.Text);
            ADD_FAILURE() << "no EReadError";
        } catch (const EReadError& Error) {
            const std::string Message = Error.Message();
            EXPECT_EQ(Message.rfind("TTESTFORM, line " + std::to_string(Case.Line) + ": ", 0), 0u) << Message;
            EXPECT_NE(Message.find(Case.Fragment), std::string::npos) << Message;
        }
    }
}

std::string NestedLayout(int Depth)
{
    std::string Text;
    // Every object opens on a line of its own, so the object at depth N stands on line N and is
    // named O followed by N - 1.
    for (int I = 0; I < Depth; ++I) Text += "object O" + std::to_string(I) + ": TO\n";
    for (int I = 0; I < Depth; ++I) Text += "end\n";
    return Text;
}

TEST(LayoutParserTest, AcceptsNestingUpTo32Objects)
{
    const LayoutObject Root = ParseText(NestedLayout(32));
    const LayoutObject* Innermost = &Root;
    // The root is counted as the first level, so 32 levels means the root and 31 objects inside
    // one another.
    int Depth = 1;
    while (!Innermost->Children.empty()) {
        Innermost = &Innermost->Children[0];
        ++Depth;
    }
    EXPECT_EQ(Depth, 32);
    EXPECT_EQ(Innermost->Name, "O31");
    EXPECT_EQ(Innermost->Line, 32);
}

TEST(LayoutParserTest, RejectsNestingDeeperThan32Objects)
{
    // Both depths must give the same message, at the line of the 33rd object. The parser therefore
    // stops at the limit and does not follow the deeper input, which could exhaust the stack if
    // each level took a call.
    for (const int Depth : {33, 100000}) {
        SCOPED_TRACE("depth " + std::to_string(Depth));
        try {
            ParseText(NestedLayout(Depth));
            ADD_FAILURE() << "no EReadError";
        } catch (const EReadError& Error) {
            EXPECT_EQ(Error.Message(), "TTESTFORM, line 33: objects nested deeper than 32 levels");
        }
    }
}

// Cutting a layout anywhere must give a clean error, never a read past the end of the text;
// only the cuts that keep the final 'end' still parse.
TEST(LayoutParserTest, EveryTruncationFailsCleanly)
{
    // The position just behind the final end. Only the line break follows it, so exactly two
    // lengths parse: this one and the full text.
    const std::size_t ShortestComplete = OptionLayout.rfind("end") + 3;
    for (std::size_t Length = 0; Length <= OptionLayout.size(); ++Length) {
        SCOPED_TRACE("first " + std::to_string(Length) + " bytes");
        // A separate string for each length, which ParseText then copies into a buffer of just
        // that size, so a read past the cut does not land in the rest of the layout.
        const std::string Cut = OptionLayout.substr(0, Length);
        if (Length >= ShortestComplete)
            EXPECT_NO_THROW(ParseText(Cut));
        else
            EXPECT_THROW(ParseText(Cut), EReadError);
    }
}

} // namespace
