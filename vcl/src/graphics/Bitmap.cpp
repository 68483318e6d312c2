/*
 * Fills a bitmap from BMP bytes, bare or behind a four-byte length, or from another bitmap.
 * LoadFromData checks the length and passes the rest to LoadFromBmp. That one decodes into locals
 * and sets the fields last, so data refused with an exception leaves the bitmap as it was.
 */
#include "graphics/DibDecoder.h"
#include "vcl/Graphics.h"

#include <string>
#include <utility>

namespace vcl {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t LengthPrefixSize = 4;

} // namespace
} // namespace vcl

void TBitmap::LoadFromBmp(std::span<const std::uint8_t> Bmp)
{
    using namespace vcl;
    const auto FileHeader = DataBlock(Bmp, 0, FileHeaderSize, "the BMP file header");
    if (FileHeader[0] != 'B' || FileHeader[1] != 'M')
        throw EInvalidGraphic("Invalid image data: not a BMP file");
    // Bytes 10 to 13 of the header say where the pixels start, counted from the beginning of the
    // file.
    const std::size_t PixelOffset = ReadUInt32(FileHeader, 10);
    const DibFormat Format = ReadDibFormat(Bmp, FileHeaderSize);
    std::vector<std::uint32_t> Pixels = ReadDibPixels(Bmp, PixelOffset, Format);
    // A bitmap is opaque: the fourth byte of 32-bit pixels carries nothing it uses.
    for (std::uint32_t& Pixel : Pixels) Pixel &= 0x00FFFFFF;

    FWidth = Format.Width;
    FHeight = Format.Height;
    FPixels = std::move(Pixels);
}

void TBitmap::LoadFromData(std::span<const std::uint8_t> Data)
{
    using namespace vcl;
    const std::size_t Length = ReadUInt32(Data, 0);
    // The length leaves out its own four bytes: 104 bytes of data need a Length of 100, and
    // neither more nor less is accepted.
    if (Length != Data.size() - LengthPrefixSize)
        throw EInvalidGraphic("Invalid image data: the bitmap is said to be " + std::to_string(Length) +
                              " bytes long but " + std::to_string(Data.size() - LengthPrefixSize) +
                              " bytes follow");
    LoadFromBmp(Data.subspan(LengthPrefixSize));
}

void TBitmap::Assign(const TBitmap& Source)
{
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FPixels = Source.FPixels;
}
