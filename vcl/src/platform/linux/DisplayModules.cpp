#include "platform/linux/DisplayModules.h"

#include "platform/Platform.h"
#include "vcl/System.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace vcl {

std::unique_ptr<Display> OpenDisplayModule(const char* Name, const char* Factory)
{
    const auto Module = std::filesystem::path(ExecutablePath()).parent_path() / (std::string(Name) + ".so");
    // The module stays loaded until the process ends: the display's code must outlive it.
    void* Handle = dlopen(Module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) throw Exception(std::string("cannot load the display: ") + dlerror());
    auto Make = reinterpret_cast<DisplayFactory>(dlsym(Handle, Factory));
    if (!Make)
        throw Exception(std::string("cannot load the display: ") + Module.string() + " has no " + Factory);
    return std::unique_ptr<Display>(Make());
}

} // namespace vcl
