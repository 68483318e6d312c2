#include "platform/linux/PrivateModule.h"
#include "platform/linux/fonts/FontLookup.h"

namespace vcl {

// The module stays until the process ends: fonts it found may be drawn then.
FontLookup* LoadedFontLookup()
{
    static FontLookup* const Loaded = MadeByPrivateModule<FontLookup>("vcl-fontconfig.so", "vcl_font_lookup");
    return Loaded;
}

} // namespace vcl
