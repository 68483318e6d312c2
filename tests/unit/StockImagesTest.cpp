/*
 * Pins down two built-in images by exact pixel values: a glyph holding two 18-pixel looks side by
 * side, and an icon whose pixels carry alpha in their top byte.
 */
#include "graphics/StockImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

constexpr std::uint32_t Olive = 0x808000;
constexpr std::uint32_t Gray = 0x808080;
constexpr std::uint32_t White = 0xFFFFFF;

// Right is exclusive, so the calls with 0, 18 and 18, 36 split the glyph without sharing a column.
std::set<std::uint32_t> ColorsIn(const TBitmap& Bitmap, int Left, int Right)
{
    std::set<std::uint32_t> Colors;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = Left; X < Right; ++X) Colors.insert(Bitmap.Pixel(X, Y));
    return Colors;
}

TEST(StockImagesTest, CancelGlyphIsARedCrossBesideItsDisabledLook)
{
    const TBitmap& Glyph = vcl::CancelGlyph();
    ASSERT_EQ(Glyph.Width(), 36);
    ASSERT_EQ(Glyph.Height(), 18);
    EXPECT_EQ(Glyph.TransparentPixel(), Olive);
    EXPECT_EQ(Glyph.Pixel(17, 0), Olive);
    EXPECT_EQ(ColorsIn(Glyph, 0, 18), (std::set<std::uint32_t>{Olive, 0x800000, 0xFF0000}));
    EXPECT_EQ(ColorsIn(Glyph, 18, 36), (std::set<std::uint32_t>{Olive, Gray, White}));
    // Comparing addresses, not pixels, requires both calls to return the same object.
    EXPECT_EQ(&vcl::CancelGlyph(), &Glyph) << "decoded once";
}

TEST(StockImagesTest, ErrorIconIsAWhiteCrossOnARedDisc)
{
    const TIcon& Icon = vcl::ErrorIcon();
    ASSERT_EQ(Icon.Width(), 32);
    ASSERT_EQ(Icon.Height(), 32);
    // Pixels lie row by row: (8, 16) is element 16 * 32 + 8 = 520.
    auto At = [&Icon](int X, int Y) { return Icon.Argb()[static_cast<std::size_t>(Y * 32 + X)]; };
    // The shift leaves only alpha, so a corner's colour doesn't matter.
    for (const auto& [X, Y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(At(X, Y) >> 24, 0u);
    EXPECT_EQ(At(15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(At(16, 16), 0xFFFFFFFFu);
    EXPECT_EQ(At(8, 16), 0xFFFF0000u);
    EXPECT_EQ(At(16, 8), 0xFFFF0000u);
}

} // namespace
