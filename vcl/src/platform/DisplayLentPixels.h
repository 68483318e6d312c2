// A display that keeps the whole picture it shows of a window (its own frame around the client
// area) lends the form the client area inside that picture: the form paints there, and no copy
// of the client's pixels is kept on either side. A display without it is given copies through
// Display::Present.
#pragma once

#include "graphics/PixelView.h"
#include "platform/Display.h"

namespace vcl {

class DisplayLentPixels
{
public:
    virtual ~DisplayLentPixels() = default;

    // The surface's client area, Client pixels large, inside the display's picture: laid out
    // anew for another size or density (what it showed kept as far as it reaches). Valid until
    // the next call into the display; empty for a surface it does not know.
    virtual PixelView LendClientPixels(SurfaceId Surface, TSize Client) = 0;
    // Area of the lent client area was painted: it goes to the screen.
    virtual void ShowLentPixels(SurfaceId Surface, const TRect& Area) = 0;
};

} // namespace vcl
