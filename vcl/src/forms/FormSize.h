// How large a form's client area, and so its pixel buffer, may be: no side longer than the
// screen's, nor than MaxFormSide, whatever a layout asks for or a display reports. A window
// larger than the screen shows no more than the screen holds; its pixels would only cost
// memory (four bytes each) and the time to paint them.
#pragma once

#include "vcl/Types.h"

#include <algorithm>

namespace vcl {

constexpr int MaxFormSide = 8192;

inline TSize BoundedClientSize(TSize Wanted, TSize Screen)
{
    auto Bound = [](int Side, int ScreenSide) {
        const int Largest = ScreenSide > 0 ? std::min(ScreenSide, MaxFormSide) : MaxFormSide;
        return std::clamp(Side, 0, Largest);
    };
    return {Bound(Wanted.cx, Screen.cx), Bound(Wanted.cy, Screen.cy)};
}

} // namespace vcl
