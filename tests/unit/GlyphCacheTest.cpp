/*
 * Checks that vcl::GlyphCache stays within two limits, a number of glyphs and a number of coverage
 * bytes, by inserting small made-up glyphs and then looking at the counters and at which keys Find
 * still returns.
 */
#include "graphics/GlyphCache.h"

#include <gtest/gtest.h>

namespace {

vcl::GlyphImage GlyphOf(int Advance, std::size_t Bytes)
{
    vcl::GlyphImage Glyph;
    Glyph.Advance = Advance;
    Glyph.Coverage.assign(Bytes, 255);
    return Glyph;
}

TEST(GlyphCacheTest, DropsTheLeastRecentlyUsedGlyph)
{
    vcl::GlyphCache Cache(2, 1000);
    Cache.Insert(1, GlyphOf(10, 4));
    Cache.Insert(2, GlyphOf(20, 4));
    // This lookup counts as a use, so key 2 becomes the oldest and is the one that the third glyph
    // pushes out.
    ASSERT_NE(Cache.Find(1), nullptr);
    Cache.Insert(3, GlyphOf(30, 4));

    EXPECT_EQ(Cache.Count(), 2u);
    EXPECT_EQ(Cache.Find(2), nullptr);
    ASSERT_NE(Cache.Find(1), nullptr);
    EXPECT_EQ(Cache.Find(1)->Advance, 10);
    ASSERT_NE(Cache.Find(3), nullptr);
    EXPECT_EQ(Cache.Find(3)->Advance, 30);
}

TEST(GlyphCacheTest, KeepsItsBytesWithinTheBound)
{
    vcl::GlyphCache Cache(100, 10);
    Cache.Insert(1, GlyphOf(1, 4));
    Cache.Insert(2, GlyphOf(2, 4));
    // Three glyphs of 4 bytes make 12, over the bound of 10, so key 1 goes and 8 remain.
    Cache.Insert(3, GlyphOf(3, 4));
    EXPECT_EQ(Cache.Bytes(), 8u);
    EXPECT_EQ(Cache.Find(1), nullptr);

    Cache.Insert(4, GlyphOf(4, 50));
    EXPECT_EQ(Cache.Count(), 1u) << "an oversized glyph is still kept while it is used";
    EXPECT_EQ(Cache.Bytes(), 50u);
}

TEST(GlyphCacheTest, InsertingAKeyAgainReplacesIt)
{
    vcl::GlyphCache Cache(4, 1000);
    Cache.Insert(7, GlyphOf(1, 4));
    Cache.Insert(7, GlyphOf(2, 6));
    EXPECT_EQ(Cache.Count(), 1u);
    EXPECT_EQ(Cache.Bytes(), 6u);
    EXPECT_EQ(Cache.Find(7)->Advance, 2);
}

TEST(GlyphCacheTest, KeysOfDifferentSizesDoNotCollide)
{
    EXPECT_NE(vcl::GlyphCache::MakeKey(1, 2), vcl::GlyphCache::MakeKey(2, 1));
    EXPECT_NE(vcl::GlyphCache::MakeKey(0, 0xFFFFFFFF), vcl::GlyphCache::MakeKey(1, 0));
}

} // namespace
