/*
 * Translates between the byte positions an edit box works with and the character offsets clients
 * use, and builds the reading, selecting, editing and locating of text on that. ByteOf turns a
 * client's offset into a byte for the box, and CharacterOf turns the box's answer back. Both count
 * from the start of the UTF-8 text, as characters differ in length.
 */
#include "accessibility/AccessibleText.h"

#include "accessibility/Accessible.h"
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <algorithm>
#include <climits>

namespace vcl::a11y {
namespace {

// The byte after the character at Byte; an ASCII character, the most common, is one byte.
std::size_t After(std::string_view Text, std::size_t Byte)
{
    return static_cast<unsigned char>(Text[Byte]) < 0x80 ? Byte + 1 : NextBoundary(Text, Byte);
}

// Stops at the end of the text, so a negative offset gives 0 and one too large gives the size. In
// "aéb", where "é" takes two bytes, offset 2 gives byte 3.
std::size_t ByteOf(std::string_view Text, int Offset)
{
    std::size_t Byte = 0;
    for (int I = 0; I < Offset && Byte < Text.size(); ++I) Byte = After(Text, Byte);
    return Byte;
}

int CharacterOf(std::string_view Text, std::size_t Byte)
{
    return CharacterCount(Text.substr(0, std::min(Byte, Text.size())));
}

// A blank is one byte that no multi-byte character holds, so words are found byte by byte.
bool IsBlank(char Byte)
{
    return Byte == ' ';
}

CharacterSpan UnitAround(std::string_view Text, int Offset, TextUnit Unit)
{
    const int Count = CharacterCount(Text);
    Offset = ClampOffset(Offset, Count);
    // At the end of the text there is no character to cover, and the span is empty.
    if (Unit == TextUnit::Character) return {Offset, Offset < Count ? Offset + 1 : Count};
    if (Unit == TextUnit::Line) return {0, Count};
    const std::size_t At = ByteOf(Text, Offset);
    // Back to the start of the word, then ahead over the word and the blanks after it: in "one
    // two" the offsets 0 to 3 give [0, 4), and 4 to 6 give [4, 7).
    std::size_t Start = At;
    while (Start > 0 && !IsBlank(Text[Start - 1])) --Start;
    std::size_t End = At;
    while (End < Text.size() && !IsBlank(Text[End])) ++End;
    while (End < Text.size() && IsBlank(Text[End])) ++End;
    return {CharacterOf(Text, Start), CharacterOf(Text, End)};
}

// Where the character at Byte shows, in the box's client area: in text read left to right
// between the columns of its two boundaries; in text that needs shaping where the glyphs of its
// cluster lie, wherever their direction puts them. The end of the text is the caret there.
TextSpan ShownSpan(const TEdit& Box, std::string_view Text, std::size_t Byte)
{
    const std::size_t Next = Byte < Text.size() ? NextBoundary(Text, Byte) : Byte;
    if (!NeedsShaping(Text) || Next == Byte) return {Box.ColumnOf(Byte), Box.ColumnOf(Next)};
    const std::vector<TextSpan> Spans = FontEngine::Instance().Spans(Box.Font(), Text, Byte, Next);
    if (Spans.empty()) return {Box.ColumnOf(Byte), Box.ColumnOf(Next)};
    // Brings the spans from the text's own coordinates into the client area: with the area's left
    // at 4 and 10 scrolled away, a glyph at 30 shows at 24.
    const int Pen = Box.TextArea().Left - Box.ScrollOffset();
    return {Pen + Spans.front().Left, Pen + Spans.back().Right};
}

} // namespace

TEdit* TextBoxOf(const TControl* Object)
{
    // The cast of a null object is null too, so the application can be asked like any other
    // object.
    return dynamic_cast<TEdit*>(const_cast<TControl*>(Object));
}

TextState TextOf(const TEdit& Box)
{
    TextState State;
    State.Text = Box.GetText();
    const std::string_view Text = State.Text;
    // The selection's start, its end and the caret, each counted on from the one before.
    const auto Start = static_cast<std::size_t>(Box.SelStart());
    const std::size_t End = Start + static_cast<std::size_t>(Box.SelLength());
    State.SelectionStart = CharacterOf(Text, Start);
    // Only the selected bytes are counted here, not the text before them again. The min matters
    // because substr throws on a start past the end.
    State.SelectionEnd =
        State.SelectionStart + CharacterOf(Text.substr(std::min(Start, Text.size())), End - Start);
    const auto Caret = static_cast<std::size_t>(Box.CaretPosition());
    // The caret is taken to sit at one end of the selection, which saves a third count.
    State.Caret = Caret == Start ? State.SelectionStart : State.SelectionEnd;
    return State;
}

int CharacterCount(std::string_view Text)
{
    // The qualification is needed: a plain CharacterCount would find this very function and call
    // itself without end.
    return static_cast<int>(vcl::CharacterCount(Text));
}

int ClampOffset(int Offset, int Count)
{
    return std::clamp(Offset, 0, Count);
}

CharacterSpan SpanIn(std::string_view Text, int Start, int End)
{
    const int Count = CharacterCount(Text);
    const int From = ClampOffset(Start, Count);
    // An End before the start is raised to it. In a text of 10 characters, (5, 2) gives {5, 5} and
    // (5, -1) gives {5, 10}.
    return {From, End < 0 ? Count : std::clamp(End, From, Count)};
}

std::string Characters(std::string_view Text, int Start, int End)
{
    const std::size_t From = ByteOf(Text, std::max(Start, 0));
    // Raising End to Start keeps To from falling below From, where the unsigned length would wrap
    // around; a reversed range gives an empty string.
    const std::size_t To = ByteOf(Text, std::max(End, Start));
    return std::string(Text.substr(From, To - From));
}

std::optional<char32_t> CharacterAt(std::string_view Text, int Offset)
{
    const std::size_t Byte = ByteOf(Text, Offset);
    // ByteOf turns a negative offset into byte 0, so without this test it would read the first
    // character.
    if (Offset < 0 || Byte >= Text.size()) return std::nullopt;
    return DecodeAt(Text, Byte);
}

CharacterSpan UnitAt(std::string_view Text, int Offset, TextUnit Unit, int Step)
{
    const CharacterSpan At = UnitAround(Text, Offset, Unit);
    // A neighbour is the unit around the character just outside this one. In "one two", offset 5
    // lies in [4, 7), so Step -1 asks at 3 and gets [0, 4).
    if (Step < 0) return At.Start > 0 ? UnitAround(Text, At.Start - 1, Unit) : CharacterSpan{};
    if (Step == 0) return At;
    const int Count = CharacterCount(Text);
    return At.End < Count ? UnitAround(Text, At.End, Unit) : CharacterSpan{Count, Count};
}

void SelectCharacters(TEdit& Box, int Anchor, int Caret)
{
    const std::string Text = Box.GetText();
    // The two ends are passed on in the order given, not sorted, so a backward request reaches the
    // box as one.
    Box.SetSelection(static_cast<int>(ByteOf(Text, Anchor)), static_cast<int>(ByteOf(Text, Caret)));
}

bool ReplaceCharacters(TEdit& Box, int Start, int End, std::string_view Inserted)
{
    if (!Box.Usable()) return false;
    const std::string Text = Box.GetText();
    const std::size_t From = ByteOf(Text, Start);
    // An End before Start removes nothing and leaves a plain insertion at Start.
    const std::size_t To = std::max(From, ByteOf(Text, End));
    return Box.ReplaceAsUser(From, To, Inserted);
}

TRect CharacterExtents(const TEdit& Box, int Offset)
{
    const std::string Text = Box.GetText();
    const std::size_t Byte = ByteOf(Text, Offset);
    const TextSpan Shown = ShownSpan(Box, Text, Byte);
    const TRect Area = Box.TextArea();
    const TRect Screen = ExtentsOf(&Box);
    // Left and right come from the character, top and bottom from the text area, so each character
    // is as tall as the line.
    return {Screen.Left + Shown.Left, Screen.Top + Area.Top, Screen.Left + Shown.Right,
            Screen.Top + Area.Bottom};
}

TRect RangeExtents(const TEdit& Box, int Start, int End)
{
    const CharacterSpan Span = SpanIn(Box.GetText(), Start, End);
    const TRect First = CharacterExtents(Box, Span.Start);
    // End lies one past the last character, hence the step back; an empty span measures the
    // character at its start.
    const TRect Last = CharacterExtents(Box, Span.End > Span.Start ? Span.End - 1 : Span.Start);
    return {First.Left, First.Top, Last.Right, Last.Bottom};
}

int OffsetAtPoint(const TEdit& Box, TPoint ScreenPoint)
{
    const TRect Screen = ExtentsOf(&Box);
    const TPoint Client =
        Shifted(ScreenPoint, -static_cast<std::int64_t>(Screen.Left), -static_cast<std::int64_t>(Screen.Top));
    const TRect Area = Box.TextArea();
    if (Client.Y < Area.Top || Client.Y >= Area.Bottom) return -1;
    const std::optional<std::size_t> Byte = Box.ByteShownAt(Client.X);
    return Byte ? CharacterOf(Box.GetText(), *Byte) : -1;
}

TPoint Shifted(TPoint P, std::int64_t DX, std::int64_t DY)
{
    const auto Held = [](std::int64_t V) {
        return static_cast<int>(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX));
    };
    // The sums are made in 64 bits, as DX and DY are, and clamped only then: 2147483647 moved by
    // 10 stays 2147483647 instead of overflowing.
    return {Held(P.X + DX), Held(P.Y + DY)};
}

} // namespace vcl::a11y
