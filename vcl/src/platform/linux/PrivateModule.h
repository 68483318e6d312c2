// The layer's private modules (the accessibility bridge, the shaper) live in one folder whose
// place relative to the executable the build fixes: the same in the build folder as where the
// program is installed, under any prefix, so that no path of the building machine is compiled
// in and a program runs from either place.
#pragma once

#include <dlfcn.h>
#include <filesystem>
#include <string_view>

namespace vcl {

// Where the module of that file name is, whether or not it is there.
std::filesystem::path PrivateModulePath(std::string_view FileName);

// Loads the module of that file name from the private folder, or returns null when it is
// missing or cannot be loaded. The module stays loaded until the process ends.
void* OpenPrivateModule(std::string_view FileName);

// What the module's entry, a function named Entry without arguments, makes; null when the
// module or its entry is missing.
template <class Made> Made* MadeByPrivateModule(std::string_view FileName, const char* Entry)
{
    void* Handle = OpenPrivateModule(FileName);
    if (!Handle) return nullptr;
    const auto Make = reinterpret_cast<Made* (*)()>(dlsym(Handle, Entry));
    return Make ? Make() : nullptr;
}

} // namespace vcl
