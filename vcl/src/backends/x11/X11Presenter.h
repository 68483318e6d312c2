// Puts a surface's pixels on its window: through a shared-memory image when the server
// offers MIT-SHM and shares memory with us, else through XPutImage over the connection.
#pragma once

#include "backends/x11/X11Screen.h"
#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <map>
#include <memory>

namespace vcl {

class X11Presenter
{
public:
    X11Presenter(::Display* Dpy, const X11Visual& Format);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Keeps Area of Pixels as the window's picture and draws it.
    void Present(Window W, const PixelBuffer& Pixels, const TRect& Area);
    // Frees what the window's pictures took; before the window is destroyed.
    void Forget(Window W);

private:
    class Picture;
    Picture& PictureFor(Window W, int Width, int Height);

    ::Display* FDisplay;
    X11Visual FVisual;
    bool FSharedMemory;
    std::map<Window, std::unique_ptr<Picture>> FPictures;
};

} // namespace vcl
