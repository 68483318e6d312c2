// Which real display the program runs on. A Wayland compositor that can be reached comes
// first, the X display second; VCL_DISPLAY=wayland or VCL_DISPLAY=x11 forces one of them. Each
// display is a module loaded once it is chosen (DisplayModules.h).
#pragma once

#include "platform/Display.h"

#include <memory>

namespace vcl {

// The display chosen; throws Exception, with one line saying why, when there is none.
std::unique_ptr<Display> OpenDisplay();

} // namespace vcl
