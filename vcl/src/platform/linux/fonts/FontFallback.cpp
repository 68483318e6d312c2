#include "platform/linux/fonts/FontFallback.h"

#include "platform/linux/fonts/FontLookup.h"

#include <utility>

namespace vcl {

struct FallbackFonts::Impl
{
    std::string Family;
    bool Bold = false;
    bool Italic = false;
    std::unique_ptr<FallbackOrder> Order;

    // Null when the module that sorts the fonts is missing: no font stands in then.
    FallbackOrder* Sorted()
    {
        // Only a list that was obtained is kept; after a null result the next lookup tries again.
        if (!Order)
            if (FontLookup* Lookup = LoadedFontLookup()) Order = Lookup->Fallbacks(Family, Bold, Italic);
        return Order.get();
    }
};

FallbackFonts::FallbackFonts(std::string Family, bool Bold, bool Italic) : FImpl(std::make_unique<Impl>())
{
    FImpl->Family = std::move(Family);
    FImpl->Bold = Bold;
    FImpl->Italic = Italic;
}
FallbackFonts::FallbackFonts(FallbackFonts&&) noexcept = default;
FallbackFonts& FallbackFonts::operator=(FallbackFonts&&) noexcept = default;
FallbackFonts::~FallbackFonts() = default;

std::optional<FontFile> FallbackFonts::FontFor(char32_t Code)
{
    FallbackOrder* Order = FImpl->Sorted();
    if (!Order) return std::nullopt;
    if (IsEmojiPresentation(Code))
        if (auto Colour = Order->FirstWith(Code, true)) return Colour;
    return Order->FirstWith(Code, false);
}

bool IsEmojiPresentation(char32_t Code)
{
    return (Code >= 0x1F1E6 && Code <= 0x1F1FF) || (Code >= 0x1F300 && Code <= 0x1F64F) ||
           (Code >= 0x1F680 && Code <= 0x1F6FF) || (Code >= 0x1F900 && Code <= 0x1FAFF);
}

} // namespace vcl
