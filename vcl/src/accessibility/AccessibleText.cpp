#include "accessibility/AccessibleText.h"

#include "accessibility/Accessible.h"
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <algorithm>

namespace vcl::a11y {
namespace {

std::size_t ByteOf(std::string_view Text, int Offset)
{
    std::size_t Byte = 0;
    for (int I = 0; I < Offset && Byte < Text.size(); ++I) Byte = NextBoundary(Text, Byte);
    return Byte;
}

int CharacterOf(std::string_view Text, std::size_t Byte)
{
    return CharacterCount(Text.substr(0, std::min(Byte, Text.size())));
}

// The pixel column, in the box's client area, where the text's byte Byte begins.
int ColumnOf(const TEdit& Box, std::size_t Byte)
{
    const std::string Text = Box.GetText();
    const int Width = FontEngine::Instance().TextWidth(Box.Font(), std::string_view(Text).substr(0, Byte));
    return Box.TextArea().Left - Box.ScrollOffset() + Width;
}

} // namespace

TEdit* TextBoxOf(const TControl* Object)
{
    return dynamic_cast<TEdit*>(const_cast<TControl*>(Object));
}

TextState TextOf(const TEdit& Box)
{
    TextState State;
    State.Text = Box.GetText();
    const auto Start = static_cast<std::size_t>(Box.SelStart());
    State.Caret = CharacterOf(State.Text, static_cast<std::size_t>(Box.CaretPosition()));
    State.SelectionStart = CharacterOf(State.Text, Start);
    State.SelectionEnd = CharacterOf(State.Text, Start + static_cast<std::size_t>(Box.SelLength()));
    return State;
}

int CharacterCount(std::string_view Text)
{
    int Count = 0;
    for (std::size_t Byte = 0; Byte < Text.size(); Byte = NextBoundary(Text, Byte)) ++Count;
    return Count;
}

std::string Characters(std::string_view Text, int Start, int End)
{
    const std::size_t From = ByteOf(Text, std::max(Start, 0));
    const std::size_t To = ByteOf(Text, std::max(End, Start));
    return std::string(Text.substr(From, To - From));
}

void SelectCharacters(TEdit& Box, int Anchor, int Caret)
{
    const std::string Text = Box.GetText();
    Box.SetSelection(static_cast<int>(ByteOf(Text, std::max(Anchor, 0))),
                     static_cast<int>(ByteOf(Text, std::max(Caret, 0))));
}

void ReplaceCharacters(TEdit& Box, int Start, int End, std::string_view Inserted)
{
    const std::string Text = Box.GetText();
    const std::size_t From = ByteOf(Text, std::max(Start, 0));
    const std::size_t To = std::max(From, ByteOf(Text, End));
    Box.SetText(Text.substr(0, From) + std::string(Inserted) + Text.substr(To));
    const int Caret = CharacterOf(Box.GetText(), From) + CharacterCount(Inserted);
    SelectCharacters(Box, Caret, Caret);
}

TRect CharacterExtents(const TEdit& Box, int Offset)
{
    const std::string Text = Box.GetText();
    const std::size_t Byte = ByteOf(Text, std::max(Offset, 0));
    const int Left = ColumnOf(Box, Byte);
    const int Right = Byte < Text.size() ? ColumnOf(Box, NextBoundary(Text, Byte)) : Left;
    const TRect Area = Box.TextArea();
    const TRect Screen = ExtentsOf(&Box);
    return {Screen.Left + Left, Screen.Top + Area.Top, Screen.Left + Right, Screen.Top + Area.Bottom};
}

int OffsetAtPoint(const TEdit& Box, TPoint ScreenPoint)
{
    const int Count = CharacterCount(Box.GetText());
    for (int Offset = 0; Offset < Count; ++Offset) {
        const TRect R = CharacterExtents(Box, Offset);
        if (ScreenPoint.X >= R.Left && ScreenPoint.X < R.Right && ScreenPoint.Y >= R.Top &&
            ScreenPoint.Y < R.Bottom)
            return Offset;
    }
    return -1;
}

} // namespace vcl::a11y
