/*
 * Builds icon files in memory and checks what TIcon makes of them: the pixels, the choice among
 * several images, and the refusal of damaged data. An IconImageWriter holds one image as plain
 * numbers, Build turns it into bytes, and IconFile puts the directory in front of one or more such
 * images. The bytes go to LoadFromIco, after which a test either reads Width, Height and Argb or
 * expects EInvalidGraphic. The malformed files start from a valid one and differ in one respect,
 * so that a failure points to a single cause.
 */
#include "DibWriter.h"
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vcl::tests;

// One image of an icon file: a bitmap without file header, whose height counts the colour
// rows and the rows of the transparency mask after them.
struct IconImageWriter
{
    InfoHeader Header;
    std::vector<std::uint32_t> Palette;
    // Palette indices or 0xAARRGGBB colours, rows top to bottom.
    std::vector<std::vector<std::uint32_t>> Rows;
    // 1 where transparent, rows top to bottom.
    std::vector<std::vector<std::uint32_t>> Mask;

    // The order is fixed by the format: header, palette, colour rows, mask rows. Nothing here
    // checks that the header agrees with the rows, which lets the tests describe images whose data
    // is too short or whose sizes are wrong.
    Bytes Build() const
    {
        Bytes Dib = Header.Build();
        Append(Dib, PaletteBytes(Palette, false));
        Append(Dib, PixelRows(Rows, Header.BitCount, false));
        Append(Dib, PixelRows(Mask, 1, false));
        return Dib;
    }
};

constexpr std::size_t DirectoryEntrySize = 16;

Bytes IconFile(const std::vector<Bytes>& Images)
{
    Bytes File;
    PutUInt16(File, 0);
    PutUInt16(File, 1);
    PutUInt16(File, static_cast<std::uint32_t>(Images.size()));
    // The images follow the 6 bytes of the file header and the directory, so with two images the
    // first one starts at 6 + 2 * 16 = 38. Each entry then records the running offset before the
    // image's size is added to it.
    std::size_t Offset = 6 + DirectoryEntrySize * Images.size();
    for (const Bytes& Image : Images) {
        // The decoder goes by the image's own header; the entry's size fields stay zero.
        PutUInt32(File, 0);
        PutUInt32(File, 0x00010000);
        PutUInt32(File, static_cast<std::uint32_t>(Image.size()));
        PutUInt32(File, static_cast<std::uint32_t>(Offset));
        Offset += Image.size();
    }
    for (const Bytes& Image : Images) Append(File, Image);
    return File;
}

// A Width x Height image, every pixel Color, with the bottom-left pixel transparent.
IconImageWriter Uniform(int Width, int Height, int BitCount, std::uint32_t Color)
{
    IconImageWriter Image;
    Image.Header.Width = Width;
    Image.Header.Height = 2 * Height;
    Image.Header.BitCount = static_cast<std::uint16_t>(BitCount);
    std::uint32_t Sample = Color;
    // Up to 8 bits a pixel is a palette index, so the colour goes into the last palette entry and
    // the rows hold that index: 15 for 4 bits, 255 for 8 bits. With more bits the rows hold the
    // colour itself and the palette stays empty.
    if (BitCount <= 8) {
        Image.Palette.assign(std::size_t{1} << BitCount, 0);
        Image.Palette.back() = Color;
        Sample = static_cast<std::uint32_t>(Image.Palette.size() - 1);
    }
    Image.Rows.assign(static_cast<std::size_t>(Height),
                      std::vector<std::uint32_t>(static_cast<std::size_t>(Width), Sample));
    Image.Mask.assign(static_cast<std::size_t>(Height),
                      std::vector<std::uint32_t>(static_cast<std::size_t>(Width), 0));
    // Rows run top to bottom here, so back() is the bottom row and front() its leftmost pixel. A
    // decoder that mixed up the row order would show the transparent pixel at the top.
    Image.Mask.back().front() = 1;
    return Image;
}

// A 3 x 2 image of 4 or 8 bits: three bits of each mask row used, the rest padding.
IconImageWriter Small(int BitCount)
{
    IconImageWriter Image;
    Image.Header.Width = 3;
    Image.Header.Height = 4;
    Image.Header.BitCount = static_cast<std::uint16_t>(BitCount);
    Image.Palette.assign(std::size_t{1} << BitCount, 0);
    Image.Palette[1] = 0x112233;
    Image.Palette[2] = 0x445566;
    // The last entry, 15 or 255, is used by the first row, so the highest index of each depth is
    // decoded as well.
    Image.Palette[Image.Palette.size() - 1] = 0xFFEEDD;
    Image.Rows = {{1, 2, static_cast<std::uint32_t>(Image.Palette.size() - 1)}, {2, 1, 0}};
    Image.Mask = {{0, 1, 0}, {1, 0, 0}};
    return Image;
}

TEST(IconTest, AppliesTheMaskToPalettisedImages)
{
    for (const int BitCount : {4, 8}) {
        SCOPED_TRACE("bits per pixel: " + std::to_string(BitCount));
        TIcon Icon;
        Icon.LoadFromIco(IconFile({Small(BitCount).Build()}));
        ASSERT_EQ(Icon.Width(), 3);
        ASSERT_EQ(Icon.Height(), 2);
        // Masked pixels keep their colour and only lose their alpha. The second pixel of the top
        // row has index 2 and mask bit 1, which gives 0x00445566; the last pixel has index 0 and
        // mask bit 0, which gives opaque black.
        const std::vector<std::uint32_t> Expected = {0xFF112233, 0x00445566, 0xFFFFEEDD,
                                                     0x00445566, 0xFF112233, 0xFF000000};
        EXPECT_EQ(Icon.Argb(), Expected);
    }
}

TEST(IconTest, ThirtyTwoBitImagesUseTheirOwnAlphaUnlessItIsAllZero)
{
    IconImageWriter Image;
    Image.Header.Width = 2;
    Image.Header.Height = 2;
    Image.Header.BitCount = 32;
    // The mask contradicts the alpha of the first two images on purpose: it marks the first pixel
    // transparent, yet that pixel must stay opaque as long as the image has alpha of its own.
    Image.Mask = {{1, 0}};

    Image.Rows = {{0xFF102030, 0x00405060}};
    TIcon WithAlpha;
    WithAlpha.LoadFromIco(IconFile({Image.Build()}));
    EXPECT_EQ(WithAlpha.Argb(), (std::vector<std::uint32_t>{0xFF102030, 0x00405060}));

    // Partial alpha is rounded to fully opaque or fully transparent.
    Image.Rows = {{0x80102030, 0x7F405060}};
    TIcon Rounded;
    Rounded.LoadFromIco(IconFile({Image.Build()}));
    EXPECT_EQ(Rounded.Argb(), (std::vector<std::uint32_t>{0xFF102030, 0x00405060}));

    // With every alpha byte zero the mask decides, so the first pixel is transparent and the
    // second becomes opaque.
    Image.Rows = {{0x00102030, 0x00405060}};
    TIcon MaskOnly;
    MaskOnly.LoadFromIco(IconFile({Image.Build()}));
    EXPECT_EQ(MaskOnly.Argb(), (std::vector<std::uint32_t>{0x00102030, 0xFF405060}));
}

TEST(IconTest, KeepsTheLargestImageWithTheMostColours)
{
    // Size counts before depth: the 24 x 24 image has the most bits per pixel and still loses to
    // both 32 x 32 images, of which the one with 8 bits wins. The different colours tell which
    // image was loaded.
    const Bytes Images[] = {
        Uniform(16, 16, 8, 0x000001).Build(),
        Uniform(32, 32, 4, 0x000002).Build(),
        Uniform(32, 32, 8, 0x000003).Build(),
        Uniform(24, 24, 32, 0xFF000004).Build(),
    };
    // Every order of the directory, so that neither the first nor the last entry wins by place.
    const std::vector<std::vector<int>> Orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
    for (const auto& Order : Orders) {
        std::vector<Bytes> Entries;
        for (int Index : Order) Entries.push_back(Images[Index]);
        TIcon Icon;
        Icon.LoadFromIco(IconFile(Entries));
        ASSERT_EQ(Icon.Width(), 32);
        EXPECT_EQ(Icon.Argb().front(), 0xFF000003u);
        EXPECT_EQ(Icon.Argb()[31 * 32], 0x00000003u) << "the bottom-left pixel is transparent";
    }
}

Bytes PngImage()
{
    // The eight signature bytes are what marks the image as PNG; the zeros after them only give it
    // some length and are no valid PNG content.
    Bytes Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Png.resize(64, 0);
    return Png;
}

TEST(IconTest, PassesOverPngCompressedImages)
{
    TIcon Icon;
    Icon.LoadFromIco(IconFile({PngImage(), Uniform(16, 16, 4, 0x123456).Build()}));
    EXPECT_EQ(Icon.Width(), 16);
    // With no other image to fall back on, passing over the PNG leaves nothing to load, and that
    // is an error.
    EXPECT_THROW(Icon.LoadFromIco(IconFile({PngImage()})), EInvalidGraphic);
}

std::string InvalidGraphicMessage(const Bytes& File)
{
    TIcon Icon;
    try {
        Icon.LoadFromIco(File);
    } catch (const EInvalidGraphic& Error) {
        return Error.Message();
    }
    // Reached only when the load did not throw. The empty text returned next contains no reason,
    // so the caller's own check fails too.
    ADD_FAILURE() << "no EInvalidGraphic";
    return {};
}

TEST(IconTest, RejectsMalformedFilesForTheRightReason)
{
    const Bytes Valid = IconFile({Small(4).Build()});
    // Overwrites Size bytes at Offset, lowest byte first as the format stores numbers, in a fresh
    // copy, so the cases do not affect each other.
    auto Patched = [&Valid](std::size_t Offset, std::uint32_t Value, std::size_t Size) {
        Bytes File = Valid;
        for (std::size_t I = 0; I < Size; ++I) File[Offset + I] = static_cast<std::uint8_t>(Value >> (8 * I));
        return File;
    };
    IconImageWriter NoMask = Small(4);
    NoMask.Mask.clear();
    IconImageWriter OneRow = Small(4);
    // The header's height counts colour and mask rows together, so a height of 1 halves to no row
    // at all.
    OneRow.Header.Height = 1;
    IconImageWriter Huge = Small(4);
    // Only the header claims this width. The expected reason is the size limit and not the lack of
    // data, so the limit has to be checked first.
    Huge.Header.Width = 20000;
    IconImageWriter BadIndex = Small(4);
    // Two entries leave 0 and 1 as valid indices, while the first row also uses 2 and 15.
    BadIndex.Header.ColorsUsed = 2;
    BadIndex.Palette.resize(2);

    const struct
    {
        const char* Name;
        Bytes File;
        const char* Reason;
    } Cases[] = {
        {"cursor file", Patched(2, 2, 2), "not an icon"},
        {"reserved field set", Patched(0, 1, 2), "not an icon"},
        {"no image", IconFile({}), "no image"},
        {"directory longer than the file", Patched(4, 16, 2), "icon directory"},
        {"image past the end", Patched(6 + 12, 0xFFFFFF00, 4), "an icon image"},
        {"image size past the end", Patched(6 + 8, 0x7FFFFFFF, 4), "an icon image"},
        {"mask missing", IconFile({NoMask.Build()}), "needs"},
        {"no whole row", IconFile({OneRow.Build()}), "no pixels"},
        {"huge image", IconFile({Huge.Build()}), "too large"},
        {"index beyond a short palette", IconFile({BadIndex.Build()}), "palette index"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_NE(InvalidGraphicMessage(Case.File).find(Case.Reason), std::string::npos);
    }
}

TEST(IconTest, RejectsEveryTruncation)
{
    const Bytes File = IconFile({Small(4).Build()});
    for (std::size_t Size = 0; Size < File.size(); ++Size) {
        SCOPED_TRACE("truncated to " + std::to_string(Size) + " bytes");
        // The directory still claims the whole image, so a shorter file cannot hold it.
        TIcon Icon;
        EXPECT_THROW(Icon.LoadFromIco(std::span(File).first(Size)), EInvalidGraphic);
    }
}

// Corrupting any single byte must end in an icon or in EInvalidGraphic, never in a read
// outside the data; the sanitizer build checks the latter.
TEST(IconTest, SurvivesCorruptionOfAnyByte)
{
    const Bytes Files[] = {IconFile({Small(4).Build(), Uniform(2, 2, 32, 0x80FFFFFF).Build()}),
                           IconFile({Small(8).Build()})};
    for (const Bytes& File : Files) {
        for (std::size_t I = 0; I < File.size(); ++I) {
            // Where the value equals the byte already there, the file is unchanged and simply
            // loads.
            for (const int Value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes Corrupt = File;
                Corrupt[I] = static_cast<std::uint8_t>(Value);
                TIcon Icon;
                try {
                    Icon.LoadFromIco(Corrupt);
                    // An icon that still loads must have exactly one pixel value for each position
                    // of the size it reports.
                    EXPECT_EQ(Icon.Argb().size(), static_cast<std::size_t>(Icon.Width() * Icon.Height()));
                } catch (const EInvalidGraphic&) {
                }
            }
        }
    }
}

} // namespace
