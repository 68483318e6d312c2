// What the Windows test sends and reads as the system would, apart from the layer's headers,
// which name many of the system's macros themselves.
#pragma once

#include <memory>

namespace vcl {
class Display;
}

namespace test {

std::unique_ptr<vcl::Display> MakeWindowsDisplay();

struct ScreenRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The window of this thread captioned Caption, or null.
void* WindowCaptioned(const wchar_t* Caption);
// WM_DPICHANGED, as the system sends it to a window moved to a monitor of density Dpi.
void SendDensityChange(void* Window, int Dpi, const ScreenRect& Suggested);
ScreenRect WindowRectangle(void* Window);

} // namespace test
