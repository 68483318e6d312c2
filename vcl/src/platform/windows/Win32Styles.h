// The window styles a surface's look gives, as the classic desktop's forms have them.
#pragma once

#include "platform/Display.h"
#include "platform/windows/Win32Api.h"

namespace vcl {

struct WindowStyles
{
    DWORD Style = 0;
    DWORD ExStyle = 0;
};

// A pop-up: no frame, over everything, never active. A dialog: a caption and a dialog frame,
// with the system menu and its boxes only where the look asks for them. Any other form: the
// overlapped window, sizing border and boxes as asked.
WindowStyles StylesOf(const SurfaceSpec& Look);

// The window's outer rectangle on the screen for the look's position and client size.
RECT OuterRect(const SurfaceSpec& Look, const WindowStyles& Styles);

} // namespace vcl
