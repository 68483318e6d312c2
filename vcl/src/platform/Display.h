// The one interface every display implements: top-level surfaces with their window-manager
// attributes, presenting pixels, a stream of raw input events, the clock and the screen.
// Everything above it (focus, keyboard routing, modality, painting) is the same whichever
// display is below. What a display may offer besides (DisplayClipboard.h, DisplayTextInput.h,
// DisplayWatches.h) it says by deriving from those parts too; the layer asks with OfferedBy.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

using SurfaceId = std::uint32_t;
constexpr SurfaceId NoSurface = 0;

// ARGB image, rows top to bottom; used for window icons.
struct IconImage
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Argb;
};

// What a window manager is told about a top-level window before it is shown.
struct SurfaceSpec
{
    std::string Caption;
    // The name of the window minimised and of its task-bar button; empty: the caption.
    std::string IconName;
    TRect Bounds;         // screen position and client size
    bool Dialog = false;  // a dialog: transient for Owner, fixed size, modal while shown
    bool Sizeable = true; // false: minimum size equals maximum size
    SurfaceId Owner = NoSurface;
    bool CloseBox = true; // title-bar buttons and menu the window manager may offer
    bool MinimizeBox = true;
    bool MaximizeBox = true;
    const IconImage* Icon = nullptr;
    // A pop-up, such as a menu: a surface without a frame, over Owner, at Bounds on the
    // screen exactly, which no window manager moves and which takes no focus of its own.
    bool Popup = false;
};

// Modifier bits of key and mouse events.
enum : unsigned
{
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4
};

// What an input method is composing, shown at the caret until it commits or cancels it: the
// pre-edit text, the caret inside it, and the segment it is converting now (Segment Start ==
// End: none), all as byte offsets into Text. An empty Text is no composition.
struct Composition
{
    std::string Text;
    std::size_t Caret = 0;
    std::size_t SegmentStart = 0;
    std::size_t SegmentEnd = 0;

    friend bool operator==(const Composition&, const Composition&) = default;
};

struct Event
{
    enum class Kind
    {
        Key,       // a key pressed: Key holds the virtual key code, Text what it types (if any)
        Text,      // text committed by an input method, no key attached
        Compose,   // the input method's pre-edit changed: see Preedit
        MouseDown, // X, Y in client coordinates; Button 1 left, 2 middle, 3 right; Clicks 1 or 2
        MouseUp,
        MouseMove,
        FocusIn, // the surface received the keyboard focus
        FocusOut,
        Expose, // Area must be presented again
        Resize, // the client area is now Width x Height
        Close,  // the user asked to close the window; a pop-up was dismissed by the system
        // The surface is now shown at another density (PixelsPerInch): moved to another
        // screen, or the screen's setting changed. Area, when not empty, is where the system
        // suggests the window go, frame included, in screen pixels.
        Density,
    };

    Kind Type = Kind::Key;
    SurfaceId Surface = NoSurface;
    unsigned Key = 0;
    unsigned Modifiers = 0;
    std::string Text;
    int X = 0;
    int Y = 0;
    int Button = 0;
    int Clicks = 1;
    int PixelsPerInch = 0;
    int Width = 0;
    int Height = 0;
    TRect Area;
    Composition Preedit;
};

class Display
{
public:
    virtual ~Display() = default;

    virtual SurfaceId CreateSurface(const SurfaceSpec& Look) = 0;
    virtual void DestroySurface(SurfaceId Surface) = 0;
    virtual void ShowSurface(SurfaceId Surface) = 0;
    virtual void HideSurface(SurfaceId Surface) = 0;
    virtual void SetCaption(SurfaceId Surface, const std::string& Caption) = 0;
    // Raise the surface and give it the keyboard focus.
    virtual void ActivateSurface(SurfaceId Surface) = 0;
    // The client area is now Client pixels large, as the program resized it (after a change of
    // density); a fixed-size window keeps the new size as its only one. Suggested, when not
    // empty, is the outer rectangle the system proposed with the change.
    virtual void ResizeSurface(SurfaceId Surface, TSize Client, const TRect& Suggested) = 0;
    // Copy Area of Pixels (the surface's whole client area) to the screen.
    virtual void Present(SurfaceId Surface, const PixelBuffer& Pixels, const TRect& Area) = 0;
    // Where a point of the surface's client area is on the screen.
    virtual TPoint ClientToScreen(SurfaceId, TPoint Point) { return Point; }
    // A shown pop-up holds the keyboard and the pointer: every key and pointer event then goes
    // to it, in its own coordinates also outside it, until it is released or hidden. A display
    // that cannot grant it (or takes it back) sends the pop-up a Close event.
    virtual void GrabInput(SurfaceId) {}
    virtual void ReleaseInput(SurfaceId) {}

    // The next event, waiting at most Timeout (forever without one); nothing on time-out.
    virtual std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) = 0;
    // The clock that time-outs are measured on; timers run by it.
    virtual std::chrono::steady_clock::time_point Now() const = 0;

    virtual void Beep() = 0;

    // A text the display shares with every client under Name (on X a property of the root
    // window, such as the accessibility bus's AT_SPI_BUS); none where it shares nothing.
    virtual std::optional<std::string> SharedProperty(const std::string& /*Name*/) { return std::nullopt; }

    virtual TSize ScreenSize() const = 0;
    // The density a new window opens at; a shown one hears of its own through Density events.
    virtual int PixelsPerInch() const = 0;

    // Work of the layer's own that can wait until the program is idle (the glyphs of the
    // common characters), run by a display that knows when it is.
    void OfferIdleWork(std::function<void()> Work) { FIdleWork = std::move(Work); }

protected:
    void RunOfferedIdleWork()
    {
        if (FIdleWork) FIdleWork();
    }

private:
    std::function<void()> FIdleWork;
};

// The part Display offers, or null when it has none.
template <class Part> Part* OfferedBy(Display& Display)
{
    return dynamic_cast<Part*>(&Display);
}

} // namespace vcl
