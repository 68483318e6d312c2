#include "platform/linux/PrivateModule.h"
#include "platform/linux/fonts/FontLookup.h"

// The module's entry, when the program carries the module's objects itself.
extern "C" vcl::FontLookup* vcl_font_lookup() __attribute__((weak));

namespace vcl {

// The module stays until the process ends: fonts it found may be drawn then.
FontLookup* LoadedFontLookup()
{
    static FontLookup* const Loaded =
        vcl_font_lookup ? vcl_font_lookup()
                        : MadeByPrivateModule<FontLookup>("vcl-fontconfig.so", "vcl_font_lookup");
    return Loaded;
}

} // namespace vcl
