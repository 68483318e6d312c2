// Pixels held elsewhere, to paint on: a whole PixelBuffer, or a rectangle inside a larger
// picture whose rows lie Stride words apart (a window's client area inside its frame). It
// owns nothing and stays valid as long as the memory it looks at.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <cstddef>
#include <cstdint>

namespace vcl {

struct PixelView
{
    std::uint32_t* Origin = nullptr;
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;

    PixelView() = default;
    // The whole buffer.
    PixelView(PixelBuffer& Whole)
        : Origin(Whole.Pixels.data()), Width(Whole.Width), Height(Whole.Height),
          Stride(static_cast<std::size_t>(Whole.Width))
    {
    }
    // Area of Whole, which must lie inside it.
    PixelView(PixelBuffer& Whole, const TRect& Area)
        : Origin(Whole.Row(Area.Top) + Area.Left), Width(Area.Width()), Height(Area.Height()),
          Stride(static_cast<std::size_t>(Whole.Width))
    {
    }

    std::uint32_t* Row(int Y) const { return Origin + static_cast<std::size_t>(Y) * Stride; }
};

} // namespace vcl
