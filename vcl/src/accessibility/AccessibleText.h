// The text of an edit box as assistive technology counts it: in characters (code points),
// not in bytes. Offsets out of range are clamped to the text.
#pragma once

#include "vcl/StdCtrls.h"

#include <string>
#include <string_view>

namespace vcl::a11y {

struct TextState
{
    std::string Text;
    int Caret = 0;
    int SelectionStart = 0; // equal to SelectionEnd: nothing selected
    int SelectionEnd = 0;

    friend bool operator==(const TextState&, const TextState&) = default;
};

// The edit box Object is, or null when it holds no text of its own.
TEdit* TextBoxOf(const TControl* Object);
TextState TextOf(const TEdit& Box);

int CharacterCount(std::string_view Text);
// The characters [Start, End) of Text.
std::string Characters(std::string_view Text, int Start, int End);

void SelectCharacters(TEdit& Box, int Anchor, int Caret);
// Puts Text in place of the characters [Start, End); the caret follows it.
void ReplaceCharacters(TEdit& Box, int Start, int End, std::string_view Text);

// A character's box on the screen, and the character at a screen point (-1: none).
TRect CharacterExtents(const TEdit& Box, int Offset);
int OffsetAtPoint(const TEdit& Box, TPoint ScreenPoint);

} // namespace vcl::a11y
