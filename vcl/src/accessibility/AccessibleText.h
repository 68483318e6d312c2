// The text of an edit box as assistive technology counts it: in characters (code points),
// not in bytes. These are the rules every bridge applies to what its clients ask: offsets
// and points come from another program and may be anything an int holds, so each is clamped
// to the text or to the screen before any arithmetic; edits are the user's own, within the
// box's limit and as one step of its undo. Every call costs time linear in the text at most.
#pragma once

#include "vcl/StdCtrls.h"

#include <cstdint>
#include <optional>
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

// Characters [Start, End) of a text; Start <= End.
struct CharacterSpan
{
    int Start = 0;
    int End = 0;
    friend bool operator==(const CharacterSpan&, const CharacterSpan&) = default;
};

enum class TextUnit
{
    Character,
    Word, // a word with the blanks after it
    Line, // sentences, lines and paragraphs: the whole single line
};

// The edit box Object is, or null when it holds no text of its own.
TEdit* TextBoxOf(const TControl* Object);
TextState TextOf(const TEdit& Box);

int CharacterCount(std::string_view Text);
// Offset clamped to [0, Count].
int ClampOffset(int Offset, int Count);
// The range a client names, clamped to the text; an End below zero is the end of the text.
CharacterSpan SpanIn(std::string_view Text, int Start, int End);
// The characters [Start, End) of Text, clamped to it.
std::string Characters(std::string_view Text, int Start, int End);
// The code point at Offset; none past the text.
std::optional<char32_t> CharacterAt(std::string_view Text, int Offset);
// The unit of text around Offset; the one before (Step -1) or after it (Step 1), or empty at
// the text's ends.
CharacterSpan UnitAt(std::string_view Text, int Offset, TextUnit Unit, int Step = 0);

void SelectCharacters(TEdit& Box, int Anchor, int Caret);
// Puts Text in place of the characters [Start, End) as the user's own edit: what fits the
// box's limit goes in, as one undo step, and the caret follows it. False, and nothing
// changed, when the box cannot take input now; false too when only part of Text fitted.
bool ReplaceCharacters(TEdit& Box, int Start, int End, std::string_view Text);

// A character's box on the screen, the box around the characters [Start, End), and the
// character at a screen point (-1: none).
TRect CharacterExtents(const TEdit& Box, int Offset);
TRect RangeExtents(const TEdit& Box, int Start, int End);
int OffsetAtPoint(const TEdit& Box, TPoint ScreenPoint);

// P moved by (DX, DY), each coordinate held within what an int holds.
TPoint Shifted(TPoint P, std::int64_t DX, std::int64_t DY);

} // namespace vcl::a11y
