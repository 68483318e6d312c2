/*
 * Keeps the text an input method is still composing, splices it into the box's text for measuring
 * and display, and paints its marks. Set brings the offsets within the pre-edit, so that Paint can
 * use them unchecked. They count bytes from the pre-edit's start, and Paint adds At, its place in
 * the box's text, to find columns.
 */
#include "controls/EditComposition.h"

#include "graphics/Canvas.h"

#include <algorithm>

namespace vcl {

bool EditComposition::Set(const Composition& Next)
{
    if (Next == FCurrent) return false;
    FCurrent = Next;
    const std::size_t End = FCurrent.Text.size();
    FCurrent.Caret = std::min(FCurrent.Caret, End);
    // The end is limited before the start, which is then held to it. In a text of 6 bytes a
    // segment from 4 to 9 becomes 4 to 6, and one from 8 to 9 becomes 6 to 6, which Paint takes as
    // no segment.
    FCurrent.SegmentEnd = std::min(FCurrent.SegmentEnd, End);
    FCurrent.SegmentStart = std::min(FCurrent.SegmentStart, FCurrent.SegmentEnd);
    return true;
}

std::string EditComposition::Shown(std::string_view Text, std::size_t At) const
{
    // At may equal the text's length, which puts the pre-edit at the end; beyond it, substr
    // throws.
    std::string Result(Text.substr(0, At));
    Result += FCurrent.Text;
    Result += Text.substr(At);
    return Result;
}

// The converting segment is drawn as a selection is, and the whole pre-edit has a dotted
// underline, with a solid one under the segment.
void EditComposition::Paint(TCanvas& Canvas, const std::function<int(std::size_t)>& XOf, std::size_t At,
                            int Y, int Height) const
{
    const int Left = XOf(At);
    const int Right = XOf(At + FCurrent.Text.size());
    if (FCurrent.SegmentStart < FCurrent.SegmentEnd) {
        const std::size_t From = At + FCurrent.SegmentStart;
        const std::size_t To = At + FCurrent.SegmentEnd;
        Canvas.FillRect({XOf(From), Y, XOf(To), Y + Height}, clHighlight);
        Canvas.TextOut(XOf(From), Y, std::string_view(FCurrent.Text).substr(FCurrent.SegmentStart, To - From),
                       clHighlightText);
        Canvas.FillRect({XOf(From), Y + Height - 1, XOf(To), Y + Height}, clWindowText);
    }
    // Every second pixel is set, so from 10 to 15 the dots fall on 10, 12 and 14.
    for (int X = Left; X < Right; X += 2) Canvas.Pixel(X, Y + Height - 1, clWindowText);
}

} // namespace vcl
