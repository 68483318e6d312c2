// Reading what a form shows: how many pixels of one colour an area holds, and where a control
// lies on its form's pixels.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Controls.h"

#include <cstdint>

namespace test {

inline int PixelsOfColour(const vcl::PixelBuffer& Pixels, const TRect& Area, std::uint32_t Colour)
{
    int N = 0;
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
        for (int X = Area.Left; X < Area.Right; ++X) N += Pixels.At(X, Y) == Colour;
    return N;
}

// The control's client area in its form's coordinates.
inline TRect OnForm(const TControl* Control)
{
    const TPoint At = Control->FormOrigin();
    return Control->ClientRect().Offset(At.X, At.Y);
}

} // namespace test
