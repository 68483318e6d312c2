// Decoding of device-independent bitmaps, the pixel format that BMP and ICO files share. The
// data is untrusted: every read is checked and anything malformed raises EInvalidGraphic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vcl {

// The part of Data from Offset on, Size bytes long; What names the part in the error raised
// when the data is too short to hold it.
std::span<const std::uint8_t> DataBlock(std::span<const std::uint8_t> Data, std::size_t Offset,
                                        std::size_t Size, const char* What);
std::uint16_t ReadUInt16(std::span<const std::uint8_t> Data, std::size_t Offset);
std::uint32_t ReadUInt32(std::span<const std::uint8_t> Data, std::size_t Offset);

// The geometry and palette an info header describes.
struct DibFormat
{
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    // 0x00RRGGBB entries; empty above 8 bits per pixel.
    std::vector<std::uint32_t> Palette;
    // Where the header and its palette end, relative to the data given to ReadDibFormat.
    std::size_t End = 0;
};

// Reads the info header at Offset (the 12-byte core header, the 40-byte header or the 108- and
// 124-byte headers that extend it) and the palette that follows it.
DibFormat ReadDibFormat(std::span<const std::uint8_t> Data, std::size_t Offset);

// Bytes per row: rows are padded to a multiple of four bytes.
std::size_t DibRowStride(int Width, int BitCount);

// The pixel rows stored at Offset, top row first: palette entries for up to 8 bits per pixel,
// 0x00RRGGBB for 24 bits and 0xAARRGGBB for 32 bits.
std::vector<std::uint32_t> ReadDibPixels(std::span<const std::uint8_t> Data, std::size_t Offset,
                                         const DibFormat& Format);

} // namespace vcl
