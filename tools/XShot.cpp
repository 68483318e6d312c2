// Writes the whole screen of the X display as a PNG: xshot FILE
#include "platform/linux/Png.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>

// Copies the root window's pixels through XGetImage into a PixelBuffer and hands that to WritePng,
// returning 2 for a wrong argument count and 1 when the display or its image cannot be had.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: xshot FILE\n";
        return 2;
    }
    Display* Connection = XOpenDisplay(nullptr);
    if (!Connection) {
        std::cerr << "xshot: cannot open the display\n";
        return 1;
    }
    Window Root = DefaultRootWindow(Connection);
    XWindowAttributes Attributes;
    XGetWindowAttributes(Connection, Root, &Attributes);
    XImage* Image = XGetImage(Connection, Root, 0, 0, static_cast<unsigned>(Attributes.width),
                              static_cast<unsigned>(Attributes.height), AllPlanes, ZPixmap);
    if (!Image) {
        std::cerr << "xshot: cannot read the screen\n";
        return 1;
    }
    vcl::PixelBuffer Pixels;
    Pixels.Resize(Attributes.width, Attributes.height);
    // The mask keeps the low 24 bits of each pixel: 0xFF123456 is stored as 0x123456. The copy
    // must be complete before XDestroyImage frees the source.
    for (int Y = 0; Y < Attributes.height; ++Y)
        for (int X = 0; X < Attributes.width; ++X)
            Pixels.Row(Y)[X] = static_cast<std::uint32_t>(XGetPixel(Image, X, Y) & 0xFFFFFF);
    XDestroyImage(Image);
    XCloseDisplay(Connection);
    vcl::WritePng(Pixels, argv[1]);
    return 0;
}
