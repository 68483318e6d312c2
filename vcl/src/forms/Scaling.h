// The one rounding rule by which layouts and sizes follow the screen's density.
#pragma once

#include <cstdlib>

namespace vcl {

// Value * M / D, rounded half away from zero, so that a size and its negative scale alike.
inline int ScaleRounded(int Value, int M, int D)
{
    const long long Magnitude = (std::llabs(Value) * M + D / 2) / D;
    return static_cast<int>(Value < 0 ? -Magnitude : Magnitude);
}

} // namespace vcl
