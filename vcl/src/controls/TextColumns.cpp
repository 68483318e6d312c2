#include "controls/TextColumns.h"

#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <algorithm>
#include <iterator>

namespace vcl {
namespace {

constexpr std::size_t MaxSequence = 4;

// What decides the widths of characters; colour and underline do not.
bool MeasuresAlike(const TFont& A, const TFont& B)
{
    return A.Height == B.Height && A.Style.Contains(fsBold) == B.Style.Contains(fsBold) &&
           A.Style.Contains(fsItalic) == B.Style.Contains(fsItalic) && A.Name == B.Name;
}

} // namespace

// Typing changes a text at one place: what lies before the first changed byte keeps its
// columns, and only the rest is measured again. A character decodes from at most the next
// MaxSequence bytes, so those that start that far before the change cannot have changed.
// Text that needs shaping is measured whole: a change may join letters before it, or move a
// run read right to left anywhere on the line.
void TextColumns::Measure(const TFont& Font, std::string_view Text)
{
    const bool SameFont = FMeasured && MeasuresAlike(Font, FFont);
    if (SameFont && Text == FText) return;
    std::size_t Kept = 0;
    if (SameFont && !NeedsShaping(Text)) {
        const std::size_t Common = static_cast<std::size_t>(
            std::mismatch(Text.begin(), Text.end(), FText.begin(), FText.end()).first - Text.begin());
        Kept = IndexOf(Common - std::min(Common, MaxSequence));
    } else {
        FFont.Assign(Font);
        FMeasured = true;
    }
    FText.assign(Text);
    FOffsets.resize(Kept + 1);
    FBoundaries.resize(Kept + 1);
    const std::size_t From = FBoundaries.back();
    const int Base = Kept == 0 ? 0 : FOffsets.back();
    const std::vector<int> Rest =
        FontEngine::Instance().CaretOffsets(Font, std::string_view(FText).substr(From));
    // Text measured whole may begin right of 0: a caret before text read right to left.
    if (Kept == 0) FOffsets.front() = Rest.front();
    for (std::size_t I = 1; I < Rest.size(); ++I) FOffsets.push_back(Base + Rest[I]);
    for (std::size_t Byte = From; Byte < FText.size();)
        FBoundaries.push_back(Byte = NextBoundary(FText, Byte));
    FShaped = NeedsShaping(FText);
    // Text read right to left ends at its left: the line's width is its glyphs' advances.
    FWidth = FShaped ? FontEngine::Instance().TextWidth(Font, FText) : FOffsets.back();
}

std::size_t TextColumns::IndexOf(std::size_t Byte) const
{
    const auto After = std::upper_bound(FBoundaries.begin(), FBoundaries.end(), Byte);
    return static_cast<std::size_t>(std::distance(FBoundaries.begin(), After)) - 1;
}

int TextColumns::XOf(std::size_t Byte) const
{
    return FOffsets[IndexOf(Byte)];
}

std::size_t TextColumns::ByteNear(int X) const
{
    if (FShaped) return FontEngine::Instance().HitTest(FFont, FText, X);
    auto Nearest = std::lower_bound(FOffsets.begin(), FOffsets.end(), X);
    if (Nearest == FOffsets.end() || (Nearest != FOffsets.begin() && X - *std::prev(Nearest) <= *Nearest - X))
        Nearest = std::prev(Nearest);
    return FBoundaries[static_cast<std::size_t>(std::distance(FOffsets.begin(), Nearest))];
}

std::optional<std::size_t> TextColumns::ByteShownAt(int X) const
{
    if (FShaped) return FontEngine::Instance().ClusterAt(FFont, FText, X);
    if (X < 0 || X >= FWidth) return std::nullopt;
    return BytesWithin(X, X + 1).first;
}

std::pair<std::size_t, std::size_t> TextColumns::BytesWithin(int Left, int Right) const
{
    // Character I spans [FOffsets[I], FOffsets[I + 1]): the first ends right of Left, and the
    // range ends at the first boundary at or right of Right.
    const auto Index = [this](std::vector<int>::const_iterator It) {
        return static_cast<std::size_t>(std::distance(FOffsets.begin(), It));
    };
    const auto EndsRight = std::upper_bound(FOffsets.begin(), FOffsets.end(), Left);
    const std::size_t From = EndsRight == FOffsets.begin() ? 0 : Index(EndsRight) - 1;
    const auto Past =
        std::lower_bound(FOffsets.begin() + static_cast<std::ptrdiff_t>(From), FOffsets.end(), Right);
    const std::size_t To = Past == FOffsets.end() ? FOffsets.size() - 1 : Index(Past);
    return {FBoundaries[From], FBoundaries[std::max(From, To)]};
}

} // namespace vcl
