#include "graphics/FontEngine.h"

#include "graphics/FontRenderer.h"
#include "platform/Platform.h"
#include "system/Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vcl {
namespace {

// A cluster as it shows: its glyphs' extent on the line, and the edge its characters are read
// from.
struct ShownCluster
{
    std::size_t Byte = 0;
    int Left = 0;
    int Right = 0;
    bool RightToLeft = false;

    int Leading() const { return RightToLeft ? Right : Left; }
    int Trailing() const { return RightToLeft ? Left : Right; }
};

// The clusters of Shaped in logical order, the order of their bytes.
std::vector<ShownCluster> LogicalClusters(const ShapedText& Shaped)
{
    std::vector<ShownCluster> Clusters;
    int Pen = 0;
    for (const ShapedGlyph& Glyph : Shaped) {
        if (Clusters.empty() || Clusters.back().Byte != Glyph.Cluster)
            Clusters.push_back({Glyph.Cluster, Pen, Pen, Glyph.RightToLeft});
        Pen += Glyph.Advance;
        Clusters.back().Right = Pen;
    }
    std::stable_sort(Clusters.begin(), Clusters.end(),
                     [](const ShownCluster& A, const ShownCluster& B) { return A.Byte < B.Byte; });
    // A cluster shaped in pieces (a ligature met again after a reordering) shows as one.
    std::vector<ShownCluster> Merged;
    for (const ShownCluster& Cluster : Clusters)
        if (!Merged.empty() && Merged.back().Byte == Cluster.Byte) {
            Merged.back().Left = std::min(Merged.back().Left, Cluster.Left);
            Merged.back().Right = std::max(Merged.back().Right, Cluster.Right);
        } else
            Merged.push_back(Cluster);
    return Merged;
}

int WidthOf(const ShapedText& Shaped)
{
    int Width = 0;
    for (const ShapedGlyph& Glyph : Shaped) Width += Glyph.Advance;
    return Width;
}

} // namespace

FontEngine::FontEngine() : FRenderer(MakeFontRenderer()) {}

// An edit box measures its text, then draws it, then places its caret: the same text is asked
// for several times in a row, and a long text that needs shaping costs a shaping each time.
std::shared_ptr<const ShapedText> FontEngine::ShapedOf(FontSize& Size, std::string_view Text)
{
    if (!FLastShaped || FLastSize != &Size || FLastText != Text) {
        FLastShaped = std::make_shared<const ShapedText>(FRenderer->Shape(Size, Text));
        FLastSize = &Size;
        FLastText.assign(Text);
    }
    return FLastShaped;
}
FontEngine::~FontEngine() = default;

FontEngine& FontEngine::Instance()
{
    static FontEngine Engine;
    return Engine;
}

int FontEngine::Ascent(const TFont& Font)
{
    return FRenderer->Resolve(Font).Ascent;
}
int FontEngine::Descent(const TFont& Font)
{
    return FRenderer->Resolve(Font).Descent;
}
int FontEngine::TextHeight(const TFont& Font)
{
    const FontSize& Sized = FRenderer->Resolve(Font);
    return Sized.Ascent + Sized.Descent;
}
int FontEngine::UnderlinePosition(const TFont& Font)
{
    return FRenderer->Resolve(Font).Underline;
}

void FontEngine::ForEachGlyph(const TFont& Font, std::string_view Text, const GlyphVisitor& Visit,
                              PenWindow Window)
{
    FontSize& Sized = FRenderer->Resolve(Font);
    const long long Overhang = Sized.Ascent + Sized.Descent;
    const long long Left = static_cast<long long>(Window.Left) - Overhang;
    const long long Right = static_cast<long long>(Window.Right) + Overhang;
    long long Pen = 0;
    const std::shared_ptr<const ShapedText> Shaped = ShapedOf(Sized, Text);
    for (const ShapedGlyph& Glyph : *Shaped) {
        if (Pen >= Right) break;
        if (Pen + Glyph.Advance > Left)
            Visit(FRenderer->Glyph(Sized, Glyph), static_cast<int>(Pen) + Glyph.OffsetX, Glyph.OffsetY,
                  Glyph.Cluster);
        Pen += Glyph.Advance;
    }
}

int FontEngine::TextWidth(const TFont& Font, std::string_view Text)
{
    return WidthOf(*ShapedOf(FRenderer->Resolve(Font), Text));
}

// A caret at a cluster's start sits at its leading edge (the left of a cluster read left to
// right, the right of one read right to left); one inside a cluster sits where the cluster's
// caret does; one at the end, at the trailing edge of the last cluster in reading order.
std::vector<int> FontEngine::CaretOffsets(const TFont& Font, std::string_view Text)
{
    const std::vector<ShownCluster> Clusters = LogicalClusters(*ShapedOf(FRenderer->Resolve(Font), Text));
    std::vector<int> Offsets;
    std::size_t Next = 0; // the first cluster starting after the boundary
    for (std::size_t Byte = 0;; Byte = NextBoundary(Text, Byte)) {
        while (Next < Clusters.size() && Clusters[Next].Byte <= Byte) ++Next;
        if (Byte >= Text.size()) {
            Offsets.push_back(Clusters.empty() ? 0 : Clusters.back().Trailing());
            return Offsets;
        }
        Offsets.push_back(Next == 0 ? 0 : Clusters[Next - 1].Leading());
    }
}

std::vector<int> FontEngine::LogicalWidths(const TFont& Font, std::string_view Text)
{
    std::vector<std::pair<std::size_t, int>> Advances; // cluster start, advance
    for (const ShapedGlyph& Glyph : *ShapedOf(FRenderer->Resolve(Font), Text))
        Advances.emplace_back(Glyph.Cluster, Glyph.Advance);
    std::sort(Advances.begin(), Advances.end());
    std::vector<int> Widths{0};
    int Width = 0;
    auto Next = Advances.begin();
    for (std::size_t Byte = 0; Byte < Text.size();) {
        Byte = NextBoundary(Text, Byte);
        for (; Next != Advances.end() && Next->first < Byte; ++Next) Width += Next->second;
        Widths.push_back(Width);
    }
    return Widths;
}

std::vector<TextSpan> FontEngine::Spans(const TFont& Font, std::string_view Text, std::size_t From,
                                        std::size_t To)
{
    const std::shared_ptr<const ShapedText> Held = ShapedOf(FRenderer->Resolve(Font), Text);
    const ShapedText& Shaped = *Held;
    std::vector<std::size_t> Starts;
    for (const ShapedGlyph& Glyph : Shaped) Starts.push_back(Glyph.Cluster);
    std::sort(Starts.begin(), Starts.end());
    const auto ClusterEnd = [&](std::size_t Start) {
        const auto Next = std::upper_bound(Starts.begin(), Starts.end(), Start);
        return Next == Starts.end() ? Text.size() : *Next;
    };
    std::vector<TextSpan> Found;
    int Pen = 0;
    for (const ShapedGlyph& Glyph : Shaped) {
        if (Glyph.Cluster < To && ClusterEnd(Glyph.Cluster) > From) {
            if (Found.empty() || Found.back().Right != Pen) Found.push_back({Pen, Pen});
            Found.back().Right = Pen + Glyph.Advance;
        }
        Pen += Glyph.Advance;
    }
    return Found;
}

std::size_t FontEngine::HitTest(const TFont& Font, std::string_view Text, int X)
{
    const std::vector<ShownCluster> Clusters = LogicalClusters(*ShapedOf(FRenderer->Resolve(Font), Text));
    std::size_t Nearest = 0;
    int Distance = INT_MAX;
    const auto Consider = [&](std::size_t Byte, int At) {
        if (std::abs(X - At) < Distance) {
            Nearest = Byte;
            Distance = std::abs(X - At);
        }
    };
    for (const ShownCluster& Cluster : Clusters) Consider(Cluster.Byte, Cluster.Leading());
    if (!Clusters.empty()) Consider(Text.size(), Clusters.back().Trailing());
    return Nearest;
}

std::optional<std::size_t> FontEngine::ClusterAt(const TFont& Font, std::string_view Text, int X)
{
    int Pen = 0;
    for (const ShapedGlyph& Glyph : *ShapedOf(FRenderer->Resolve(Font), Text)) {
        if (X >= Pen && X < Pen + Glyph.Advance) return Glyph.Cluster;
        Pen += Glyph.Advance;
    }
    return std::nullopt;
}

void FontEngine::RenderCommonGlyphs()
{
    FRenderer->RenderCommonGlyphs();
}

std::size_t FontEngine::CachedGlyphCount() const
{
    return FRenderer->Glyphs().Count();
}
std::size_t FontEngine::CachedGlyphBytes() const
{
    return FRenderer->Glyphs().Bytes();
}

} // namespace vcl
