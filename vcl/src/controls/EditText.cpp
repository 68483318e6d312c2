/*
 * Edits one line of UTF-8 text and keeps its caret and anchor, all as byte offsets. Incoming text
 * is cleaned by SingleLine before it is stored, and incoming positions are snapped by Clamp to a
 * cluster start. Replacements and deletions end in Splice, which collapses the selection at the
 * caret; movement and word selection only read the text.
 */
#include "controls/EditText.h"

#include "system/Graphemes.h"
#include "system/Utf8.h"

#include <algorithm>

namespace vcl {
namespace {

// Tabs and line breaks need no case here, since SingleLine has already made them spaces.
bool IsBlank(char32_t C)
{
    return C == U' ' || C == U'\u00A0' || C == U'\u3000';
}

} // namespace

std::string SingleLine(std::string_view Text)
{
    std::string Clean;
    Clean.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size();) {
        // An invalid byte decodes as U+FFFD with length 1, while a genuine U+FFFD takes three
        // bytes and is copied like other text.
        std::size_t Length = SequenceLength(Text, I);
        char32_t C = DecodeAt(Text, I);
        // Skips the CR of a CR LF pair and lets the LF give the space, so "a\r\nb" becomes "a b"
        // with one space, not two.
        if (C == U'\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
            ++I;
            continue;
        }
        if (C == U'\n' || C == U'\r' || C == U'\t')
            Clean.push_back(' ');
        else if (C == U'\uFFFD' && Length == 1)
            AppendUtf8(Clean, U'\uFFFD');
        else if (C >= 0x20 && C != 0x7F && !(C >= 0x80 && C < 0xA0))
            Clean.append(Text.substr(I, Length));
        I += Length;
    }
    return Clean;
}

std::size_t EditText::Clamp(std::size_t Position) const
{
    return ClusterStart(FText, Position);
}

void EditText::SetText(std::string_view Text)
{
    FText = SingleLine(Text);
    FCaret = FAnchor = 0;
}

void EditText::Replace(std::size_t From, std::size_t To, std::string_view Text)
{
    const std::size_t Start = Clamp(From);
    // With To at or before From nothing is removed and the text goes in at Start. Otherwise a
    // partly covered cluster goes whole: for "e" plus a two-byte accent, [0, 1) becomes [0, 3).
    const std::size_t End = To > From ? ClusterEnd(FText, std::min(To, FText.size())) : Start;
    Splice(Start, std::max(Start, End), SingleLine(Text));
}

// What is inserted may join the cluster after it (a letter before a mark), and what is
// removed may join the clusters on its two sides: the caret then goes past the joined one.
void EditText::Splice(std::size_t From, std::size_t To, std::string_view Clean)
{
    FText.replace(From, To - From, Clean);
    FCaret = FAnchor = ClusterEnd(FText, From + Clean.size());
}

void EditText::MoveCaret(std::size_t Position, bool Extend)
{
    FCaret = Clamp(Position);
    if (!Extend) FAnchor = FCaret;
}

void EditText::Select(std::size_t From, std::size_t To)
{
    FAnchor = Clamp(From);
    FCaret = Clamp(To);
}

void EditText::DeleteBackward()
{
    if (HasSelection())
        ReplaceSelection({});
    else if (FCaret > 0) {
        // Calls Splice directly because Replace would widen the range to the whole cluster. With
        // "e" plus a two-byte accent and the caret at 3, only bytes 1 to 3 go, leaving "e".
        const std::size_t Cluster = ClusterLeft(FCaret);
        Splice(IsPictureCluster(FText, Cluster) ? Cluster : PreviousBoundary(FText, FCaret), FCaret, {});
    }
}

void EditText::DeleteForward()
{
    if (HasSelection())
        ReplaceSelection({});
    else
        Replace(FCaret, ClusterRight(FCaret), {});
}

std::size_t EditText::ClusterLeft(std::size_t Position) const
{
    return PreviousCluster(FText, Clamp(Position));
}

std::size_t EditText::ClusterRight(std::size_t Position) const
{
    return NextCluster(FText, Clamp(Position));
}

// Passes blanks first, then the word before them: in "one two  " from 9 it goes to 7, then 4.
std::size_t EditText::WordLeft(std::size_t Position) const
{
    Position = Clamp(Position);
    while (Position > 0 && IsBlank(DecodeAt(FText, ClusterLeft(Position)))) Position = ClusterLeft(Position);
    while (Position > 0 && !IsBlank(DecodeAt(FText, ClusterLeft(Position)))) Position = ClusterLeft(Position);
    return Position;
}

// Stops at the start of the next word, not the end of this one: in "one two" from 1 it passes 3
// and ends at 4.
std::size_t EditText::WordRight(std::size_t Position) const
{
    Position = Clamp(Position);
    while (Position < FText.size() && !IsBlank(DecodeAt(FText, Position))) Position = ClusterRight(Position);
    while (Position < FText.size() && IsBlank(DecodeAt(FText, Position))) Position = ClusterRight(Position);
    return Position;
}

void EditText::SelectWordAt(std::size_t Position)
{
    Position = Clamp(Position);
    // Past the last character there is nothing to decode, so the last cluster decides whether a
    // word or a run of blanks is selected.
    if (Position == FText.size() && Position > 0) Position = ClusterLeft(Position);
    if (FText.empty()) return Select(0, 0);
    bool Blank = IsBlank(DecodeAt(FText, Position));
    std::size_t From = Position;
    std::size_t To = Position;
    while (From > 0 && IsBlank(DecodeAt(FText, ClusterLeft(From))) == Blank) From = ClusterLeft(From);
    while (To < FText.size() && IsBlank(DecodeAt(FText, To)) == Blank) To = ClusterRight(To);
    Select(From, To);
}

} // namespace vcl
