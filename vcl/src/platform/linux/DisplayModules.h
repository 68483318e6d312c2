// Each real display is a module of its own beside the executable (vcl-x11, vcl-wayland), which
// the entry loads only once it has chosen that display: a program on X never maps libwayland,
// and one on Wayland never maps Xlib. A module uses the layer's symbols from the executable
// that loads it, and exports one factory by a name of its own.
#pragma once

#include "platform/Display.h"

#include <memory>

namespace vcl {

// What each module exports: a new display, owned by the caller; throws Exception when its
// display cannot be reached.
using DisplayFactory = Display* (*)();

// Loads the module Name (say "vcl-x11") from the executable's folder and opens its display
// with the factory it exports as Factory; throws Exception when the module cannot be loaded.
std::unique_ptr<Display> OpenDisplayModule(const char* Name, const char* Factory);

} // namespace vcl
