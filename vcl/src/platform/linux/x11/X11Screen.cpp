/*
 * Tests a visual twice, for its colour masks and for the server's image format at its depth, and
 * takes the default visual before asking Xlib for a 24-bit TrueColor one.
 */
#include "platform/linux/x11/X11Screen.h"

#include "vcl/System.h"

namespace vcl {
namespace {

constexpr unsigned long RedMask = 0xFF0000, GreenMask = 0x00FF00, BlueMask = 0x0000FF;

bool FitsPixels(const Visual* V, int Depth)
{
    return V->c_class == TrueColor && (Depth == 24 || Depth == 32) && V->red_mask == RedMask &&
           V->green_mask == GreenMask && V->blue_mask == BlueMask;
}

// The visual's pixels must also travel as whole 32-bit words.
bool ThirtyTwoBitsPerPixel(::Display* Dpy, int Depth)
{
    int Count = 0;
    XPixmapFormatValues* Formats = XListPixmapFormats(Dpy, &Count);
    bool Found = false;
    // Depth is not storage size: a server may pack depth 24 into 24 bits per pixel, which fails
    // here.
    for (int I = 0; I < Count; ++I)
        if (Formats[I].depth == Depth) Found = Formats[I].bits_per_pixel == 32;
    if (Formats) XFree(Formats);
    return Found;
}

} // namespace

X11Visual ChooseVisual(::Display* Dpy, int Screen)
{
    Visual* Default = DefaultVisual(Dpy, Screen);
    const int DefaultDepth = DefaultDepth(Dpy, Screen);
    if (FitsPixels(Default, DefaultDepth) && ThirtyTwoBitsPerPixel(Dpy, DefaultDepth))
        return {Default, DefaultDepth, DefaultColormap(Dpy, Screen), false};
    XVisualInfo Info;
    // The match goes by depth and class alone, so the masks are still checked; Info is filled only
    // on a match.
    if (XMatchVisualInfo(Dpy, Screen, 24, TrueColor, &Info) && FitsPixels(Info.visual, 24) &&
        ThirtyTwoBitsPerPixel(Dpy, 24)) {
        // A window's colormap must belong to its visual, so the default one won't do.
        Colormap Colors = XCreateColormap(Dpy, RootWindow(Dpy, Screen), Info.visual, AllocNone);
        return {Info.visual, 24, Colors, true};
    }
    throw Exception("the X server offers no 24-bit TrueColor visual with 32-bit pixels");
}

} // namespace vcl
