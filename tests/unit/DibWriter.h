// Writes the pieces of device-independent bitmaps, for the tests of the BMP and ICO decoders.
#pragma once

#include <cstdint>
#include <vector>

namespace vcl::tests {

using Bytes = std::vector<std::uint8_t>;

inline void PutUInt16(Bytes& Out, std::uint32_t Value)
{
    for (int Shift = 0; Shift < 16; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

inline void PutUInt32(Bytes& Out, std::uint32_t Value)
{
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

inline void Append(Bytes& Out, const Bytes& More)
{
    Out.insert(Out.end(), More.begin(), More.end());
}

struct InfoHeader
{
    std::uint32_t Size = 40;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 0;

    Bytes Build() const
    {
        Bytes Out;
        PutUInt32(Out, Size);
        if (Size == 12) {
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
        for (int Unused = 0; Unused < 3; ++Unused) PutUInt32(Out, 0);
        PutUInt32(Out, ColorsUsed);
        PutUInt32(Out, 0);
        Out.resize(Size, 0);
        return Out;
    }
};

// 0x00RRGGBB entries, as four bytes each or as the three of the oldest header.
inline Bytes PaletteBytes(const std::vector<std::uint32_t>& Palette, bool ThreeBytes)
{
    Bytes Out;
    for (std::uint32_t Rgb : Palette) {
        Out.push_back(static_cast<std::uint8_t>(Rgb));
        Out.push_back(static_cast<std::uint8_t>(Rgb >> 8));
        Out.push_back(static_cast<std::uint8_t>(Rgb >> 16));
        if (!ThreeBytes) Out.push_back(0);
    }
    return Out;
}

// Rows given top to bottom, of palette indices or of 0xAARRGGBB colours, packed and padded
// to four bytes; stored bottom to top unless TopDown.
inline Bytes PixelRows(const std::vector<std::vector<std::uint32_t>>& Rows, int BitCount, bool TopDown)
{
    Bytes Out;
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const Bytes::size_type RowStart = Out.size();
        int Used = 8;
        for (std::uint32_t Sample : Rows[TopDown ? I : Rows.size() - 1 - I]) {
            if (BitCount > 8) {
                for (int Shift = 0; Shift < BitCount; Shift += 8)
                    Out.push_back(static_cast<std::uint8_t>(Sample >> Shift));
                continue;
            }
            if (Used == 8) {
                Out.push_back(0);
                Used = 0;
            }
            Used += BitCount;
            Out.back() = static_cast<std::uint8_t>(Out.back() | Sample << (8 - Used));
        }
        while ((Out.size() - RowStart) % 4 != 0) Out.push_back(0);
    }
    return Out;
}

} // namespace vcl::tests
