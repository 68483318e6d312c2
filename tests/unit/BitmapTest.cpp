#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutUInt16(Bytes& Out, std::uint32_t Value)
{
    for (int Shift = 0; Shift < 16; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

void PutUInt32(Bytes& Out, std::uint32_t Value)
{
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

// A BMP file described field by field, so that a test can set any field to a wrong value.
struct BmpWriter
{
    std::int32_t Width = 0;
    // Negative for rows stored top to bottom.
    std::int32_t Height = 0;
    std::uint16_t BitCount = 24;
    std::uint32_t HeaderSize = 40;
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 0;
    // 0x00RRGGBB entries.
    std::vector<std::uint32_t> Palette;
    // Palette indices or 0xAARRGGBB colours, rows top to bottom whatever the stored order.
    std::vector<std::vector<std::uint32_t>> Rows;
    // Where the pixels start; right after the palette unless set.
    std::int64_t PixelOffset = -1;

    Bytes Header() const
    {
        Bytes Out;
        PutUInt32(Out, HeaderSize);
        if (HeaderSize == 12) {
            PutUInt16(Out, static_cast<std::uint32_t>(Width));
            PutUInt16(Out, static_cast<std::uint32_t>(Height));
            PutUInt16(Out, 1);
            PutUInt16(Out, BitCount);
            return Out;
        }
        PutUInt32(Out, static_cast<std::uint32_t>(Width));
        PutUInt32(Out, static_cast<std::uint32_t>(Height));
        PutUInt16(Out, 1);
        PutUInt16(Out, BitCount);
        PutUInt32(Out, Compression);
        for (int Field = 0; Field < 3; ++Field) PutUInt32(Out, 0);
        PutUInt32(Out, ColorsUsed);
        PutUInt32(Out, 0);
        Out.resize(HeaderSize, 0);
        return Out;
    }

    Bytes PaletteBytes() const
    {
        Bytes Out;
        for (std::uint32_t Rgb : Palette) {
            Out.push_back(static_cast<std::uint8_t>(Rgb));
            Out.push_back(static_cast<std::uint8_t>(Rgb >> 8));
            Out.push_back(static_cast<std::uint8_t>(Rgb >> 16));
            if (HeaderSize != 12) Out.push_back(0);
        }
        return Out;
    }

    Bytes Row(const std::vector<std::uint32_t>& Samples) const
    {
        Bytes Out;
        if (BitCount >= 24) {
            for (std::uint32_t Argb : Samples)
                for (int Shift = 0; Shift < BitCount; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Argb >> Shift));
        } else {
            int Used = 8;
            for (std::uint32_t Index : Samples) {
                if (Used == 8) {
                    Out.push_back(0);
                    Used = 0;
                }
                Used += BitCount;
                Out.back() = static_cast<std::uint8_t>(Out.back() | Index << (8 - Used));
            }
        }
        while (Out.size() % 4 != 0) Out.push_back(0);
        return Out;
    }

    Bytes Build() const
    {
        Bytes Dib = Header();
        const Bytes Colors = PaletteBytes();
        Dib.insert(Dib.end(), Colors.begin(), Colors.end());
        Bytes Pixels;
        for (std::size_t I = 0; I < Rows.size(); ++I) {
            const auto& Samples = Height < 0 ? Rows[I] : Rows[Rows.size() - 1 - I];
            const Bytes Packed = Row(Samples);
            Pixels.insert(Pixels.end(), Packed.begin(), Packed.end());
        }
        const std::size_t Start = 14 + Dib.size();
        const auto Offset = static_cast<std::uint32_t>(PixelOffset < 0 ? Start : PixelOffset);
        Bytes File = {'B', 'M'};
        PutUInt32(File, static_cast<std::uint32_t>(Start + Pixels.size()));
        PutUInt32(File, 0);
        PutUInt32(File, Offset);
        File.insert(File.end(), Dib.begin(), Dib.end());
        File.insert(File.end(), Pixels.begin(), Pixels.end());
        return File;
    }
};

// A 3 x 2 true-colour image: each row takes 9 bytes and so carries 3 bytes of padding.
BmpWriter TrueColor()
{
    BmpWriter Bmp;
    Bmp.Width = 3;
    Bmp.Height = 2;
    Bmp.Rows = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}};
    return Bmp;
}

// A 5 x 3 palettised image, odd in width so that the last byte of each row is half used.
BmpWriter Palettised(std::uint16_t BitCount)
{
    BmpWriter Bmp;
    Bmp.Width = 5;
    Bmp.Height = 3;
    Bmp.BitCount = BitCount;
    const std::uint32_t Colors = 1u << BitCount;
    for (std::uint32_t I = 0; I < Colors; ++I) Bmp.Palette.push_back(0x800000 | I << 8 | (255 - I));
    for (std::uint32_t Y = 0; Y < 3; ++Y) {
        Bmp.Rows.emplace_back();
        for (std::uint32_t X = 0; X < 5; ++X) Bmp.Rows.back().push_back((Y * 5 + X * 7 + 1) % Colors);
    }
    return Bmp;
}

void ExpectPixels(const TBitmap& Bitmap, const BmpWriter& Source)
{
    ASSERT_EQ(Bitmap.Width(), Source.Width);
    ASSERT_EQ(Bitmap.Height(), static_cast<int>(Source.Rows.size()));
    for (int Y = 0; Y < Bitmap.Height(); ++Y) {
        for (int X = 0; X < Bitmap.Width(); ++X) {
            const std::uint32_t Sample = Source.Rows[Y][X];
            const std::uint32_t Expected = Source.BitCount <= 8 ? Source.Palette[Sample] : Sample & 0xFFFFFF;
            EXPECT_EQ(Bitmap.Pixel(X, Y), Expected) << "at " << X << ", " << Y;
        }
    }
}

TEST(BitmapTest, DecodesBottomUpAndTopDownRowsAlike)
{
    for (const bool TopDown : {false, true}) {
        SCOPED_TRACE(TopDown ? "top-down" : "bottom-up");
        BmpWriter Bmp = TrueColor();
        if (TopDown) Bmp.Height = -Bmp.Height;
        TBitmap Bitmap;
        Bitmap.LoadFromBmp(Bmp.Build());
        ExpectPixels(Bitmap, Bmp);
    }
}

TEST(BitmapTest, LooksPaletteIndicesUpAtEveryDepth)
{
    for (const std::uint16_t BitCount : {1, 4, 8}) {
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
    Short.ColorsUsed = 3;
    Short.Palette.resize(3);
    for (auto& Row : Short.Rows)
        for (auto& Index : Row) Index %= 3;

    BmpWriter Core = Palettised(8);
    Core.HeaderSize = 12;

    BmpWriter V4 = TrueColor();
    V4.HeaderSize = 108;
    BmpWriter V5 = TrueColor();
    V5.HeaderSize = 124;

    for (const BmpWriter& Bmp : {Short, Core, V4, V5}) {
        SCOPED_TRACE("header size " + std::to_string(Bmp.HeaderSize));
        TBitmap Bitmap;
        Bitmap.LoadFromBmp(Bmp.Build());
        ExpectPixels(Bitmap, Bmp);
    }
}

TEST(BitmapTest, HonoursThePixelOffsetAndDropsTheFourthByte)
{
    BmpWriter Bmp = TrueColor();
    Bmp.BitCount = 32;
    Bmp.Rows = {{0xFF112233, 0x80445566, 0x00778899}, {0x12AABBCC, 0x34DDEEFF, 0x56010203}};
    Bytes File = Bmp.Build();
    // Pixels placed after a gap, as some writers align them.
    File.insert(File.begin() + 54, 6, 0xEE);
    File[10] = 54 + 6;
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(File);
    ExpectPixels(Bitmap, Bmp);
}

TEST(BitmapTest, TransparentPixelIsTheBottomLeftOne)
{
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(TrueColor().Build());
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
    auto Add = [&](const char* Name, const char* Reason, auto Change) {
        BmpWriter Bmp = TrueColor();
        Change(Bmp);
        Cases.push_back({Name, Bmp, Reason});
    };
    Add("zero width", "no pixels", [](BmpWriter& B) { B.Width = 0; });
    Add("negative width", "no pixels", [](BmpWriter& B) { B.Width = -3; });
    Add("zero height", "no pixels", [](BmpWriter& B) { B.Height = 0; });
    Add("width over the cap", "too large", [](BmpWriter& B) { B.Width = 16385; });
    Add("height over the cap", "too large", [](BmpWriter& B) { B.Height = -16385; });
    Add("most negative height", "too large", [](BmpWriter& B) { B.Height = INT32_MIN; });
    Add("too many pixels", "too large", [](BmpWriter& B) {
        B.Width = 16384;
        B.Height = 4097;
    });
    Add("pixels past the end", "needs", [](BmpWriter& B) { B.PixelOffset = 1000; });
    Add("pixel offset far away", "needs", [](BmpWriter& B) { B.PixelOffset = 0xFFFFFFFF; });
    Add("rows missing", "needs", [](BmpWriter& B) { B.Rows.pop_back(); });
    Add("run-length compression", "compression", [](BmpWriter& B) { B.Compression = 1; });
    Add("16 bits per pixel", "bits per pixel", [](BmpWriter& B) { B.BitCount = 16; });
    Add("unknown header", "header size", [](BmpWriter& B) { B.HeaderSize = 64; });
    Add("huge palette", "palette entries", [](BmpWriter& B) {
        B = Palettised(8);
        B.ColorsUsed = 0xFFFFFFFF;
    });
    Add("palette larger than the depth allows", "palette entries", [](BmpWriter& B) {
        B = Palettised(4);
        B.ColorsUsed = 17;
        B.Palette.resize(17);
    });
    Add("index beyond a short palette", "palette index", [](BmpWriter& B) {
        B = Palettised(4);
        B.ColorsUsed = 2;
        B.Palette.resize(2);
    });
    Add("palette cut short", "the palette needs", [](BmpWriter& B) {
        B = Palettised(8);
        B.Palette.resize(10);
        B.Rows.clear();
    });

    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_NE(InvalidGraphicMessage(C.Bmp.Build()).find(C.Reason), std::string::npos);
    }
    Bytes BadMagic = TrueColor().Build();
    BadMagic[1] = 'A';
    EXPECT_NE(InvalidGraphicMessage(BadMagic).find("not a BMP"), std::string::npos);
}

TEST(BitmapTest, RejectsEveryTruncation)
{
    for (const std::uint16_t BitCount : {4, 24}) {
        const Bytes File = BitCount == 4 ? Palettised(4).Build() : TrueColor().Build();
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
    EXPECT_THROW(Bitmap.LoadFromData(Bytes{1, 0}), EInvalidGraphic);
}

TEST(BitmapTest, AFailedLoadKeepsThePreviousImage)
{
    TBitmap Bitmap;
    Bitmap.LoadFromBmp(TrueColor().Build());
    BmpWriter Broken = Palettised(4);
    Broken.ColorsUsed = 2;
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
            for (const std::uint8_t Value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes Corrupt = File;
                Corrupt[I] = Value;
                TBitmap Bitmap;
                try {
                    Bitmap.LoadFromBmp(Corrupt);
                    EXPECT_EQ(Bitmap.Pixels().size(), static_cast<std::size_t>(Bitmap.Width() * Bitmap.Height()));
                } catch (const EInvalidGraphic&) {
                }
            }
        }
    }
}

} // namespace
