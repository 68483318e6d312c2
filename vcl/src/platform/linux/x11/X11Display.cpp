#include "platform/linux/x11/X11Display.h"

#include "platform/linux/x11/X11Errors.h"
#include "vcl/System.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vcl {
namespace {

// What every surface's window listens to; the input method may add to it.
constexpr long SurfaceEvents = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// Dialogs and message boxes: their windows are kept for the next ones when they go.
bool IsKept(const SurfaceSpec& Look)
{
    return !Look.Popup && !Look.Sizeable;
}

// How long after a window is made the work that can wait is done (DoIdleWork): time enough
// for the window to be shown and focused first.
constexpr std::chrono::milliseconds IdleWorkDelay{50};

::Display* Connect()
{
    InstallX11ErrorHandlers();
    ::Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        const std::string Name = XDisplayName(nullptr);
        throw Exception("cannot open display " + (Name.empty() ? std::string("(DISPLAY is not set)") : Name));
    }
    return Dpy;
}

Bool IsClockTick(::Display*, XEvent* E, XPointer Owner)
{
    return E->type == PropertyNotify && E->xproperty.window == *reinterpret_cast<Window*>(Owner);
}

} // namespace

X11Display::X11Display()
    : FConnection(Connect()), FDisplay(FConnection.get()), FScreen(DefaultScreen(FDisplay)),
      FRoot(RootWindow(FDisplay, FScreen)), FVisual(ChooseVisual(FDisplay, FScreen)), FAtoms(FDisplay),
      FProperties(FDisplay, FAtoms, X11ClientIdentity::OfThisProcess()), FFixedSize(FDisplay, FAtoms),
      FDensity(FDisplay, FScreen, FAtoms), FSelectionOwner(CreateSelectionOwner()),
      FPresenter(FDisplay, FVisual),
      FInputMethod(FDisplay, [this](Window W, const Composition& Now) { PostComposition(W, Now); }),
      FSelections(FDisplay, FAtoms, FSelectionOwner), FWindowPool(FDisplay, FAtoms)
{
    // The root tells when a window manager starts or ends, when resources are merged, and
    // (by a message to its structure's listeners) when a settings manager starts.
    XSelectInput(FDisplay, FRoot, PropertyChangeMask | StructureNotifyMask);
    AskServerTime();
}

X11Display::~X11Display()
{
    FSelections.HandOverClipboard(LastTime(), Pump());
    for (auto& [Id, S] : FSurfaces) {
        FInputMethod.Detach(S.Handle);
        DestroyWindow(S.Handle);
    }
    for (const Window W : FWindowPool.GiveUpAll()) DestroyWindow(W);
    XDestroyWindow(FDisplay, FSelectionOwner);
    if (FVisual.OwnColormap) XFreeColormap(FDisplay, FVisual.Colors);
}

Window X11Display::CreateSelectionOwner()
{
    XSetWindowAttributes Attributes{};
    Attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(FDisplay, FRoot, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                         &Attributes);
}

// Appending nothing to a property changes nothing but still reports the server's time. The
// report is not waited for: it comes while the program reads its fonts and lays out its first
// window, and any event that carries a time does as well.
void X11Display::AskServerTime()
{
    XChangeProperty(FDisplay, FSelectionOwner, FAtoms.ClockTick, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
}

Time X11Display::LastTime()
{
    if (FLastTime != CurrentTime) return FLastTime;
    XEvent Tick;
    XIfEvent(FDisplay, &Tick, IsClockTick, reinterpret_cast<XPointer>(&FSelectionOwner));
    FLastTime = Tick.xproperty.time;
    return FLastTime;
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
    S.Look.Icon = nullptr;
    S.Width = std::max(Look.Bounds.Width(), 1);
    S.Height = std::max(Look.Bounds.Height(), 1);
    // A fixed-size window follows its state, to leave the maximised and full-screen ones.
    const long Events = SurfaceEvents | (Look.Sizeable ? 0 : PropertyChangeMask);
    S.Handle = WindowFor(S, Look, Events);
    FByWindow[S.Handle] = Id;
    // A pop-up's keys come by its grab, past the input method, which serves its owner.
    if (!Look.Popup) FInputMethod.Attach(S.Handle, Events);
    ScheduleIdleWork();
    return Id;
}

Window X11Display::CreateWindow(const SurfaceSpec& Look, long Events)
{
    XSetWindowAttributes Attributes{};
    // No background: the window shows nothing of its own until its pixels are presented.
    Attributes.background_pixmap = None;
    Attributes.border_pixel = 0;
    Attributes.bit_gravity = NorthWestGravity;
    Attributes.colormap = FVisual.Colors;
    Attributes.event_mask = Events;
    // The server keeps what a pop-up covers, and no window manager frames or moves it.
    Attributes.override_redirect = Look.Popup ? True : False;
    Attributes.save_under = Look.Popup ? True : False;
    const Window W = XCreateWindow(FDisplay, FRoot, Look.Bounds.Left, Look.Bounds.Top,
                                   static_cast<unsigned>(std::max(Look.Bounds.Width(), 1)),
                                   static_cast<unsigned>(std::max(Look.Bounds.Height(), 1)), 0, FVisual.Depth,
                                   InputOutput, FVisual.Kind,
                                   CWBackPixmap | CWBorderPixel | CWBitGravity | CWColormap | CWEventMask |
                                       CWOverrideRedirect | CWSaveUnder,
                                   &Attributes);
    return W;
}

// A kept window is moved to the place and size of the new one and sent only the properties
// that differ; its picture is filled whole before it is mapped.
Window X11Display::WindowFor(Surface& S, const SurfaceSpec& Look, long Events)
{
    const Surface* Owner = Find(Look.Owner);
    const Window OwnerWindow = Owner ? Owner->Handle : None;
    std::optional<X11WindowPool::Kept> Kept;
    if (IsKept(Look))
        Kept = FWindowPool.Take([&](Window W) { return FPresenter.Fits(W, S.Width, S.Height); });
    if (!Kept) {
        const Window W = CreateWindow(Look, Events);
        FProperties.Write(W, Look, OwnerWindow, S.Written);
        return W;
    }
    S.FirstRequest = NextRequest(FDisplay);
    S.Written = std::move(Kept->Written);
    XMoveResizeWindow(FDisplay, Kept->Handle, Look.Bounds.Left, Look.Bounds.Top,
                      static_cast<unsigned>(S.Width), static_cast<unsigned>(S.Height));
    FProperties.ClearManagersMarks(Kept->Handle);
    FProperties.Write(Kept->Handle, Look, OwnerWindow, S.Written);
    return Kept->Handle;
}

void X11Display::Withdraw(const Surface& S)
{
    XWithdrawWindow(FDisplay, S.Handle, FScreen);
    FWindowPool.Withdrawn(S.Handle, FProperties.WindowManagerRunning());
}

void X11Display::Keep(Surface& S)
{
    if (S.Shown && !S.MapDue) Withdraw(S);
    FPresenter.Retire(S.Handle);
    const Window GivenUp = FWindowPool.Keep({S.Handle, std::move(S.Written)});
    if (GivenUp != None) DestroyWindow(GivenUp);
}

void X11Display::DestroyWindow(Window W)
{
    FPresenter.Forget(W);
    FWindowPool.Forget(W);
    XDestroyWindow(FDisplay, W);
}

// Made when idle after the first window, so that the first dialog finds a window kept too.
void X11Display::MakeSpareWindow()
{
    const SurfaceSpec Look{.Bounds = Bounds(0, 0, 1, 1), .Dialog = true, .Sizeable = false};
    X11WindowPool::Kept Spare{CreateWindow(Look, SurfaceEvents | PropertyChangeMask), {}};
    FProperties.Write(Spare.Handle, Look, None, Spare.Written);
    FWindowPool.Keep(std::move(Spare));
}

void X11Display::DestroySurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S) return;
    FInputMethod.Detach(S->Handle);
    if (IsKept(S->Look))
        Keep(*S);
    else
        DestroyWindow(S->Handle);
    FByWindow.erase(S->Handle);
    FSurfaces.erase(Id);
    std::erase_if(FQueue, [Id](const Event& E) { return E.Surface == Id; });
}

void X11Display::ShowSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || S->Shown) return;
    if (!S->Look.Popup) {
        FProperties.WriteStateBeforeMap(S->Handle, S->Look);
        // The window manager decides by this whether the new window may take the focus.
        if (FLastUserTime != CurrentTime) FProperties.WriteUserTime(S->Handle, FLastUserTime);
    }
    // The map waits until the program has handled what showing the window brought about (its
    // focus above all) and painted it: the server then shows the finished window at once.
    S->Shown = true;
    S->MapDue = true;
}

// The windows coming up go first: their pictures, their maps and their focus; the pictures of
// the windows already up that changed meanwhile follow.
void X11Display::MapDueSurfaces()
{
    for (auto& [Id, S] : FSurfaces) {
        if (!S.MapDue) continue;
        FPresenter.Send(S.Handle);
        XMapWindow(FDisplay, S.Handle);
        S.MapDue = false;
        if (S.FocusDue) Activate(S);
        S.FocusDue = false;
        if (S.GrabDue) Grab(S);
        S.GrabDue = false;
    }
    FPresenter.SendAll();
}

void X11Display::HideSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Shown) return;
    if (!S->MapDue) Withdraw(*S);
    S->Shown = false;
    S->Mapped = false;
    S->MapDue = false;
    S->FocusDue = false;
    S->GrabDue = false;
    S->ActivateWhenMapped = false;
}

void X11Display::SetCaption(SurfaceId Id, const std::string& Caption)
{
    Surface* S = Find(Id);
    if (!S) return;
    S->Look.Caption = Caption;
    FProperties.WriteCaption(S->Handle, S->Look, S->Written);
}

// Without a window manager a window is viewable as soon as the server has mapped it, and the
// focus it is given then is its own: it follows the map request at once, and the program
// learns of it now, so that the window is painted focused before it is first shown. A window
// manager maps and focuses a window in its own time.
void X11Display::ActivateSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Shown) return;
    if (S->Mapped) {
        Activate(*S);
    } else if (FProperties.WindowManagerRunning()) {
        S->ActivateWhenMapped = true;
    } else if (S->MapDue) {
        S->FocusDue = true;
        TakeFocus(*S);
    } else {
        Activate(*S);
    }
}

// What the server reports when the focus moves to S; its report then changes nothing. The
// window losing the focus learns of it from the server, after the new window is on the screen.
void X11Display::TakeFocus(Surface& S)
{
    if (S.Focused) return;
    S.Focused = true;
    FInputMethod.SetFocus(S.Handle, true);
    Post({.Type = Event::Kind::FocusIn, .Surface = FByWindow[S.Handle]});
}

TPoint X11Display::ClientToScreen(SurfaceId Id, TPoint Point)
{
    const Surface* S = Find(Id);
    int X = Point.X;
    int Y = Point.Y;
    Window Child = None;
    if (S) XTranslateCoordinates(FDisplay, S->Handle, FRoot, Point.X, Point.Y, &X, &Y, &Child);
    return {X, Y};
}

// The map goes first, when the program next waits: the server grants grabs only to a window
// on the screen.
void X11Display::GrabInput(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Shown) return Post({.Type = Event::Kind::Close, .Surface = Id});
    if (S->MapDue)
        S->GrabDue = true;
    else
        Grab(*S);
}

// Every pointer event comes to the pop-up, also those outside it (owner events off), and
// every key. Another client's grab (a window manager's, say) refuses ours: the pop-up closes.
void X11Display::Grab(const Surface& S)
{
    constexpr unsigned PointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const int Pointer = XGrabPointer(FDisplay, S.Handle, False, PointerEvents, GrabModeAsync, GrabModeAsync,
                                     None, None, LastTime());
    const int Keyboard = XGrabKeyboard(FDisplay, S.Handle, False, GrabModeAsync, GrabModeAsync, LastTime());
    if (Pointer == GrabSuccess && Keyboard == GrabSuccess) return;
    XUngrabPointer(FDisplay, LastTime());
    XUngrabKeyboard(FDisplay, LastTime());
    Post({.Type = Event::Kind::Close, .Surface = FByWindow[S.Handle]});
}

void X11Display::ReleaseInput(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S) return;
    S->GrabDue = false;
    XUngrabPointer(FDisplay, LastTime());
    XUngrabKeyboard(FDisplay, LastTime());
}

void X11Display::ScheduleIdleWork()
{
    if (!FIdleWorkDue) FIdleWorkDue = std::chrono::steady_clock::now() + IdleWorkDelay;
}

// Reading keys needs the keyboard's map, which Xlib fetches on the first key, presenting a
// window needs shared memory and drawing text needs its glyphs: all are made ready now, so
// that the first key and the first window after it are answered as fast as any. Held keys are
// asked to repeat as presses alone, without a release between them (the server answers that
// request). An input method server is connected to, and windows made since given their
// contexts. A window is made and kept for the first dialog.
void X11Display::DoIdleWork()
{
    FIdleWorkDue.reset();
    FPresenter.Prepare();
    RunOfferedIdleWork();
    if (!std::exchange(FSpareMade, true)) MakeSpareWindow();
    if (!FKeyboardRead) {
        FKeyboardRead = true;
        Bool Detectable = False;
        XkbSetDetectableAutoRepeat(FDisplay, True, &Detectable);
        XKeyEvent Probe{};
        Probe.type = KeyPress;
        Probe.display = FDisplay;
        Probe.keycode = XKeysymToKeycode(FDisplay, XK_a);
        KeySym Sym = NoSymbol;
        XLookupString(&Probe, nullptr, 0, &Sym, nullptr);
    }
    if (X11InputMethod::ServerNamed()) FInputMethod.Open();
    FInputMethod.CreateContexts();
}

void X11Display::Activate(Surface& S)
{
    S.ActivateWhenMapped = false;
    XRaiseWindow(FDisplay, S.Handle);
    {
        // The window may have gone from the screen since; then the focus stays where it is.
        X11QuietRequests Quiet(FDisplay);
        XSetInputFocus(FDisplay, S.Handle, RevertToParent, LastTime());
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

// While a window waits to be mapped, what is presented waits with it: the program is still
// reacting to the window's coming (focus, disabled owners), and each picture is sent once, with
// the window coming up first.
// A fixed-size window's hints name its one size first, so that the window manager lets it
// take it.
void X11Display::ResizeSurface(SurfaceId Id, TSize Client, const TRect&)
{
    Surface* S = Find(Id);
    if (!S || (Client.cx == S->Width && Client.cy == S->Height)) return;
    S->Width = std::max(Client.cx, 1);
    S->Height = std::max(Client.cy, 1);
    S->Look.Bounds = Bounds(S->Look.Bounds.Left, S->Look.Bounds.Top, S->Width, S->Height);
    FProperties.WriteNormalHints(S->Handle, S->Look, S->Written);
    XResizeWindow(FDisplay, S->Handle, static_cast<unsigned>(S->Width), static_cast<unsigned>(S->Height));
}

void X11Display::Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area)
{
    Surface* S = Find(Id);
    if (!S) return;
    const bool MapsDue = std::any_of(FSurfaces.begin(), FSurfaces.end(),
                                     [](const auto& Entry) { return Entry.second.MapDue; });
    if (MapsDue)
        FPresenter.Hold(S->Handle, Pixels, Area);
    else
        FPresenter.Present(S->Handle, Pixels, Area);
}

// The server keeps each window's picture, so a form's pixels are painted a band at a time and
// sent at once, while its window waits to be mapped too: nothing of them is held here.
TRect X11Display::PaintedArea(SurfaceId Id, TSize Client, const TRect& Dirty)
{
    const Surface* S = Find(Id);
    const TRect Whole{0, 0, Client.cx, Client.cy};
    if (S && FPresenter.Covers(S->Handle, S->Width, S->Height, Whole)) return Dirty.Intersect(Whole);
    return Whole;
}

PixelView X11Display::LendBand(SurfaceId, int Width, int Top, int Bottom)
{
    const std::size_t Words = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Bottom - Top);
    if (FBand.size() < Words) FBand.resize(Words);
    FLentBand.Origin = FBand.data();
    FLentBand.Width = Width;
    FLentBand.Height = Bottom - Top;
    FLentBand.Stride = static_cast<std::size_t>(Width);
    FLentTop = Top;
    return FLentBand;
}

void X11Display::ShowBand(SurfaceId Id, const TRect& Area)
{
    const Surface* S = Find(Id);
    if (!S) return;
    FPresenter.PresentBand(S->Handle, {S->Width, S->Height}, FLentBand, FLentTop, Area);
}

std::chrono::steady_clock::time_point X11Display::Now() const
{
    return std::chrono::steady_clock::now();
}

X11Selections::EventPump X11Display::Pump()
{
    return [this](std::chrono::steady_clock::time_point Deadline) { return PumpUntil(Deadline); };
}

void X11Display::SetClipboardText(const std::string& Text)
{
    FSelections.Offer(FAtoms.Clipboard, Text, LastTime());
}

std::optional<std::string> X11Display::ClipboardText()
{
    return FSelections.Fetch(FAtoms.Clipboard, LastTime(), Pump());
}

void X11Display::SetPrimaryText(const std::string& Text)
{
    FSelections.Offer(XA_PRIMARY, Text, LastTime());
}

std::optional<std::string> X11Display::PrimaryText()
{
    return FSelections.Fetch(XA_PRIMARY, LastTime(), Pump());
}

void X11Display::Beep()
{
    XBell(FDisplay, 0);
    XFlush(FDisplay);
}

TSize X11Display::ScreenSize() const
{
    return {DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)};
}

} // namespace vcl
