/*
 * Pairs a list in order of use with a hash index of iterators into it, so that a glyph is found,
 * moved to the front or dropped without searching the list.
 */
#include "graphics/GlyphCache.h"

namespace vcl {

const GlyphImage* GlyphCache::Find(Key K)
{
    const auto Found = FIndex.find(K);
    if (Found == FIndex.end()) return nullptr;
    // Splicing relinks the node without moving the image, so the iterator held in FIndex stays
    // valid.
    FEntries.splice(FEntries.begin(), FEntries, Found->second);
    return &Found->second->Glyph;
}

const GlyphImage& GlyphCache::Insert(Key K, GlyphImage Glyph)
{
    // An older image under the same key goes first, or its bytes would stay counted.
    if (const auto Found = FIndex.find(K); Found != FIndex.end()) {
        FBytes -= Found->second->Glyph.Bytes();
        FEntries.erase(Found->second);
        FIndex.erase(Found);
    }
    EvictFor(Glyph.Bytes());
    FBytes += Glyph.Bytes();
    FEntries.push_front({K, std::move(Glyph)});
    FIndex[K] = FEntries.begin();
    return FEntries.front().Glyph;
}

// The newcomer is always kept, even if it alone exceeds the byte bound.
void GlyphCache::EvictFor(std::size_t IncomingBytes)
{
    while (!FEntries.empty() && (FEntries.size() >= FMaxGlyphs || FBytes + IncomingBytes > FMaxBytes)) {
        FBytes -= FEntries.back().Glyph.Bytes();
        FIndex.erase(FEntries.back().K);
        FEntries.pop_back();
    }
}

} // namespace vcl
