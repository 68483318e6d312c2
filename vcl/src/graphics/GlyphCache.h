// Rendered glyphs kept for reuse, within a fixed bound on their number and their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace vcl {

// A glyph's grey-scale coverage (0 transparent .. 255 opaque), placed relative to the pen on
// the baseline: its top-left pixel is Left to the right of the pen and Top above the baseline.
// A colour glyph (an emoji) also has the colour of each pixel, 0xRRGGBB, which it is drawn in
// instead of the text's colour.
struct GlyphImage
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Advance = 0; // whole pixels the pen moves on
    std::vector<std::uint8_t> Coverage;
    std::vector<std::uint32_t> Colour; // empty, or one per pixel as Coverage

    std::size_t Bytes() const { return Coverage.size() + Colour.size() * sizeof(std::uint32_t); }

    std::uint8_t At(int X, int Y) const { return Coverage[static_cast<std::size_t>(Y * Width + X)]; }
};

// Least recently used glyphs are dropped first. A reference from Find or Insert stays valid
// until the next Insert.
class GlyphCache
{
public:
    // Both a size request and a glyph index of that size's face.
    using Key = std::uint64_t;
    static Key MakeKey(std::uint32_t SizeId, std::uint32_t GlyphIndex)
    {
        return (static_cast<Key>(SizeId) << 32) | GlyphIndex;
    }

    GlyphCache(std::size_t MaxGlyphs, std::size_t MaxBytes) : FMaxGlyphs(MaxGlyphs), FMaxBytes(MaxBytes) {}

    const GlyphImage* Find(Key K);
    const GlyphImage& Insert(Key K, GlyphImage Glyph);

    std::size_t Count() const { return FEntries.size(); }
    std::size_t Bytes() const { return FBytes; }

private:
    struct Entry
    {
        Key K;
        GlyphImage Glyph;
    };

    void EvictFor(std::size_t IncomingBytes);

    std::size_t FMaxGlyphs;
    std::size_t FMaxBytes;
    std::size_t FBytes = 0;
    std::list<Entry> FEntries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator> FIndex;
};

} // namespace vcl
