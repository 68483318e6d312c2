// The description of a 32-bit top-down DIB, rows of 0x00RRGGBB as the layer's buffers hold
// them.
#pragma once

#include "platform/windows/Win32Api.h"

namespace vcl {

inline BITMAPINFO TopDownDib(int Width, int Height)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    return Info;
}

} // namespace vcl
