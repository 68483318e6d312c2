// The one interface a display implements: top-level surfaces with their window-manager
// attributes, presenting pixels, and a stream of raw input events. Everything above it
// (focus, keyboard routing, modality, painting) is the same whichever display is below.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <chrono>
#include <cstdint>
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
};

// Modifier bits of key and mouse events.
enum : unsigned
{
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4
};

struct Event
{
    enum class Kind
    {
        Key,       // a key pressed: Key holds the virtual key code, Text what it types (if any)
        Text,      // text committed by an input method, no key attached
        MouseDown, // X, Y in client coordinates; Button 1 left, 2 middle, 3 right; Clicks 1 or 2
        MouseUp,
        MouseMove,
        FocusIn, // the surface received the keyboard focus
        FocusOut,
        Expose, // Area must be presented again
        Resize, // the client area is now Width x Height
        Close,  // the user asked to close the window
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
    int Width = 0;
    int Height = 0;
    TRect Area;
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
    // Copy Area of Pixels (the surface's whole client area) to the screen.
    virtual void Present(SurfaceId Surface, const PixelBuffer& Pixels, const TRect& Area) = 0;

    // The next event, waiting at most Timeout (forever without one); nothing on time-out.
    virtual std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) = 0;
    // The clock that time-outs are measured on; timers run by it.
    virtual std::chrono::steady_clock::time_point Now() const = 0;

    virtual void SetClipboardText(const std::string& Text) = 0;
    virtual std::optional<std::string> ClipboardText() = 0;
    // The primary selection: the text selected last, pasted with the middle button. An empty
    // text offers nothing. Displays without one keep nothing and have nothing to give.
    virtual void SetPrimaryText(const std::string&) {}
    virtual std::optional<std::string> PrimaryText() { return std::nullopt; }
    virtual void Beep() = 0;

    virtual TSize ScreenSize() const = 0;
    virtual int PixelsPerInch() const = 0;
};

} // namespace vcl
