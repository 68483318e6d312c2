// Any bytes given to the icon decoder give an icon whose pixels fill its size, each fully
// opaque or fully transparent, or an EInvalidGraphic; nothing else.
#include "vcl/Graphics.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Require(bool Holds)
{
    if (!Holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TIcon Icon;
    try {
        Icon.LoadFromIco({Data, Size});
    } catch (const EInvalidGraphic&) {
        Require(Icon.Empty() && Icon.Argb().empty());
        return 0;
    }
    Require(Icon.Width() > 0 && Icon.Height() > 0);
    Require(Icon.Argb().size() == static_cast<std::size_t>(Icon.Width()) * Icon.Height());
    for (std::uint32_t Pixel : Icon.Argb()) Require(Pixel >> 24 == 0 || Pixel >> 24 == 0xFF);
    return 0;
}
