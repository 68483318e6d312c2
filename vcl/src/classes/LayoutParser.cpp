/*
 * Turns the text of a layout into a tree of objects, properties and values by recursive descent.
 * ReadLayout takes the 'object' keyword, ReadObject the name and class, and ReadBody loops over
 * properties and nested objects until the matching 'end', calling ReadObject again for children.
 * ReadValue picks a value's reader from its first byte, without backtracking. The readers share
 * one position and one line counter, which Advance moves together. The first error throws
 * EReadError, so the caller gets the whole tree or nothing.
 */
#include "classes/LayoutParser.h"

#include "system/Utf8.h"

#include "vcl/System.h"

#include <limits>

namespace vcl {
namespace {

// Deeper nesting is refused; this also bounds the recursion of the reader.
constexpr int MaxNestingDepth = 32;

constexpr std::uint32_t MaxCodePoint = 0x10FFFF;

bool IsSpace(int C)
{
    return C == ' ' || C == '\t';
}

bool IsBlank(int C)
{
    return IsSpace(C) || C == '\r' || C == '\n';
}

bool IsDigit(int C)
{
    return C >= '0' && C <= '9';
}

// Only ASCII letters: bytes of UTF-8 sequences never start or continue a name.
bool IsNameStart(int C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsNameChar(int C)
{
    return IsNameStart(C) || IsDigit(C);
}

int HexDigitValue(int C)
{
    if (IsDigit(C)) return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

// In base 10 a hex letter is no digit: 'A' gives 10, which is not below 10, so the result is -1.
// The -1 for other bytes and for the end of text passes through unchanged.
int DigitValue(int C, int Base)
{
    const int Value = HexDigitValue(C);
    return Value < Base ? Value : -1;
}

// Keyword must be given in lower case, as only Word is folded: 'END' and 'End' both match "end".
bool IsKeyword(std::string_view Word, std::string_view Keyword)
{
    if (Word.size() != Keyword.size()) return false;
    for (std::size_t I = 0; I < Word.size(); ++I) {
        const char Lower =
            Word[I] >= 'A' && Word[I] <= 'Z' ? static_cast<char>(Word[I] - 'A' + 'a') : Word[I];
        if (Lower != Keyword[I]) return false;
    }
    return true;
}

// These code points are halves of UTF-16 pairs and no characters by themselves, so valid UTF-8
// cannot hold them.
bool IsSurrogate(std::uint32_t CodePoint)
{
    return CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
}

// Reads the text form byte by byte. Every look at the input goes through Peek, which answers
// EndOfText past the last byte, so no input can make the reader run off its end.
//
// A property's name, its '=' and the start of its value share a line, and so do the words of
// an object's header; strings joined by '+', sets and binary data may go on over lines.
class TextFormParser
{
public:
    TextFormParser(std::string_view Text, const std::string& Source) : FText(Text), FSource(Source) {}

    LayoutObject ReadLayout();

private:
    static constexpr int EndOfText = -1;

    std::string_view FText;
    // Held by reference, so the caller's string must outlive the parser; ParseLayout uses the
    // parser up within one call.
    const std::string& FSource;
    std::size_t FPos = 0;
    int FLine = 1;

    // The cast keeps byte 0xFF at 255; as a signed char it would be -1 and pass for EndOfText.
    int Peek() const { return FPos < FText.size() ? static_cast<unsigned char>(FText[FPos]) : EndOfText; }
    void Advance();
    void SkipSpaces();
    void SkipBlanks();
    [[noreturn]] void Fail(int Line, const std::string& What) const;
    [[noreturn]] void Fail(const std::string& What) const { Fail(FLine, What); }
    void RejectNameCharAfter(const std::string& What) const;

    std::string ReadName();
    std::string ReadDottedName();
    LayoutObject ReadObject(int Line, int Depth);
    void ReadBody(LayoutObject& Object, int Depth);
    LayoutProperty ReadProperty(std::string Name, int Line);
    LayoutValue ReadValue();
    LayoutValue ReadInteger();
    LayoutValue ReadString();
    void ReadStringPieces(std::string& Out);
    void ReadQuoted(std::string& Out);
    void ReadCharCode(std::string& Out);
    LayoutValue ReadSet();
    LayoutValue ReadBinary();
    std::uint8_t ReadHexPair(int OpenLine);
};

void TextFormParser::Advance()
{
    if (FPos >= FText.size()) return;
    // Counts '\n' only, so "\r\n" is one line. FLine stays right as long as FPos is moved nowhere
    // but here.
    if (FText[FPos] == '\n') ++FLine;
    ++FPos;
}

void TextFormParser::SkipSpaces()
{
    while (IsSpace(Peek())) Advance();
}

void TextFormParser::SkipBlanks()
{
    while (IsBlank(Peek())) Advance();
}

void TextFormParser::Fail(int Line, const std::string& What) const
{
    throw EReadError(FSource + ", line " + std::to_string(Line) + ": " + What);
}

// A number glued to a name ("12px", "#13x") is a typing error, not two tokens.
void TextFormParser::RejectNameCharAfter(const std::string& What) const
{
    if (IsNameChar(Peek()) || Peek() == '.') Fail(What);
}

// Gives an empty string and moves nothing when no name starts here; callers turn that into an
// error of their own.
std::string TextFormParser::ReadName()
{
    if (!IsNameStart(Peek())) return {};
    const std::size_t Start = FPos;
    while (IsNameChar(Peek())) Advance();
    return std::string(FText.substr(Start, FPos - Start));
}

std::string TextFormParser::ReadDottedName()
{
    std::string Name = ReadName();
    while (!Name.empty() && Peek() == '.') {
        Advance();
        const std::string Part = ReadName();
        if (Part.empty()) Fail("expected identifier after '.'");
        Name += '.';
        Name += Part;
    }
    return Name;
}

LayoutObject TextFormParser::ReadLayout()
{
    SkipBlanks();
    const int Line = FLine;
    if (!IsKeyword(ReadDottedName(), "object")) Fail(Line, "expected 'object'");
    LayoutObject Root = ReadObject(Line, 1);
    SkipBlanks();
    if (Peek() != EndOfText) Fail("unexpected text after the final 'end'");
    return Root;
}

// Reads the rest of an object whose 'object' keyword was just read on Line.
LayoutObject TextFormParser::ReadObject(int Line, int Depth)
{
    // The root is depth 1, so 32 levels pass and the 33rd fails before its name is read.
    if (Depth > MaxNestingDepth)
        Fail(Line, "objects nested deeper than " + std::to_string(MaxNestingDepth) + " levels");
    LayoutObject Object;
    Object.Line = Line;
    SkipSpaces();
    Object.Name = ReadName();
    if (Object.Name.empty()) Fail("expected object name after 'object'");
    SkipSpaces();
    if (Peek() != ':') Fail("expected ':' after object name");
    Advance();
    SkipSpaces();
    Object.ClassName = ReadName();
    if (Object.ClassName.empty()) Fail("expected class name after ':'");
    ReadBody(Object, Depth);
    return Object;
}

void TextFormParser::ReadBody(LayoutObject& Object, int Depth)
{
    for (;;) {
        SkipBlanks();
        if (Peek() == EndOfText) Fail("missing 'end' for object " + Object.Name);
        // Taken before the name is read, because a value may run over several lines and later
        // errors should point to where the property starts.
        const int Line = FLine;
        std::string Word = ReadDottedName();
        if (Word.empty()) Fail("expected property name, 'object' or 'end'");
        // The whole dotted word is compared, so "end.x" is a property name. Returning hands
        // control back to the parent's loop, or to ReadLayout for the root.
        if (IsKeyword(Word, "end")) return;
        if (IsKeyword(Word, "object"))
            Object.Children.push_back(ReadObject(Line, Depth + 1));
        else
            Object.Properties.push_back(ReadProperty(std::move(Word), Line));
    }
}

LayoutProperty TextFormParser::ReadProperty(std::string Name, int Line)
{
    SkipSpaces();
    if (Peek() != '=') Fail("expected '=' after property name");
    Advance();
    SkipSpaces();
    LayoutProperty Property;
    Property.Name = std::move(Name);
    Property.Value = ReadValue();
    Property.Line = Line;
    return Property;
}

LayoutValue TextFormParser::ReadValue()
{
    // The first byte settles the kind. True and False are plain identifiers here; AsBoolean tells
    // them apart when a property wants a boolean.
    const int C = Peek();
    if (IsDigit(C) || C == '-' || C == '$') return ReadInteger();
    if (C == '\'' || C == '#') return ReadString();
    if (C == '[') return ReadSet();
    if (C == '{') return ReadBinary();
    if (!IsNameStart(C)) Fail("expected value after '='");
    LayoutValue Value;
    Value.Type = LayoutValue::Kind::Identifier;
    Value.Text = ReadDottedName();
    return Value;
}

// The magnitude is checked before each digit is added, so it never overflows and a long run
// of digits stops at the first one that does not fit.
LayoutValue TextFormParser::ReadInteger()
{
    const bool Negative = Peek() == '-';
    if (Negative) Advance();
    // The sign comes before the '$': -$1F is -31, while $-1F fails for want of a digit.
    const bool Hexadecimal = Peek() == '$';
    if (Hexadecimal) Advance();
    const int Base = Hexadecimal ? 16 : 10;
    // The negative side reaches one further: 9223372036854775808 is accepted only after a '-'.
    const unsigned long long Limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (Negative ? 1 : 0);
    unsigned long long Magnitude = 0;
    bool AnyDigit = false;
    for (int Digit; (Digit = DigitValue(Peek(), Base)) >= 0; Advance()) {
        // For a positive decimal, 922337203685477580 may take a 7, since (Limit - 7) / 10 is that
        // same number; with an 8 the quotient is one lower and the check fails.
        if (Magnitude > (Limit - Digit) / Base) Fail("integer out of range");
        Magnitude = Magnitude * Base + Digit;
        AnyDigit = true;
    }
    if (!AnyDigit) Fail(Hexadecimal ? "expected hexadecimal digits after '$'" : "expected digits after '-'");
    RejectNameCharAfter("invalid integer");
    LayoutValue Value;
    // Negating as unsigned is defined even for the lowest value, where negating a long long would
    // overflow. Type keeps its default, Integer.
    Value.Integer = static_cast<long long>(Negative ? 0 - Magnitude : Magnitude);
    return Value;
}

LayoutValue TextFormParser::ReadString()
{
    LayoutValue Value;
    Value.Type = LayoutValue::Kind::String;
    ReadStringPieces(Value.Text);
    for (;;) {
        // A '+' may stand on a later line. When none follows, the blanks passed over do not
        // matter, as ReadBody would skip them too.
        SkipBlanks();
        if (Peek() != '+') return Value;
        Advance();
        SkipBlanks();
        if (Peek() != '\'' && Peek() != '#') Fail("expected string after '+'");
        ReadStringPieces(Value.Text);
    }
}

// Quoted pieces and character codes written one after the other: 'a'#13#10'b'.
void TextFormParser::ReadStringPieces(std::string& Out)
{
    for (;;) {
        if (Peek() == '\'')
            ReadQuoted(Out);
        else if (Peek() == '#')
            ReadCharCode(Out);
        else
            return;
    }
}

void TextFormParser::ReadQuoted(std::string& Out)
{
    const int Line = FLine;
    Advance();
    for (;;) {
        const int C = Peek();
        if (C == EndOfText || C == '\n' || C == '\r') Fail(Line, "unterminated string");
        Advance();
        // A doubled quote stands for one: in 'it''s' the second is skipped here and the first is
        // appended below. A quote with no other after it ends the piece.
        if (C == '\'') {
            if (Peek() != '\'') return;
            Advance();
        }
        Out += static_cast<char>(C);
    }
}

void TextFormParser::ReadCharCode(std::string& Out)
{
    Advance();
    if (!IsDigit(Peek())) Fail("expected decimal character code after '#'");
    std::uint32_t CodePoint = 0;
    while (IsDigit(Peek())) {
        CodePoint = CodePoint * 10 + static_cast<std::uint32_t>(Peek() - '0');
        // Checked after each digit, so CodePoint is at most 0x10FFFF before the next one and the
        // multiplication by ten cannot overflow 32 bits.
        if (CodePoint > MaxCodePoint) Fail("character code out of range");
        Advance();
    }
    if (CodePoint == 0 || IsSurrogate(CodePoint))
        Fail("invalid character code #" + std::to_string(CodePoint));
    RejectNameCharAfter("invalid character code");
    // The number is a Unicode code point, not a byte: #233 adds the two bytes C3 A9.
    AppendUtf8(Out, static_cast<char32_t>(CodePoint));
}

LayoutValue TextFormParser::ReadSet()
{
    const int OpenLine = FLine;
    Advance();
    LayoutValue Value;
    Value.Type = LayoutValue::Kind::Set;
    SkipBlanks();
    // Only an empty set may close without a name: [] passes, but after a comma an item must
    // follow, so [biMinimize,] fails.
    if (Peek() == ']') {
        Advance();
        return Value;
    }
    for (;;) {
        SkipBlanks();
        if (Peek() == EndOfText) Fail(OpenLine, "unterminated set");
        std::string Item = ReadDottedName();
        if (Item.empty()) Fail("expected identifier in set");
        // Order and duplicates are kept, and any name is taken; AsSet checks the names against the
        // property's enumerators.
        Value.Items.push_back(std::move(Item));
        SkipBlanks();
        if (Peek() == EndOfText) Fail(OpenLine, "unterminated set");
        const int Separator = Peek();
        Advance();
        if (Separator == ']') return Value;
        if (Separator != ',') Fail("expected ',' or ']' in set");
    }
}

LayoutValue TextFormParser::ReadBinary()
{
    const int OpenLine = FLine;
    Advance();
    LayoutValue Value;
    Value.Type = LayoutValue::Kind::Binary;
    for (;;) {
        SkipBlanks();
        // Empty braces give no bytes. The end of the text is left to ReadHexPair, which reports it
        // with the line of the opening brace.
        if (Peek() == '}') {
            Advance();
            return Value;
        }
        Value.Bytes.push_back(ReadHexPair(OpenLine));
    }
}

// Bytes are written as two adjacent hex digits; blanks may only separate whole bytes.
std::uint8_t TextFormParser::ReadHexPair(int OpenLine)
{
    if (Peek() == EndOfText) Fail(OpenLine, "unterminated binary data");
    const int High = HexDigitValue(Peek());
    if (High < 0) Fail("invalid character in binary data");
    Advance();
    if (Peek() == EndOfText) Fail(OpenLine, "unterminated binary data");
    const int Low = HexDigitValue(Peek());
    // A blank or '}' after a single digit means half a byte, as in {0A 1}, and gets a message of
    // its own.
    if (Low < 0 && (IsBlank(Peek()) || Peek() == '}')) Fail("odd number of hex digits in binary data");
    if (Low < 0) Fail("invalid character in binary data");
    Advance();
    return static_cast<std::uint8_t>(High * 16 + Low);
}

} // namespace

// The tree holds copies of its strings and bytes, so Text and Source need not outlive the call.
LayoutObject ParseLayout(std::string_view Text, const std::string& Source)
{
    return TextFormParser(Text, Source).ReadLayout();
}

} // namespace vcl
