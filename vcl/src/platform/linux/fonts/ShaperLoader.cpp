#include "platform/linux/PrivateModule.h"
#include "platform/linux/fonts/Shaper.h"

#include <algorithm>
#include <dlfcn.h>

namespace vcl {

bool NeedsShaping(std::string_view Text)
{
    // U+0300 is the first character whose UTF-8 lead byte is 0xCC; every byte of a character
    // below it is smaller.
    return std::any_of(Text.begin(), Text.end(),
                       [](char Byte) { return static_cast<unsigned char>(Byte) >= 0xCC; });
}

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
