// Any bytes given to the bitmap decoder, as a BMP file or as a layout's length-prefixed data,
// give a bitmap whose pixels fill its size, or an EInvalidGraphic; nothing else.
#include "vcl/Graphics.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Require(bool Holds)
{
    if (!Holds) std::abort();
}

template <class Load> void CheckDecoded(Load Decode)
{
    TBitmap Bitmap;
    try {
        Decode(Bitmap);
    } catch (const EInvalidGraphic&) {
        Require(Bitmap.Empty() && Bitmap.Pixels().empty());
        return;
    }
    Require(Bitmap.Width() > 0 && Bitmap.Height() > 0);
    Require(Bitmap.Pixels().size() == static_cast<std::size_t>(Bitmap.Width()) * Bitmap.Height());
    for (std::uint32_t Pixel : Bitmap.Pixels()) Require(Pixel >> 24 == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::span<const std::uint8_t> Bytes(Data, Size);
    CheckDecoded([&](TBitmap& Bitmap) { Bitmap.LoadFromBmp(Bytes); });
    CheckDecoded([&](TBitmap& Bitmap) { Bitmap.LoadFromData(Bytes); });
    return 0;
}
