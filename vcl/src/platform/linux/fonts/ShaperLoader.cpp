#include "platform/linux/PrivateModule.h"
#include "platform/linux/fonts/Shaper.h"

namespace vcl {

// The module and its shaper stay until the process ends: glyphs it shaped may be drawn then.
Shaper* LoadedShaper()
{
    static Shaper* const Loaded = MadeByPrivateModule<Shaper>("vcl-shaping.so", "vcl_shaper");
    return Loaded;
}

} // namespace vcl
