/*
 * Decoding takes two calls: ReadDibFormat validates the header and collects the palette, then
 * ReadDibPixels uses the resulting DibFormat to unpack the rows into one 32-bit value per pixel.
 * The second call takes its own offset, since End records only where the header and palette stop.
 * Both reach the bytes through DataBlock, whose range check fails through Invalid, so short data
 * ends in an exception and not in a partial image. The limits applied by CheckFields also keep the
 * later size calculations and allocations bounded.
 */
#include "graphics/DibDecoder.h"

#include "vcl/System.h"

#include <cstdint>
#include <string>

namespace vcl {
namespace {

constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t V4HeaderSize = 108;
constexpr std::size_t V5HeaderSize = 124;
constexpr std::uint32_t UncompressedRgb = 0;

// Larger images are taken for corrupt data rather than allocated.
constexpr std::int64_t MaxSide = 16384;
// A separate limit is needed because two sides of 16384 would make four times this many pixels;
// 8192 x 8192 is exactly the maximum and still passes.
constexpr std::int64_t MaxPixels = std::int64_t{64} * 1024 * 1024;

[[noreturn]] void Invalid(const std::string& Reason)
{
    throw EInvalidGraphic("Invalid image data: " + Reason);
}

// Keeps the bit pattern, so 0xFFFFFFFF reads as -1; a negative height depends on this.
std::int32_t ReadInt32(std::span<const std::uint8_t> Data, std::size_t Offset)
{
    return static_cast<std::int32_t>(ReadUInt32(Data, Offset));
}

struct HeaderFields
{
    // 64 bits let a height of -2147483648 be negated without overflow.
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int BitCount = 0;
    std::uint32_t Compression = UncompressedRgb;
    std::uint32_t ColorsUsed = 0;
};

// The length of Header selects the layout, so the caller must have accepted that size already. The
// core header has unsigned 16-bit sides and leaves Compression and ColorsUsed at their defaults.
// The longer headers share the offsets read here, and the rest of their bytes are ignored.
HeaderFields ReadHeaderFields(std::span<const std::uint8_t> Header)
{
    HeaderFields Fields;
    if (Header.size() == CoreHeaderSize) {
        Fields.Width = ReadUInt16(Header, 4);
        Fields.Height = ReadUInt16(Header, 6);
        Fields.BitCount = ReadUInt16(Header, 10);
        return Fields;
    }
    Fields.Width = ReadInt32(Header, 4);
    Fields.Height = ReadInt32(Header, 8);
    Fields.BitCount = ReadUInt16(Header, 14);
    Fields.Compression = ReadUInt32(Header, 16);
    Fields.ColorsUsed = ReadUInt32(Header, 32);
    return Fields;
}

void CheckFields(const HeaderFields& Fields)
{
    const int Bits = Fields.BitCount;
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32)
        Invalid(std::to_string(Bits) + " bits per pixel is not supported");
    if (Fields.Compression != UncompressedRgb)
        Invalid("compression method " + std::to_string(Fields.Compression) + " is not supported");
    const std::int64_t Height = Fields.Height < 0 ? -Fields.Height : Fields.Height;
    // A negative width is rejected, whereas a negative height is valid and marks rows stored top
    // first.
    if (Fields.Width <= 0 || Height == 0) Invalid("the image has no pixels");
    if (Fields.Width > MaxSide || Height > MaxSide || Fields.Width * Height > MaxPixels)
        Invalid("the image is too large (" + std::to_string(Fields.Width) + " x " + std::to_string(Height) +
                ")");
}

// Entries are stored blue, green, red, so the bytes 12 34 56 (hex) become 0x563412. A fourth byte,
// where EntrySize is 4, is skipped.
std::vector<std::uint32_t> ReadPalette(std::span<const std::uint8_t> Data, std::size_t Offset,
                                       std::size_t Count, std::size_t EntrySize)
{
    const auto Entries = DataBlock(Data, Offset, Count * EntrySize, "the palette");
    std::vector<std::uint32_t> Palette(Count);
    for (std::size_t I = 0; I < Count; ++I) {
        const std::uint8_t* Entry = Entries.data() + I * EntrySize;
        Palette[I] = std::uint32_t{Entry[2]} << 16 | std::uint32_t{Entry[1]} << 8 | Entry[0];
    }
    return Palette;
}

std::uint32_t PixelAt(const std::uint8_t* Row, int X, const DibFormat& Format)
{
    const auto Column = static_cast<std::size_t>(X);
    if (Format.BitCount == 24) {
        const std::uint8_t* Bgr = Row + 3 * Column;
        return std::uint32_t{Bgr[2]} << 16 | std::uint32_t{Bgr[1]} << 8 | Bgr[0];
    }
    if (Format.BitCount == 32) {
        const std::uint8_t* Bgra = Row + 4 * Column;
        return std::uint32_t{Bgra[3]} << 24 | std::uint32_t{Bgra[2]} << 16 | std::uint32_t{Bgra[1]} << 8 |
               Bgra[0];
    }
    // Packed indices, the leftmost pixel in the most significant bits of each byte.
    const auto Bits = static_cast<std::size_t>(Format.BitCount);
    // With 4 bits per pixel, column 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half
    // of that byte. The supported packed depths divide 8, so an index never straddles two bytes.
    const std::size_t FirstBit = Column * Bits;
    const unsigned Shift = static_cast<unsigned>(8 - Bits - FirstBit % 8);
    const std::size_t Index = (Row[FirstBit / 8] >> Shift) & ((1u << Bits) - 1);
    // A header may declare fewer colours than the depth can index: with 10 entries at 4 bits,
    // index 12 is possible in the data and must be stopped here.
    if (Index >= Format.Palette.size())
        Invalid("palette index " + std::to_string(Index) + " is beyond the " +
                std::to_string(Format.Palette.size()) + "-colour palette");
    return Format.Palette[Index];
}

} // namespace

std::span<const std::uint8_t> DataBlock(std::span<const std::uint8_t> Data, std::size_t Offset,
                                        std::size_t Size, const char* What)
{
    // Testing Offset first keeps the subtraction from wrapping; comparing Offset + Size instead
    // could wrap and let a huge size pass.
    if (Offset > Data.size() || Size > Data.size() - Offset)
        Invalid(std::string(What) + " needs " + std::to_string(Size) + " bytes at offset " +
                std::to_string(Offset) + " but the data is " + std::to_string(Data.size()) + " bytes long");
    return Data.subspan(Offset, Size);
}

std::uint16_t ReadUInt16(std::span<const std::uint8_t> Data, std::size_t Offset)
{
    const auto Bytes = DataBlock(Data, Offset, 2, "a 16-bit field");
    return static_cast<std::uint16_t>(Bytes[0] | Bytes[1] << 8);
}

std::uint32_t ReadUInt32(std::span<const std::uint8_t> Data, std::size_t Offset)
{
    // Little-endian, lowest byte first: 28 00 00 00 (hex) is 40. Each byte is widened to unsigned
    // before shifting, so a top byte of 0x80 or more never passes through a signed int.
    const auto Bytes = DataBlock(Data, Offset, 4, "a 32-bit field");
    return std::uint32_t{Bytes[0]} | std::uint32_t{Bytes[1]} << 8 | std::uint32_t{Bytes[2]} << 16 |
           std::uint32_t{Bytes[3]} << 24;
}

DibFormat ReadDibFormat(std::span<const std::uint8_t> Data, std::size_t Offset)
{
    const std::size_t HeaderSize = ReadUInt32(Data, Offset);
    if (HeaderSize != CoreHeaderSize && HeaderSize != InfoHeaderSize && HeaderSize != V4HeaderSize &&
        HeaderSize != V5HeaderSize)
        Invalid("unknown bitmap header size " + std::to_string(HeaderSize));
    const HeaderFields Fields = ReadHeaderFields(DataBlock(Data, Offset, HeaderSize, "the bitmap header"));
    // Must precede the narrowing to int and the shift by BitCount below, which rely on the checked
    // ranges.
    CheckFields(Fields);

    DibFormat Format;
    Format.Width = static_cast<int>(Fields.Width);
    Format.Height = static_cast<int>(Fields.Height < 0 ? -Fields.Height : Fields.Height);
    Format.TopDown = Fields.Height < 0;
    Format.BitCount = Fields.BitCount;
    Format.End = Offset + HeaderSize;
    if (Fields.BitCount <= 8) {
        const std::size_t MaxColors = std::size_t{1} << Fields.BitCount;
        // Zero stands for the full palette of the depth, 256 colours at 8 bits.
        const std::size_t Colors = Fields.ColorsUsed == 0 ? MaxColors : Fields.ColorsUsed;
        if (Colors > MaxColors)
            Invalid(std::to_string(Colors) + " palette entries for " + std::to_string(Fields.BitCount) +
                    " bits per pixel");
        // The core header's palette has three bytes an entry, the others four.
        const std::size_t EntrySize = HeaderSize == CoreHeaderSize ? 3 : 4;
        Format.Palette = ReadPalette(Data, Format.End, Colors, EntrySize);
        // For a 40-byte header at offset 14 with two colours, End becomes 14 + 40 + 2 * 4 = 62.
        Format.End += Colors * EntrySize;
    }
    return Format;
}

// Three pixels of 24 bits take 72 bits, which round up to three 32-bit units, so 12 bytes.
std::size_t DibRowStride(int Width, int BitCount)
{
    const std::size_t Bits = static_cast<std::size_t>(Width) * static_cast<std::size_t>(BitCount);
    return (Bits + 31) / 32 * 4;
}

std::vector<std::uint32_t> ReadDibPixels(std::span<const std::uint8_t> Data, std::size_t Offset,
                                         const DibFormat& Format)
{
    const std::size_t Stride = DibRowStride(Format.Width, Format.BitCount);
    const auto Rows = static_cast<std::size_t>(Format.Height);
    // The whole block is checked before the output is allocated, so a truncated image fails
    // without costing that memory.
    const auto Block = DataBlock(Data, Offset, Stride * Rows, "the pixel data");
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Format.Width) * Rows);
    auto Out = Pixels.begin();
    for (std::size_t Y = 0; Y < Rows; ++Y) {
        // Output runs from the top row down, so bottom-up data is read from its last stored row:
        // of three rows, Y = 0 takes stored row 2. Starting each row from Stride also skips the
        // padding.
        const std::size_t StoredRow = Format.TopDown ? Y : Rows - 1 - Y;
        const std::uint8_t* Row = Block.data() + StoredRow * Stride;
        for (int X = 0; X < Format.Width; ++X) *Out++ = PixelAt(Row, X, Format);
    }
    return Pixels;
}

} // namespace vcl
