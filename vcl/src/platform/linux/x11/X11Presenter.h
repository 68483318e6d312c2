// Puts a surface's pixels on its window. Each window's picture is kept in the server, in a
// pixmap that is also the window's background: the server then draws a window being mapped or
// uncovered by itself, at once, without asking the program to paint. What is presented is
// filled by the server where it is of one colour around the rest, and the rest travels as
// pixels: large areas through one shared-memory image for all windows when the server offers
// MIT-SHM and shares memory with us, small ones and all without MIT-SHM through XPutImage.
#pragma once

#include "graphics/PixelBuffer.h"
#include "graphics/PixelView.h"
#include "platform/linux/x11/X11Screen.h"
#include "vcl/Types.h"

#include <cstdint>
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

    // Keeps Area of Pixels as the window's picture and draws it. A window presented at a new
    // size has all of Pixels kept.
    void Present(Window W, const PixelBuffer& Pixels, const TRect& Area);
    // Keeps Area of Band, whose row 0 is the window's row Top, as that part of the window's
    // Size picture and draws it. A picture made anew shows only what its bands brought.
    void PresentBand(Window W, TSize Size, const PixelView& Band, int Top, const TRect& Area);
    // Keeps Area of Pixels to be presented later, by Send; Pixels must stay as they are until
    // then, as a surface's own buffer does.
    void Hold(Window W, const PixelBuffer& Pixels, const TRect& Area);
    // Presents what was held for W, or for every window.
    void Send(Window W);
    void SendAll();
    // W's form is gone and the window is kept for another: what was held for it is dropped,
    // the window shows no picture until it is presented again, and that present fills the
    // whole picture, whose pixmap is kept if it has the size.
    void Retire(Window W);
    // Whether W's picture has a Width x Height pixmap, which a present at that size keeps.
    bool Fits(Window W, int Width, int Height) const;
    // Frees what the window's picture took; before the window is destroyed.
    void Forget(Window W);
    // Whether the server shows Area of a Width x Height window from its kept picture, so that
    // an exposure of Area needs nothing from the program.
    bool Covers(Window W, int Width, int Height, const TRect& Area) const;
    // Makes the shared image ready for areas of a typical dialog, ahead of their first present.
    void Prepare();
    // Takes the server's report that it has read the shared image; true when E was one.
    bool TakeCompletion(const XEvent& E);

private:
    class SharedImage;
    // Pixels to send: View's row 0 is the window's row Top.
    struct Rows
    {
        PixelView View;
        int Top = 0;
        const std::uint32_t* Row(int Y) const { return View.Row(Y - Top); }
    };
    struct Picture
    {
        Pixmap Kept = None;
        GC Gc = nullptr;
        int Width = 0;
        int Height = 0;
        // Left from the window's form before: neither shown nor trusted.
        bool Retired = false;
    };

    // The shared image, once the server has been asked for it; null when it has none.
    SharedImage* Shared();
    Picture& PictureFor(Window W, int Width, int Height, bool& Fresh);
    void Draw(Window W, const Picture& Target, const Rows& Pixels, const TRect& Area);
    void Upload(const Picture& Target, const Rows& Pixels, const TRect& Area);
    void FillAround(const Picture& Target, const TRect& Area, const TRect& Content, std::uint32_t Ground);
    void FreePicture(Picture& P);

    ::Display* FDisplay;
    X11Visual FVisual;
    std::unique_ptr<SharedImage> FShared;
    bool FSharedAsked = false;
    struct HeldArea
    {
        const PixelBuffer* Pixels = nullptr;
        TRect Area;
    };

    std::map<Window, Picture> FPictures;
    std::map<Window, HeldArea> FHeld;
};

} // namespace vcl
