// Walking UTF-8 text by characters. Text may hold invalid bytes; each then counts as one
// character of its own, so walking never stops or skips.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// The length of the well-formed sequence at Index, or 1 for an invalid byte.
std::size_t SequenceLength(std::string_view Text, std::size_t Index);
// The code point at Index; U+FFFD for an invalid byte.
char32_t DecodeAt(std::string_view Text, std::size_t Index);
std::size_t NextBoundary(std::string_view Text, std::size_t Index);
std::size_t PreviousBoundary(std::string_view Text, std::size_t Index);
bool IsBoundary(std::string_view Text, std::size_t Index);
bool IsValidUtf8(std::string_view Text);
void AppendUtf8(std::string& Out, char32_t CodePoint);
// Whether Text has a character from U+0300 on, where combining marks and the scripts that need
// shaping or a direction begin; text below it is drawn one glyph a character, left to right,
// which is what shaping gives for it without kerning and ligatures.
bool NeedsShaping(std::string_view Text);
// The characters of Text, an invalid byte counting as one.
std::size_t CharacterCount(std::string_view Text);
// Latin-1 (ISO 8859-1) text, whose bytes are the first 256 code points, and back; a character
// Latin-1 cannot hold becomes Missing.
std::string Latin1ToUtf8(std::string_view Latin1);
std::string Utf8ToLatin1(std::string_view Utf8, char Missing);

} // namespace vcl
