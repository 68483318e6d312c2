#include "platform/linux/PrivateModule.h"
#include "platform/linux/fonts/Shaper.h"

#include <dlfcn.h>

namespace vcl {

// The module and its shaper stay until the process ends: glyphs it shaped may be drawn then.
Shaper* LoadedShaper()
{
    static Shaper* const Loaded = []() -> Shaper* {
        void* Handle = OpenPrivateModule("vcl-shaping.so");
        if (!Handle) return nullptr;
        using Factory = Shaper* (*)();
        const auto Make = reinterpret_cast<Factory>(dlsym(Handle, "vcl_shaper"));
        return Make ? Make() : nullptr;
    }();
    return Loaded;
}

} // namespace vcl
