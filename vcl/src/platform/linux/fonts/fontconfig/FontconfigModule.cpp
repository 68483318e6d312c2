// The entry of the vcl-fontconfig module: fontconfig's font match and fallback order.
#include "platform/linux/fonts/FontLookup.h"
#include "platform/linux/fonts/fontconfig/FontconfigMatch.h"
#include "platform/linux/fonts/fontconfig/SortedFallbacks.h"

namespace vcl {
namespace {

class FontconfigLookup final : public FontLookup
{
public:
    std::optional<FontAnswer> Match(const std::string& Family, bool Bold, bool Italic) override
    {
        return FontconfigMatch(Family, Bold, Italic);
    }
    std::unique_ptr<FallbackOrder> Fallbacks(const std::string& Family, bool Bold, bool Italic) override
    {
        return SortedFallbacks(Family, Bold, Italic);
    }
};

} // namespace
} // namespace vcl

// One lookup for the process, kept until it ends.
extern "C" __attribute__((visibility("default"))) vcl::FontLookup* vcl_font_lookup()
{
    static vcl::FontconfigLookup Lookup;
    return &Lookup;
}
