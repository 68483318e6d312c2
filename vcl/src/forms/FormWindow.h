// What a shown form has on the display: its surface and the pixels painted into it.
#pragma once

#include "platform/Display.h"

namespace vcl {

struct FormWindow
{
    SurfaceId Surface = NoSurface;
    // The client area's size on the display.
    TSize Client;
    // The form's own pixels, Client large once painted, where the display lends none and
    // paints in no bands (DisplayLentPixels.h, DisplayPaintBands.h).
    PixelBuffer Pixels;
    // Painted pixels not presented yet, and pixels to paint, in client coordinates.
    TRect Dirty;
};

} // namespace vcl
