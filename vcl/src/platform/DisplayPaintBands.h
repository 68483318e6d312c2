// A display that keeps each window's picture on its own side (the X server's pixmap) needs no
// copy of the pixels in the program: the form paints what changed band by band, a few rows at
// a time, into one band the display lends for every present, and each band is sent as soon as
// it is filled. A display without it is given whole copies through Display::Present.
#pragma once

#include "graphics/PixelView.h"
#include "platform/Display.h"

namespace vcl {

class DisplayPaintBands
{
public:
    virtual ~DisplayPaintBands() = default;

    // What to paint of the surface's Client-sized client area when Dirty changed: Dirty, or
    // the whole area when the display keeps no picture of that size yet (a new window, a new
    // size or density, a window kept from another form).
    virtual TRect PaintedArea(SurfaceId Surface, TSize Client, const TRect& Dirty) = 0;
    // The rows Top to Bottom of the client area, as wide as it: a band of at most BandRows
    // rows, whose row 0 is the client's row Top. Valid until the next call into the display.
    virtual PixelView LendBand(SurfaceId Surface, int Width, int Top, int Bottom) = 0;
    // Area (in client coordinates, inside the band lent last) was painted: it goes to the
    // screen, and the band may be lent again.
    virtual void ShowBand(SurfaceId Surface, const TRect& Area) = 0;

    // The most rows of one band.
    static constexpr int BandRows = 32;
};

} // namespace vcl
