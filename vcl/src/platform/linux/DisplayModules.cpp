#include "platform/linux/DisplayModules.h"

#include "platform/linux/PrivateModule.h"
#include "vcl/System.h"

#include <dlfcn.h>
#include <string>

namespace vcl {

std::unique_ptr<Display> OpenDisplayModule(const char* Name, const char* Factory)
{
    // The module stays loaded until the process ends: the display's code must outlive it.
    void* Handle = OpenPrivateModule(std::string(Name) + ".so");
    if (!Handle) throw Exception(std::string("cannot load the display: ") + dlerror());
    auto Make = reinterpret_cast<DisplayFactory>(dlsym(Handle, Factory));
    if (!Make) throw Exception(std::string("cannot load the display: ") + Name + ".so has no " + Factory);
    return std::unique_ptr<Display>(Make());
}

} // namespace vcl
