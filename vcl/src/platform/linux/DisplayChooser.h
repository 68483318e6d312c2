// Which real display the program runs on. A Wayland compositor that can be reached comes
// first, the X display second; VCL_DISPLAY=wayland or VCL_DISPLAY=x11 forces one of them.
#pragma once

#include "platform/Display.h"

#include <memory>

namespace vcl {

// The display chosen; throws Exception, with one line saying why, when there is none.
std::unique_ptr<Display> OpenDisplay();

// Each real display, opened on its own (OpenWayland.cpp, OpenX11.cpp: their headers do not
// mix); both throw Exception when theirs cannot be reached.
std::unique_ptr<Display> OpenWaylandDisplay();
std::unique_ptr<Display> OpenX11Display();

} // namespace vcl
