/*
 * Tests TBitmap's BMP loading against files built in memory. TrueColor and Palettised describe
 * small valid images, a test changes fields where it needs to, BmpWriter::Build turns the
 * description into bytes, and ExpectPixels compares the decoded image with the same description.
 * The tests of malformed input start from these valid images too, so that the changed field is
 * what the loader must object to. They also check that a failed load leaves the former image in
 * place.
 */
#include "DibWriter.h"
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vcl::tests;

// A BMP file described field by field, so that a test can set any field to a wrong value.
struct BmpWriter
{
    // Not derived from Rows, so the declared size can contradict the pixels stored. A negative
    // Height stands for rows stored top-down.
    InfoHeader Header;
    // 0x00RRGGBB entries.
    std::vector<std::uint32_t> Palette;
    // Palette indices or 0xAARRGGBB colours, rows top to bottom whatever the stored order.
    std::vector<std::vector<std::uint32_t>> Rows;
    // Where the pixels start; right after the palette unless set.
    std::int64_t PixelOffset = -1;

    // Lays out the 14-byte file header, info header, palette and pixels. Nothing is validated, so
    // wrong values reach the loader as they were set. For TrueColor the pixels start at 14 + 40 =
    // 54.
    Bytes Build() const
    {
        Bytes Dib = Header.Build();
        // The 12-byte header goes with palette entries of three bytes instead of four.
        Append(Dib, PaletteBytes(Palette, Header.Size == 12));
        const Bytes Pixels = PixelRows(Rows, Header.BitCount, Header.Height < 0);
        const std::size_t Start = 14 + Dib.size();
        Bytes File = {'B', 'M'};
        PutUInt32(File, static_cast<std::uint32_t>(Start + Pixels.size()));
        PutUInt32(File, 0);
        // PixelOffset is 64 bits wide so that 0xFFFFFFFF can be set as an offset while negative
        // values still mean "not set". The pixels themselves stay right after the palette whatever
        // is written here.
        PutUInt32(File, static_cast<std::uint32_t>(PixelOffset < 0 ? Start : PixelOffset));
        Append(File, Dib);
        Append(File, Pixels);
        return File;
    }
};

// A 3 x 2 true-colour image: each row takes 9 bytes and so carries 3 bytes of padding.
BmpWriter TrueColor()
{
    BmpWriter Bmp;
    Bmp.Header.Width = 3;
    Bmp.Header.Height = 2;
    Bmp.Rows = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}};
    return Bmp;
}

// A 5 x 3 palettised image, odd in width so that the last byte of each row is half used.
BmpWriter Palettised(int BitCount)
{
    BmpWriter Bmp;
    Bmp.Header.Width = 5;
    Bmp.Header.Height = 3;
    Bmp.Header.BitCount = static_cast<std::uint16_t>(BitCount);
    const std::uint32_t Colors = 1u << BitCount;
    // The entries differ from one another, and their three channels differ too, so a wrong index
    // or swapped channels show up: entry 3 is 0x8003FC.
    for (std::uint32_t I = 0; I < Colors; ++I) Bmp.Palette.push_back(0x800000 | I << 8 | (255 - I));
    for (std::uint32_t Y = 0; Y < 3; ++Y) {
        Bmp.Rows.emplace_back();
        // Mixes the indices along a row and between rows; at 4 bits the top row is 1, 8, 15, 6,
        // 13.
        for (std::uint32_t X = 0; X < 5; ++X) Bmp.Rows.back().push_back((Y * 5 + X * 7 + 1) % Colors);
    }
    return Bmp;
}

// The ASSERTs leave this helper, not the calling test, and keep the loops from reading past
// Source.Rows when the sizes disagree.
void ExpectPixels(const TBitmap& Bitmap, const BmpWriter& Source)
{
    ASSERT_EQ(Bitmap.Width(), Source.Header.Width);
    // Compared with the number of rows, because Header.Height is negative for a top-down file.
    ASSERT_EQ(Bitmap.Height(), static_cast<int>(Source.Rows.size()));
    for (int Y = 0; Y < Bitmap.Height(); ++Y) {
        for (int X = 0; X < Bitmap.Width(); ++X) {
            const std::uint32_t Sample = Source.Rows[Y][X];
            // Up to 8 bits a sample is a palette index; above that it is the colour, with its top
            // byte dropped: 0x80445566 is expected as 0x445566.
            const std::uint32_t Expected =
                Source.Header.BitCount <= 8 ? Source.Palette[Sample] : Sample & 0xFFFFFF;
            EXPECT_EQ(Bitmap.Pixel(X, Y), Expected) << "at " << X << ", " << Y;
        }
    }
}

TEST(BitmapTest, DecodesBottomUpAndTopDownRowsAlike)
{
    for (const bool TopDown : {false, true}) {
        SCOPED_TRACE(TopDown ? "top-down" : "bottom-up");
        BmpWriter Bmp = TrueColor();
        // Rows stays as it is: the sign changes the stored order, and the decoded picture must
        // come out the same.
        if (TopDown) Bmp.Header.Height = -Bmp.Header.Height;
        TBitmap Bitmap;
        Bitmap.LoadFromBmp(Bmp.Build());
        ExpectPixels(Bitmap, Bmp);
    }
}

TEST(BitmapTest, LooksPaletteIndicesUpAtEveryDepth)
{
    for (const int BitCount : {1, 4, 8}) {
        SCOPED_TRACE("bits per pixel: " + std::to_string(BitCount));
        const BmpWriter Bmp = Palettised(BitCount);
        TBitmap Bitmap;
        Bitmap.LoadFromBmp(Bmp.Build());
        ExpectPixels(Bitmap, Bmp);
    }
}

TEST(BitmapTest, AcceptsShortPalettesAndTheOlderAndNewerHeaders)
{
    BmpWriter Short = Palettised(4);
    Short.Header.ColorsUsed = 3;
    Short.Palette.resize(3);
    // Brings the indices within the three entries left, since an index past a short palette is
    // refused.
    for (auto& Row : Short.Rows)
        for (auto& Index : Row) Index %= 3;

    BmpWriter Core = Palettised(8);
    Core.Header.Size = 12;

    BmpWriter V4 = TrueColor();
    V4.Header.Size = 108;
    BmpWriter V5 = TrueColor();
    V5.Header.Size = 124;

    for (const BmpWriter& Bmp : {Short, Core, V4, V5}) {
        SCOPED_TRACE("header size " + std::to_string(Bmp.Header.Size));
        TBitmap Bitmap;
        Bitmap.LoadFromBmp(Bmp.Build());
        ExpectPixels(Bitmap, Bmp);
    }
}

TEST(BitmapTest, HonoursThePixelOffsetAndDropsTheFourthByte)
{
    BmpWriter Bmp = TrueColor();
    Bmp.Header.BitCount = 32;
    Bmp.Rows = {{0xFF112233, 0x80445566, 0x00778899}, {0x12AABBCC, 0x34DDEEFF, 0x56010203}};
    // The fourth bytes vary from 0x00 to 0xFF, so a loader that let them through would fail the
    // comparison.
    Bytes File = Bmp.Build();
    // Pixels placed after a gap, as some writers align them.
    File.insert(File.begin() + 54, 6, 0xEE);
    // Byte 10 is the low byte of the pixel offset, after the two magic bytes, the file size and
    // the reserved field. The value 60 fits in it, so the other three bytes stay zero.
    File[10] = 54 + 6;
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(File);
    ExpectPixels(Bitmap, Bmp);
}

TEST(BitmapTest, TransparentPixelIsTheBottomLeftOne)
{
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(TrueColor().Build());
    // The first pixel of the last row in Rows, not the first one of the picture, which is
    // 0x112233.
    EXPECT_EQ(Bitmap.TransparentPixel(), 0xAABBCCu);
}

Bytes WithLengthPrefix(const Bytes& Bmp, std::uint32_t Length)
{
    Bytes Data;
    PutUInt32(Data, Length);
    Data.insert(Data.end(), Bmp.begin(), Bmp.end());
    return Data;
}

TEST(BitmapTest, LoadFromDataReadsTheLengthPrefixedForm)
{
    const BmpWriter Bmp = TrueColor();
    const Bytes File = Bmp.Build();
    TBitmap Bitmap;
    Bitmap.LoadFromData(WithLengthPrefix(File, static_cast<std::uint32_t>(File.size())));
    ExpectPixels(Bitmap, Bmp);
}

TEST(BitmapTest, AssignCopiesTheImage)
{
    TBitmap Source;
    Source.LoadFromBmp(TrueColor().Build());
    TBitmap Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Width(), 3);
    EXPECT_EQ(Copy.Height(), 2);
    EXPECT_EQ(Copy.Pixels(), Source.Pixels());
}

// Loads a file that must be refused and returns the reason given. If nothing is thrown, the test
// fails here and the empty text then matches none of the reasons looked for.
std::string InvalidGraphicMessage(const Bytes& File)
{
    TBitmap Bitmap;
    try {
        Bitmap.LoadFromBmp(File);
    } catch (const EInvalidGraphic& Error) {
        return Error.Message();
    }
    ADD_FAILURE() << "no EInvalidGraphic";
    return {};
}

TEST(BitmapTest, RejectsMalformedFilesForTheRightReason)
{
    struct Case
    {
        const char* Name;
        BmpWriter Bmp;
        const char* Reason;
    };
    std::vector<Case> Cases;
    // Change is a generic parameter because each lambda has its own type. It works on a fresh
    // copy, so cases don't affect one another.
    auto Add = [&](const char* Name, const char* Reason, auto Change) {
        BmpWriter Bmp = TrueColor();
        Change(Bmp);
        Cases.push_back({Name, Bmp, Reason});
    };
    Add("zero width", "no pixels", [](BmpWriter& B) { B.Header.Width = 0; });
    Add("negative width", "no pixels", [](BmpWriter& B) { B.Header.Width = -3; });
    Add("zero height", "no pixels", [](BmpWriter& B) { B.Header.Height = 0; });
    Add("width over the cap", "too large", [](BmpWriter& B) { B.Header.Width = 16385; });
    Add("height over the cap", "too large", [](BmpWriter& B) { B.Header.Height = -16385; });
    // INT32_MIN has no positive counterpart in 32 bits, so its size can't be had by plain
    // negation.
    Add("most negative height", "too large", [](BmpWriter& B) { B.Header.Height = INT32_MIN; });
    Add("too many pixels", "too large", [](BmpWriter& B) {
        B.Header.Width = 16384;
        // Neither side exceeds 16384, so it is the product, 67,125,248 pixels, that must be
        // refused.
        B.Header.Height = 4097;
    });
    Add("pixels past the end", "needs", [](BmpWriter& B) { B.PixelOffset = 1000; });
    // Adding the size of the pixels to this offset in 32 bits would wrap round to a small number.
    Add("pixel offset far away", "needs", [](BmpWriter& B) { B.PixelOffset = 0xFFFFFFFF; });
    Add("rows missing", "needs", [](BmpWriter& B) { B.Rows.pop_back(); });
    Add("run-length compression", "compression", [](BmpWriter& B) { B.Header.Compression = 1; });
    Add("16 bits per pixel", "bits per pixel", [](BmpWriter& B) { B.Header.BitCount = 16; });
    Add("unknown header", "header size", [](BmpWriter& B) { B.Header.Size = 64; });
    Add("huge palette", "palette entries", [](BmpWriter& B) {
        B = Palettised(8);
        B.Header.ColorsUsed = 0xFFFFFFFF;
    });
    Add("palette larger than the depth allows", "palette entries", [](BmpWriter& B) {
        B = Palettised(4);
        B.Header.ColorsUsed = 17;
        // The 17 entries really are in the file, so the refusal must come from the limit of 16 for
        // 4 bits and not from missing data.
        B.Palette.resize(17);
    });
    Add("index beyond a short palette", "palette index", [](BmpWriter& B) {
        B = Palettised(4);
        B.Header.ColorsUsed = 2;
        // The top row already holds index 8, while the palette has just entries 0 and 1.
        B.Palette.resize(2);
    });
    Add("palette cut short", "the palette needs", [](BmpWriter& B) {
        B = Palettised(8);
        B.Palette.resize(10);
        // Without rows there are no pixel bytes after the ten entries that could pass for the
        // missing ones.
        B.Rows.clear();
    });

    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_NE(InvalidGraphicMessage(C.Bmp.Build()).find(C.Reason), std::string::npos);
    }
    Bytes BadMagic = TrueColor().Build();
    // Changed after Build, which writes the "BM" mark itself.
    BadMagic[1] = 'A';
    EXPECT_NE(InvalidGraphicMessage(BadMagic).find("not a BMP"), std::string::npos);
}

TEST(BitmapTest, RejectsEveryTruncation)
{
    for (const int BitCount : {4, 24}) {
        const Bytes File = BitCount == 4 ? Palettised(4).Build() : TrueColor().Build();
        // Runs from empty data to one byte short. In both files the last byte is row padding, so
        // even a file that lacks no pixel must be refused.
        for (std::size_t Size = 0; Size < File.size(); ++Size) {
            SCOPED_TRACE("truncated to " + std::to_string(Size) + " bytes");
            TBitmap Bitmap;
            EXPECT_THROW(Bitmap.LoadFromBmp(std::span(File).first(Size)), EInvalidGraphic);
        }
    }
}

TEST(BitmapTest, LoadFromDataRejectsALengthThatDoesNotMatch)
{
    const Bytes File = TrueColor().Build();
    const auto Size = static_cast<std::uint32_t>(File.size());
    for (const std::uint32_t Length : {0u, Size - 1, Size + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE("length " + std::to_string(Length));
        TBitmap Bitmap;
        EXPECT_THROW(Bitmap.LoadFromData(WithLengthPrefix(File, Length)), EInvalidGraphic);
    }
    TBitmap Bitmap;
    // Two bytes are too few for the four-byte length itself.
    EXPECT_THROW(Bitmap.LoadFromData(Bytes{1, 0}), EInvalidGraphic);
}

TEST(BitmapTest, AFailedLoadKeepsThePreviousImage)
{
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(TrueColor().Build());
    // Its header is valid and describes 5 x 3 pixels; the fault is an index past the palette. A
    // loader that stored its results before checking the pixels would leave a width of 5 behind.
    BmpWriter Broken = Palettised(4);
    Broken.Header.ColorsUsed = 2;
    Broken.Palette.resize(2);
    EXPECT_THROW(Bitmap.LoadFromBmp(Broken.Build()), EInvalidGraphic);
    EXPECT_EQ(Bitmap.Width(), 3);
    EXPECT_EQ(Bitmap.Pixel(0, 0), 0x112233u);
}

// Corrupting any single byte must end in an image or in EInvalidGraphic, never in a read
// outside the data; the sanitizer build checks the latter.
TEST(BitmapTest, SurvivesCorruptionOfAnyByte)
{
    for (const Bytes& File : {Palettised(1).Build(), Palettised(8).Build(), TrueColor().Build()}) {
        for (std::size_t I = 0; I < File.size(); ++I) {
            for (const int Value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes Corrupt = File;
                Corrupt[I] = static_cast<std::uint8_t>(Value);
                TBitmap Bitmap;
                try {
                    Bitmap.LoadFromBmp(Corrupt);
                    // A changed byte may still give a valid file, perhaps of another size or
                    // colour, so the check is that the pixels fit the reported size and not what
                    // they show.
                    EXPECT_EQ(Bitmap.Pixels().size(),
                              static_cast<std::size_t>(Bitmap.Width() * Bitmap.Height()));
                } catch (const EInvalidGraphic&) {
                }
            }
        }
    }
}

} // namespace
