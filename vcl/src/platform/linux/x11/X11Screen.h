// What the X11 display needs to know about the screen: a visual its pixels fit.
#pragma once

#include "platform/linux/x11/Xlib.h"

namespace vcl {

// A TrueColor visual whose pixels are the layer's 0x00RRGGBB words as they are.
struct X11Visual
{
    Visual* Kind = nullptr;
    int Depth = 0;
    // The default colormap, or one made for a visual other than the default.
    Colormap Colors = 0;
    bool OwnColormap = false;
};

// The default visual when it fits, else another 24-bit TrueColor one; throws Exception when
// the screen has none.
X11Visual ChooseVisual(::Display* Dpy, int Screen);

} // namespace vcl
