#include "graphics/StockImages.h"

#include "graphics/StockImageData.h"

#include <memory>

namespace vcl {

// Decoded on first use, so that programs which never show them pay nothing.
const TBitmap& CancelGlyph()
{
    static const std::unique_ptr<const TBitmap> Glyph = [] {
        auto Bitmap = std::make_unique<TBitmap>();
        Bitmap->LoadFromBmp({CancelBmp, CancelBmpSize});
        return Bitmap;
    }();
    return *Glyph;
}

const TIcon& ErrorIcon()
{
    static const std::unique_ptr<const TIcon> Icon = [] {
        auto Decoded = std::make_unique<TIcon>();
        Decoded->LoadFromIco({ErrorIco, ErrorIcoSize});
        return Decoded;
    }();
    return *Icon;
}

} // namespace vcl
