/*
 * Cuts UTF-8 text into lines and shortens it with an ellipsis. Both jobs walk a table of cluster
 * boundaries, each with the width of the text before it, so that no cut parts a base from its
 * marks. The width of a span is then a subtraction, not another call to the font engine. Nothing
 * is kept between calls.
 */
#include "graphics/TextLayout.h"

#include "graphics/FontEngine.h"
#include "system/Graphemes.h"
#include "system/Utf8.h"

namespace vcl {
namespace {

// The cluster boundaries of Text, each with the width of the text before it in the order of
// the text: lines are cut and text is fitted between clusters, whatever their direction.
struct ClusterWidths
{
    std::vector<std::size_t> Bytes;
    std::vector<int> Widths;
};

ClusterWidths MeasureClusters(const TFont& Font, std::string_view Text)
{
    const std::vector<int> Widths = FontEngine::Instance().LogicalWidths(Font, Text);
    ClusterWidths Measured;
    std::size_t Index = 0;
    // Index counts characters in step with Byte, because Widths has an entry for each character
    // boundary and not only for those where a cluster begins. The end of the text is visited too,
    // so that its boundary closes the last cluster.
    for (std::size_t Byte = 0;; Byte = NextBoundary(Text, Byte), ++Index) {
        if (IsClusterBoundary(Text, Byte)) {
            Measured.Bytes.push_back(Byte);
            Measured.Widths.push_back(Widths[Index]);
        }
        if (Byte >= Text.size()) return Measured;
    }
}

// Greedy filling of one paragraph, measured once: without kerning, the width of a span is
// the difference of two logical widths.
void WrapParagraph(const TFont& Font, std::string_view Text, int MaxWidth, std::vector<std::string>& Lines)
{
    const ClusterWidths Measured = MeasureClusters(Font, Text);
    const std::vector<std::size_t>& Bytes = Measured.Bytes;
    auto Width = [&](std::size_t From, std::size_t To) {
        return Measured.Widths[To] - Measured.Widths[From];
    };
    // There is one boundary more than there are clusters. WrapText keeps empty paragraphs away
    // from here.
    std::size_t Count = Bytes.size() - 1;
    std::size_t Start = 0;
    while (Start < Count) {
        std::size_t End = Start;
        std::size_t LastBreak = 0;
        // The first cluster is taken whatever its width, so each round moves on even when MaxWidth
        // is zero. At 10 units a character and MaxWidth 60, "aaa bbb" fills up to "aaa bb", goes
        // back to the break at 4 and gives "aaa", then "bbb".
        while (End < Count && (End == Start || Width(Start, End + 1) <= MaxWidth)) {
            ++End;
            if (Text[Bytes[End - 1]] == ' ') LastBreak = End;
        }
        if (End < Count && LastBreak > Start) End = LastBreak;
        std::string_view Line = Text.substr(Bytes[Start], Bytes[End] - Bytes[Start]);
        while (!Line.empty() && Line.back() == ' ') Line.remove_suffix(1);
        Lines.emplace_back(Line);
        Start = End;
        while (Start < Count && Text[Bytes[Start]] == ' ' && Start != 0) ++Start;
    }
}

} // namespace

std::vector<std::string> WrapText(const TFont& Font, std::string_view Text, int MaxWidth)
{
    std::vector<std::string> Lines;
    // An empty Text gives one empty line, and "a\n" gives "a" and an empty line.
    while (true) {
        std::size_t Break = Text.find('\n');
        std::string_view Paragraph = Text.substr(0, Break);
        if (!Paragraph.empty() && Paragraph.back() == '\r') Paragraph.remove_suffix(1);
        if (Paragraph.empty())
            Lines.emplace_back();
        else
            WrapParagraph(Font, Paragraph, MaxWidth, Lines);
        if (Break == std::string_view::npos) break;
        Text.remove_prefix(Break + 1);
    }
    return Lines;
}

std::string Ellipsize(const TFont& Font, std::string_view Text, int MaxWidth)
{
    FontEngine& Engine = FontEngine::Instance();
    if (Engine.TextWidth(Font, Text) <= MaxWidth) return std::string(Text);
    static constexpr std::string_view Ellipsis = "\u2026";
    const ClusterWidths Measured = MeasureClusters(Font, Text);
    const int Room = MaxWidth - Engine.TextWidth(Font, Ellipsis);
    // Index stays 0 when not even the first cluster fits into Room; the ellipsis is then returned
    // alone.
    std::size_t Index = 0;
    while (Index + 1 < Measured.Bytes.size() && Measured.Widths[Index + 1] <= Room) ++Index;
    return std::string(Text.substr(0, Measured.Bytes[Index])) + std::string(Ellipsis);
}

} // namespace vcl
