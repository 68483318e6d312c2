/*
 * Implements the display on an X server. Each surface is an X window kept in a table by id, with a
 * second map leading from the window handle back to the id. Window properties, pixels, input
 * contexts and selections are left to helper members that work on the same connection. A new
 * surface starts hidden; showing it maps the window, and an activation asked for before it is
 * mapped is remembered. Selection and focus requests carry FLastTime, a server timestamp.
 */
#include "backends/x11/X11Display.h"

#include "backends/x11/X11Errors.h"
#include "vcl/System.h"

#include <algorithm>
#include <clocale>

namespace vcl {
namespace {

// What every surface's window listens to; the input method may add to it.
constexpr long SurfaceEvents = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

::Display* Connect()
{
    // The locale decides how keys are read and how titles are encoded for older clients.
    std::setlocale(LC_CTYPE, "");
    InstallX11ErrorHandlers();
    ::Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        // XDisplayName(nullptr) gives the DISPLAY value that XOpenDisplay tried, or an empty
        // string when it is unset, hence the two messages.
        const std::string Name = XDisplayName(nullptr);
        throw Exception("cannot open display " + (Name.empty() ? std::string("(DISPLAY is not set)") : Name));
    }
    return Dpy;
}

// Predicate for XIfEvent: Owner points to the window whose property change ends the wait. Events
// that do not match stay in Xlib's queue, in order.
Bool IsClockTick(::Display*, XEvent* E, XPointer Owner)
{
    return E->type == PropertyNotify && E->xproperty.window == *reinterpret_cast<Window*>(Owner);
}

} // namespace

X11Display::X11Display()
    : FConnection(Connect()), FDisplay(FConnection.get()), FScreen(DefaultScreen(FDisplay)),
      FRoot(RootWindow(FDisplay, FScreen)), FVisual(ChooseVisual(FDisplay, FScreen)), FAtoms(FDisplay),
      FProperties(FDisplay, FAtoms, X11ClientIdentity::OfThisProcess()), FPixelsPerInch(ReadXftDpi(FDisplay)),
      FSelectionOwner(CreateSelectionOwner()), FPresenter(FDisplay, FVisual), FInputMethod(FDisplay),
      FSelections(FDisplay, FAtoms, FSelectionOwner)
{
    // Held keys repeat as presses alone, without a release between them.
    Bool Detectable = False;
    XkbSetDetectableAutoRepeat(FDisplay, True, &Detectable);
    // A real server time from the start lets a selection be offered or fetched before any input
    // has arrived.
    FLastTime = ServerTime();
}

X11Display::~X11Display()
{
    // The clipboard goes first, while the connection and the selection window still exist. In the
    // loop, each window's input context and picture are released before the window they refer to.
    FSelections.HandOverClipboard(FLastTime, Pump());
    for (auto& [Id, S] : FSurfaces) {
        FInputMethod.Detach(S.Handle);
        FPresenter.Forget(S.Handle);
        XDestroyWindow(FDisplay, S.Handle);
    }
    XDestroyWindow(FDisplay, FSelectionOwner);
    if (FVisual.OwnColormap) XFreeColormap(FDisplay, FVisual.Colors);
}

Window X11Display::CreateSelectionOwner()
{
    XSetWindowAttributes Attributes{};
    // ServerTime waits for a property change on this window; without this mask it would block for
    // good.
    Attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(FDisplay, FRoot, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                         &Attributes);
}

Time X11Display::ServerTime()
{
    // Appending nothing to a property changes nothing but still reports the server's time.
    XChangeProperty(FDisplay, FSelectionOwner, FAtoms.ClockTick, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent Tick;
    // XIfEvent flushes the request above and blocks until its notification arrives.
    XIfEvent(FDisplay, &Tick, IsClockTick, reinterpret_cast<XPointer>(&FSelectionOwner));
    return Tick.xproperty.time;
}

X11Display::Surface* X11Display::Find(SurfaceId Id)
{
    auto Found = FSurfaces.find(Id);
    return Found == FSurfaces.end() ? nullptr : &Found->second;
}

SurfaceId X11Display::CreateSurface(const SurfaceSpec& Look)
{
    const SurfaceId Id = FNextId++;
    Surface& S = FSurfaces[Id];
    S.Look = Look;
    // The icon belongs to the caller, so the kept copy drops the pointer; CreateWindow still gets
    // it through Look.
    S.Look.Icon = nullptr;
    // X refuses a window without width or height, so 0 x 0 becomes 1 x 1, here as in CreateWindow.
    S.Width = std::max(Look.Bounds.Width(), 1);
    S.Height = std::max(Look.Bounds.Height(), 1);
    S.Handle = CreateWindow(Look);
    FByWindow[S.Handle] = Id;
    FInputMethod.Attach(S.Handle, SurfaceEvents);
    return Id;
}

Window X11Display::CreateWindow(const SurfaceSpec& Look)
{
    XSetWindowAttributes Attributes{};
    // No background: the window shows nothing of its own until its pixels are presented.
    Attributes.background_pixmap = None;
    // Border and colormap are set explicitly because the inherited ones cause a BadMatch error
    // when the visual's depth differs from the root's.
    Attributes.border_pixel = 0;
    Attributes.bit_gravity = NorthWestGravity;
    Attributes.colormap = FVisual.Colors;
    Attributes.event_mask = SurfaceEvents;
    const Window W = XCreateWindow(
        FDisplay, FRoot, Look.Bounds.Left, Look.Bounds.Top,
        static_cast<unsigned>(std::max(Look.Bounds.Width(), 1)),
        static_cast<unsigned>(std::max(Look.Bounds.Height(), 1)), 0, FVisual.Depth, InputOutput, FVisual.Kind,
        CWBackPixmap | CWBorderPixel | CWBitGravity | CWColormap | CWEventMask, &Attributes);
    const Surface* Owner = Find(Look.Owner);
    FProperties.WriteInitial(W, Look, Owner ? Owner->Handle : None);
    return W;
}

void X11Display::DestroySurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S) return;
    FInputMethod.Detach(S->Handle);
    FPresenter.Forget(S->Handle);
    XDestroyWindow(FDisplay, S->Handle);
    FByWindow.erase(S->Handle);
    // S points into this map, so its entry is erased only after the last use of the handle.
    FSurfaces.erase(Id);
    // Events still queued for the surface go with it, so that none is delivered for an id already
    // gone.
    std::erase_if(FQueue, [Id](const Event& E) { return E.Surface == Id; });
}

void X11Display::ShowSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || S->Shown) return;
    FProperties.WriteStateBeforeMap(S->Handle, S->Look);
    // The window manager decides by this whether the new window may take the focus.
    if (FLastUserTime != CurrentTime) FProperties.WriteUserTime(S->Handle, FLastUserTime);
    XMapWindow(FDisplay, S->Handle);
    S->Shown = true;
}

void X11Display::HideSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Shown) return;
    // Withdrawing also sends the window manager a synthetic UnmapNotify, so it lets go of a window
    // that is already iconified.
    XWithdrawWindow(FDisplay, S->Handle, FScreen);
    S->Shown = false;
    S->Mapped = false;
    // A pending activation must not survive, or the next showing would take the focus unasked.
    S->ActivateWhenMapped = false;
}

void X11Display::SetCaption(SurfaceId Id, const std::string& Caption)
{
    Surface* S = Find(Id);
    if (!S) return;
    S->Look.Caption = Caption;
    FProperties.WriteCaption(S->Handle, Caption);
}

void X11Display::ActivateSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Shown) return;
    // The server refuses the focus to a window that is not viewable, so the request waits in the
    // flag.
    if (S->Mapped)
        Activate(*S);
    else
        S->ActivateWhenMapped = true;
}

void X11Display::Activate(Surface& S)
{
    S.ActivateWhenMapped = false;
    XRaiseWindow(FDisplay, S.Handle);
    {
        // The window may have gone from the screen since; then the focus stays where it is.
        X11ErrorTrap Trap(FDisplay);
        // The server ignores a focus request whose time is earlier than the last focus change.
        XSetInputFocus(FDisplay, S.Handle, RevertToParent, FLastTime);
    }
    if (FProperties.WindowManagerRunning())
        FProperties.RequestActivation(S.Handle, FLastUserTime, ActiveWindow());
}

Window X11Display::ActiveWindow() const
{
    for (const auto& [Id, S] : FSurfaces)
        if (S.Focused) return S.Handle;
    return None;
}

void X11Display::Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area)
{
    if (Surface* S = Find(Id)) FPresenter.Present(S->Handle, Pixels, Area);
}

std::chrono::steady_clock::time_point X11Display::Now() const
{
    return std::chrono::steady_clock::now();
}

X11Selections::EventPump X11Display::Pump()
{
    // The pump captures this and must not outlive the display.
    return [this](std::chrono::steady_clock::time_point Deadline) { return PumpUntil(Deadline); };
}

void X11Display::SetClipboardText(const std::string& Text)
{
    FSelections.Offer(FAtoms.Clipboard, Text, FLastTime);
}

std::optional<std::string> X11Display::ClipboardText()
{
    return FSelections.Fetch(FAtoms.Clipboard, FLastTime, Pump());
}

void X11Display::SetPrimaryText(const std::string& Text)
{
    FSelections.Offer(XA_PRIMARY, Text, FLastTime);
}

std::optional<std::string> X11Display::PrimaryText()
{
    return FSelections.Fetch(XA_PRIMARY, FLastTime, Pump());
}

void X11Display::Beep()
{
    XBell(FDisplay, 0);
    // Without the flush the bell would wait in Xlib's output buffer until something else sent it.
    XFlush(FDisplay);
}

TSize X11Display::ScreenSize() const
{
    return {DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)};
}

} // namespace vcl
