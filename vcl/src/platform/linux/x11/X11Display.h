// The real display: an X server reached through Xlib. One X window per surface, all of them
// served by one event pump, nested modal loops included.
// What it supports and lacks: docs/displays.md.
#pragma once

#include "platform/Display.h"
#include "platform/DisplayClipboard.h"
#include "platform/DisplayPaintBands.h"
#include "platform/DisplayTextInput.h"
#include "platform/DisplayWatches.h"
#include "platform/linux/x11/X11Atoms.h"
#include "platform/linux/x11/X11Density.h"
#include "platform/linux/x11/X11FixedSize.h"
#include "platform/linux/x11/X11InputMethod.h"
#include "platform/linux/x11/X11Keyboard.h"
#include "platform/linux/x11/X11Presenter.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/X11Selections.h"
#include "platform/linux/x11/X11WindowPool.h"
#include "platform/linux/x11/X11WindowProperties.h"

#include "platform/linux/DescriptorWatches.h"

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

namespace vcl {

class X11Display : public Display,
                   public DisplayClipboard,
                   public DisplayTextInput,
                   public DisplayWatches,
                   public DisplayPaintBands
{
public:
    // Connects to the server DISPLAY names; throws Exception when there is none to reach.
    X11Display();
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    SurfaceId CreateSurface(const SurfaceSpec& Look) override;
    void DestroySurface(SurfaceId Id) override;
    void ShowSurface(SurfaceId Id) override;
    void HideSurface(SurfaceId Id) override;
    void SetCaption(SurfaceId Id, const std::string& Caption) override;
    void ActivateSurface(SurfaceId Id) override;
    void ResizeSurface(SurfaceId Id, TSize Client, const TRect& Suggested) override;
    void Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area) override;
    TRect PaintedArea(SurfaceId Id, TSize Client, const TRect& Dirty) override;
    PixelView LendBand(SurfaceId Id, int Width, int Top, int Bottom) override;
    void ShowBand(SurfaceId Id, const TRect& Area) override;
    TPoint ClientToScreen(SurfaceId Id, TPoint Point) override;
    void GrabInput(SurfaceId Id) override;
    void ReleaseInput(SurfaceId Id) override;
    std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) override;
    std::chrono::steady_clock::time_point Now() const override;
    void SetClipboardText(const std::string& Text) override;
    std::optional<std::string> ClipboardText() override;
    void SetPrimaryText(const std::string& Text) override;
    std::optional<std::string> PrimaryText() override;
    void Beep() override;
    TSize ScreenSize() const override;
    int PixelsPerInch() const override { return FDensity.PixelsPerInch(); }
    void SetTextInputCaret(SurfaceId Id, const TRect& Caret) override;
    void SetInputMethodWanted(SurfaceId Id, bool Wanted) override;
    bool WatchDescriptor(int Fd, std::function<void()> Ready) override;
    void StopWatching(int Fd) override { FWatches.Remove(Fd); }
    std::optional<std::string> SharedProperty(const std::string& Name) override;

private:
    struct CloseConnection
    {
        void operator()(::Display* Dpy) const { XCloseDisplay(Dpy); }
    };
    struct Surface
    {
        Window Handle = None;
        // The first request sent for this surface: events about a kept window from before it
        // came (its withdrawal, a focus it lost) are not the surface's.
        unsigned long FirstRequest = 0;
        SurfaceSpec Look;
        X11WrittenProperties Written;
        int Width = 0;
        int Height = 0;
        // Asked to be shown, and shown on the screen: the second follows the first.
        bool Shown = false;
        bool Mapped = false;
        bool Focused = false;
        bool ActivateWhenMapped = false;
        // Shown but not mapped yet: mapped, and then focused, once the program waits.
        bool MapDue = false;
        bool FocusDue = false;
        // A pop-up to hold the input once it is mapped.
        bool GrabDue = false;
        TRect Exposed;
        // Sizes not its own that a fixed-size window undid in a row.
        int SizesUndone = 0;
    };
    struct PressRecord
    {
        Window Handle = None;
        unsigned Button = 0;
        Time When = 0;
        int X = 0;
        int Y = 0;
        // The second press of a double click; the next one starts counting again.
        bool EndedDouble = false;
    };

    // Window side (X11Display.cpp).
    Surface* Find(SurfaceId Id);
    Window CreateSelectionOwner();
    Window CreateWindow(const SurfaceSpec& Look, long Events);
    // A kept window if one is free and Look is of the kind kept, else a new one; Look is the
    // surface's own, with its icon.
    Window WindowFor(Surface& S, const SurfaceSpec& Look, long Events);
    void Withdraw(const Surface& S);
    void Keep(Surface& S);
    void DestroyWindow(Window W);
    void MakeSpareWindow();
    void Activate(Surface& S);
    void TakeFocus(Surface& S);
    void Grab(const Surface& S);
    void MapDueSurfaces();
    void ScheduleIdleWork();
    void DoIdleWork();
    void AskServerTime();
    // The server's time of the last event that carried one, or of the report AskServerTime
    // asked for, waited for if it has not come yet.
    Time LastTime();
    Window ActiveWindow() const;
    X11Selections::EventPump Pump();

    // Event side (X11Events.cpp).
    void ReadQueuedEvents();
    // With ServeWatches the watched descriptors are served too (FWatchesServed tells).
    bool WaitForInput(std::optional<std::chrono::steady_clock::time_point> Deadline,
                      bool ServeWatches = false);
    bool PumpUntil(std::chrono::steady_clock::time_point Deadline);
    void Dispatch(XEvent& E);
    // A key beyond Latin-1 before the window has an input context: read from its keysym, or
    // taken by the input method it opens (an empty press); nothing for other keys, which
    // TranslateKeyPress reads.
    std::optional<X11KeyPress> ReadWithoutInputMethod(XEvent& Key);
    void OnKeyPress(XEvent& Key, SurfaceId Id);
    void OnButton(const XButtonEvent& Button, SurfaceId Id);
    void OnMotion(const XMotionEvent& Motion, SurfaceId Id);
    void OnFocus(const XFocusChangeEvent& Focus, SurfaceId Id);
    void OnExpose(const XExposeEvent& Expose, SurfaceId Id);
    void OnConfigure(const XConfigureEvent& Configure, SurfaceId Id);
    void OnMap(SurfaceId Id);
    void OnClientMessage(const XClientMessageEvent& Message, SurfaceId Id);
    int ClicksOf(const XButtonEvent& Button);
    void NoteUserTime(Window W, Time When);
    void Post(Event E);

    // Text input side (X11TextInput.cpp).
    void PostComposition(Window W, const Composition& Now);

    std::unique_ptr<::Display, CloseConnection> FConnection;
    ::Display* FDisplay;
    int FScreen;
    Window FRoot;
    X11Visual FVisual;
    X11Atoms FAtoms;
    X11WindowProperties FProperties;
    X11FixedSize FFixedSize;
    X11Density FDensity;
    // Unmapped; owns the selections and learns the server's time.
    Window FSelectionOwner;
    Time FLastTime = CurrentTime;
    Time FLastUserTime = CurrentTime;
    X11Presenter FPresenter;
    // The one band every form paints in, and where the band lent last begins.
    std::vector<std::uint32_t> FBand;
    PixelView FLentBand;
    int FLentTop = 0;
    X11InputMethod FInputMethod;
    X11Selections FSelections;
    // When DoIdleWork is due: a moment after a window is made.
    std::optional<std::chrono::steady_clock::time_point> FIdleWorkDue;
    bool FKeyboardRead = false;
    X11WindowPool FWindowPool;
    bool FSpareMade = false;
    std::map<SurfaceId, Surface> FSurfaces;
    std::unordered_map<Window, SurfaceId> FByWindow;
    SurfaceId FNextId = 1;
    std::deque<Event> FQueue;
    PressRecord FLastPress;
    DescriptorWatches FWatches;
    bool FWatchesServed = false;
};

} // namespace vcl
