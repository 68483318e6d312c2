// The event side of the X11 display: waiting on the connection, and X events turned into the
// layer's events.
#include "platform/linux/x11/X11Display.h"

#include "platform/EventPump.h"
#include "platform/linux/x11/X11KeyAsPressed.h"
#include "platform/linux/x11/X11Keyboard.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <poll.h>
#include <utility>

namespace vcl {
namespace {

constexpr Time DoubleClickTime = 400;
constexpr int DoubleClickDistance = 4;
constexpr unsigned LastMouseButton = 3;

// The server time an event carries, or CurrentTime for events that carry none.
Time TimeOf(const XEvent& E)
{
    switch (E.type) {
    case KeyPress:
    case KeyRelease:
        return E.xkey.time;
    case ButtonPress:
    case ButtonRelease:
        return E.xbutton.time;
    case MotionNotify:
        return E.xmotion.time;
    case EnterNotify:
    case LeaveNotify:
        return E.xcrossing.time;
    case PropertyNotify:
        return E.xproperty.time;
    default:
        return CurrentTime;
    }
}

// Focus changes that are not the window's own: the pointer's window under a focus on the
// root, keyboard grabs of the window manager, moves inside the window.
bool IsFocusNoise(const XFocusChangeEvent& Focus)
{
    return Focus.mode == NotifyGrab || Focus.mode == NotifyUngrab || Focus.detail == NotifyPointer ||
           Focus.detail == NotifyInferior || Focus.detail == NotifyPointerRoot ||
           Focus.detail == NotifyDetailNone;
}

using TimePoint = std::optional<std::chrono::steady_clock::time_point>;

TimePoint Earliest(TimePoint A, TimePoint B)
{
    if (!A) return B;
    if (!B) return A;
    return std::min(*A, *B);
}

} // namespace

std::optional<Event> X11Display::NextEvent(std::optional<std::chrono::milliseconds> Timeout)
{
    return PumpNextEvent(FQueue, Timeout,
                         {
                             // Events made already go out first: the connection is read
                             // (a system call) once they are gone.
                             .ReadPending =
                                 [this] {
                                     if (FQueue.empty()) ReadQueuedEvents();
                                 },
                             // Work that takes longer than drawing a window (round trips, reading
                             // tables) waits until the windows are on the screen and focused, and
                             // the program has nothing else to do.
                             .DoDueWork =
                                 [this] {
                                     MapDueSurfaces();
                                     if (FIdleWorkDue && PumpClock::now() >= *FIdleWorkDue) {
                                         DoIdleWork();
                                         return true;
                                     }
                                     // A server that did not answer is tried again when due.
                                     return FInputMethod.Retry();
                                 },
                             .NextDue = [this] { return Earliest(FIdleWorkDue, FInputMethod.RetryDue()); },
                             .WaitUntil =
                                 [this](std::optional<PumpClock::time_point> Wake) {
                                     const bool Input = WaitForInput(Wake, true);
                                     return WaitOutcome{Input, std::exchange(FWatchesServed, false)};
                                 },
                         });
}

// The connection is read once, then what that brought is handled: asking it again after each
// event would read it again each time.
void X11Display::ReadQueuedEvents()
{
    for (int Queued = XEventsQueued(FDisplay, QueuedAfterFlush); Queued > 0;
         Queued = XEventsQueued(FDisplay, QueuedAlready)) {
        XEvent E;
        XNextEvent(FDisplay, &E);
        // The input method takes what belongs to it (compose sequences, dead keys) first.
        if (XFilterEvent(&E, None)) continue;
        Dispatch(E);
    }
}

bool X11Display::WaitForInput(std::optional<std::chrono::steady_clock::time_point> Deadline,
                              bool ServeWatches)
{
    XFlush(FDisplay);
    if (XEventsQueued(FDisplay, QueuedAlready) > 0) return true;
    int Wait = -1;
    if (Deadline) {
        const auto Left =
            std::chrono::ceil<std::chrono::milliseconds>(*Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0) return false;
        Wait = static_cast<int>(std::min<long long>(Left.count(), INT_MAX));
    }
    // A signal cuts the wait short; the caller looks at the clock again.
    const DescriptorWatches::Outcome Waited = FWatches.Wait(ConnectionNumber(FDisplay), Wait, ServeWatches);
    FWatchesServed = Waited.Served;
    return Waited.OwnReady;
}

bool X11Display::PumpUntil(std::chrono::steady_clock::time_point Deadline)
{
    if (std::chrono::steady_clock::now() >= Deadline || !WaitForInput(Deadline)) return false;
    ReadQueuedEvents();
    return true;
}

void X11Display::Dispatch(XEvent& E)
{
    if (const Time When = TimeOf(E); When != CurrentTime) FLastTime = When;
    if (FPresenter.TakeCompletion(E)) return;
    if (FDensity.Follow(E))
        for (const auto& [Id, S] : FSurfaces)
            Post({.Type = Event::Kind::Density, .Surface = Id, .PixelsPerInch = FDensity.PixelsPerInch()});
    if (E.type == PropertyNotify && E.xproperty.window == FRoot) {
        if (E.xproperty.atom == FAtoms.NetSupportingWmCheck) FProperties.ForgetWindowManager();
        return;
    }
    if (FSelections.Handle(E)) return;
    if (E.type == MappingNotify) {
        XRefreshKeyboardMapping(&E.xmapping);
        return;
    }
    if (const Window Destroyed = FWindowPool.Follow(E); Destroyed != None) FPresenter.Forget(Destroyed);
    auto Found = FByWindow.find(E.xany.window);
    if (Found == FByWindow.end() || E.xany.serial < FSurfaces[Found->second].FirstRequest) return;
    const SurfaceId Id = Found->second;
    switch (E.type) {
    case KeyPress:
        OnKeyPress(E, Id);
        return;
    case ButtonPress:
    case ButtonRelease:
        OnButton(E.xbutton, Id);
        return;
    case MotionNotify:
        OnMotion(E.xmotion, Id);
        return;
    case xlib::FocusInEvent:
    case xlib::FocusOutEvent:
        OnFocus(E.xfocus, Id);
        return;
    case xlib::ExposeEvent:
        OnExpose(E.xexpose, Id);
        return;
    case ConfigureNotify:
        OnConfigure(E.xconfigure, Id);
        return;
    case MapNotify:
        OnMap(Id);
        return;
    case UnmapNotify:
        FSurfaces[Id].Mapped = false;
        return;
    case ClientMessage:
        OnClientMessage(E.xclient, Id);
        return;
    case PropertyNotify:
        // Only a window manager maximises a window; the state the program writes itself
        // before the map is no reason to read it back without one.
        if (E.xproperty.atom == FAtoms.NetWmState && !FSurfaces[Id].Look.Sizeable &&
            FProperties.WindowManagerRunning())
            FFixedSize.LeaveStates(E.xany.window);
        return;
    default:
        return;
    }
}

// The locale's input method reads its whole compose table when it opens, which takes longer
// than drawing a window and holds much memory: it waits for the first key that may start
// composing, and takes that key as its first. A key whose keysym spells its character (a
// Unicode keysym, as typing tools bind for a moment) reads from it at once, as it was when it
// came, and needs no input method; only dead keys, Compose and other keysyms open it.
std::optional<X11KeyPress> X11Display::ReadWithoutInputMethod(XEvent& Key)
{
    if (FInputMethod.ContextOf(Key.xkey.window)) return std::nullopt;
    // The core lookup knows the keysym already; XKB's own would first fetch its whole keymap.
    KeySym Sym = NoSymbol;
    XLookupString(&Key.xkey, nullptr, 0, &Sym, nullptr);
    if (!MayStartComposing(Sym)) return std::nullopt;
    if (std::optional<X11KeyPress> Press = KeyPressOfKeysym(FDisplay, Key.xkey, Sym)) return Press;
    FInputMethod.Open();
    FInputMethod.CreateContexts();
    if (XFilterEvent(&Key, None)) return X11KeyPress{};
    return std::nullopt;
}

void X11Display::OnKeyPress(XEvent& E, SurfaceId Id)
{
    XKeyEvent& Key = E.xkey;
    NoteUserTime(Key.window, Key.time);
    const std::optional<X11KeyPress> Read = ReadWithoutInputMethod(E);
    const X11KeyPress Press =
        Read ? *Read : TranslateKeyPress(FDisplay, Key, FInputMethod.ContextOf(Key.window));
    if (Press.Committed) {
        if (!Press.Text.empty()) Post({.Type = Event::Kind::Text, .Surface = Id, .Text = Press.Text});
        return;
    }
    if (Press.Key == 0 && Press.Text.empty()) return;
    Post({.Type = Event::Kind::Key,
          .Surface = Id,
          .Key = Press.Key,
          .Modifiers = Press.Modifiers,
          .Text = Press.Text});
}

void X11Display::OnButton(const XButtonEvent& Button, SurfaceId Id)
{
    // Buttons 4 to 7 are the wheel's steps, which the layer does not use.
    if (Button.button < 1 || Button.button > LastMouseButton) return;
    Event E{.Surface = Id,
            .Modifiers = ModifiersOfState(Button.state),
            .X = Button.x,
            .Y = Button.y,
            .Button = static_cast<int>(Button.button)};
    if (Button.type == ButtonPress) {
        NoteUserTime(Button.window, Button.time);
        E.Type = Event::Kind::MouseDown;
        E.Clicks = ClicksOf(Button);
    } else {
        E.Type = Event::Kind::MouseUp;
    }
    Post(std::move(E));
}

int X11Display::ClicksOf(const XButtonEvent& Button)
{
    const PressRecord& Last = FLastPress;
    const bool Double = !Last.EndedDouble && Last.Handle == Button.window && Last.Button == Button.button &&
                        Button.time >= Last.When && Button.time - Last.When <= DoubleClickTime &&
                        std::abs(Button.x - Last.X) <= DoubleClickDistance &&
                        std::abs(Button.y - Last.Y) <= DoubleClickDistance;
    FLastPress = {Button.window, Button.button, Button.time, Button.x, Button.y, Double};
    return Double ? 2 : 1;
}

void X11Display::OnMotion(const XMotionEvent& Motion, SurfaceId Id)
{
    // Only the latest of the moves already here counts.
    XMotionEvent Latest = Motion;
    while (XEventsQueued(FDisplay, QueuedAlready) > 0) {
        XEvent Next;
        XPeekEvent(FDisplay, &Next);
        if (Next.type != MotionNotify || Next.xmotion.window != Motion.window) break;
        XNextEvent(FDisplay, &Next);
        if (!XFilterEvent(&Next, None)) Latest = Next.xmotion;
    }
    FLastTime = Latest.time;
    Post({.Type = Event::Kind::MouseMove,
          .Surface = Id,
          .Modifiers = ModifiersOfState(Latest.state),
          .X = Latest.x,
          .Y = Latest.y});
}

void X11Display::OnFocus(const XFocusChangeEvent& Focus, SurfaceId Id)
{
    if (IsFocusNoise(Focus)) return;
    const bool In = Focus.type == xlib::FocusInEvent;
    Surface& S = FSurfaces[Id];
    if (S.Focused == In) return;
    S.Focused = In;
    FInputMethod.SetFocus(S.Handle, In);
    Post({.Type = In ? Event::Kind::FocusIn : Event::Kind::FocusOut, .Surface = Id});
}

void X11Display::OnExpose(const XExposeEvent& Expose, SurfaceId Id)
{
    Surface& S = FSurfaces[Id];
    S.Exposed = S.Exposed.Union(Bounds(Expose.x, Expose.y, Expose.width, Expose.height));
    // An expose comes only for a window on the screen: one waiting to be activated can be now.
    if (S.ActivateWhenMapped) Activate(S);
    // More of the same exposure follow while the count is above zero.
    if (Expose.count > 0) return;
    const TRect Area = S.Exposed;
    S.Exposed = {};
    // The server has drawn the kept picture there already.
    if (FPresenter.Covers(S.Handle, S.Width, S.Height, Area)) return;
    for (Event& Queued : FQueue)
        if (Queued.Surface == Id && Queued.Type == Event::Kind::Expose) {
            Queued.Area = Queued.Area.Union(Area);
            return;
        }
    Post({.Type = Event::Kind::Expose, .Surface = Id, .Area = Area});
}

void X11Display::OnConfigure(const XConfigureEvent& Configure, SurfaceId Id)
{
    // A size comes only from the server itself: the notices a window manager sends of a move
    // repeat it, and one from any other client would be believed at the cost of a buffer of
    // whatever size it names.
    if (Configure.send_event) return;
    Surface& S = FSurfaces[Id];
    if (!S.Look.Sizeable) {
        FFixedSize.Restore(S.Handle, Configure.width, Configure.height, S.Width, S.Height, S.SizesUndone);
        return;
    }
    if (Configure.width == S.Width && Configure.height == S.Height) return;
    S.Width = Configure.width;
    S.Height = Configure.height;
    for (Event& Queued : FQueue)
        if (Queued.Surface == Id && Queued.Type == Event::Kind::Resize) {
            Queued.Width = S.Width;
            Queued.Height = S.Height;
            return;
        }
    Post({.Type = Event::Kind::Resize, .Surface = Id, .Width = S.Width, .Height = S.Height});
}

void X11Display::OnMap(SurfaceId Id)
{
    Surface& S = FSurfaces[Id];
    S.Mapped = true;
    if (!S.ActivateWhenMapped) return;
    // Under a reparenting window manager the frame may not be on the screen yet; then the
    // first expose activates the window.
    XWindowAttributes Attributes;
    if (XGetWindowAttributes(FDisplay, S.Handle, &Attributes) && Attributes.map_state == IsViewable)
        Activate(S);
}

void X11Display::OnClientMessage(const XClientMessageEvent& Message, SurfaceId Id)
{
    if (Message.message_type != FAtoms.WmProtocols || Message.format != 32) return;
    const auto Protocol = static_cast<Atom>(Message.data.l[0]);
    if (Protocol == FAtoms.WmDeleteWindow)
        Post({.Type = Event::Kind::Close, .Surface = Id});
    else if (Protocol == FAtoms.NetWmPing)
        FProperties.AnswerPing(Message);
}

void X11Display::NoteUserTime(Window W, Time When)
{
    if (When == CurrentTime) return;
    FLastUserTime = When;
    FProperties.WriteUserTime(W, When);
}

void X11Display::Post(Event E)
{
    FQueue.push_back(std::move(E));
}

} // namespace vcl
