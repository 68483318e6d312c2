// The layer's private modules (the accessibility bridge, the shaper) live in one folder whose
// place relative to the executable the build fixes: the same in the build folder as where the
// program is installed, under any prefix, so that no path of the building machine is compiled
// in and a program runs from either place.
#pragma once

#include <string_view>

namespace vcl {

// Loads the module of that file name from the private folder, or returns null when it is
// missing or cannot be loaded. The module stays loaded until the process ends.
void* OpenPrivateModule(std::string_view FileName);

} // namespace vcl
