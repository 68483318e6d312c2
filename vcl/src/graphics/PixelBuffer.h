// A form's pixels: 32-bit 0x00RRGGBB words, rows top to bottom, no padding.
#pragma once

#include <cstdint>
#include <vector>

namespace vcl {

struct PixelBuffer
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    void Resize(int W, int H)
    {
        Width = W;
        Height = H;
        Pixels.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    }
    std::uint32_t* Row(int Y)
    {
        return Pixels.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width);
    }
    const std::uint32_t* Row(int Y) const
    {
        return Pixels.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width);
    }
    std::uint32_t At(int X, int Y) const { return Row(Y)[X]; }
};

} // namespace vcl
