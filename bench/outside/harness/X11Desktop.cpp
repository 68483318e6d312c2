/*
 * Turns X events into answers about windows: when one appeared, when its picture settled and when
 * it went. Pump reads the connection and stamps each event, Handle files it, and the Await methods
 * alternate between pumping and looking at what was filed. FWatched is set only while
 * AwaitNewWindow waits for quiet, and only then does damage move FLastChange. Forget starts a new
 * round by handling what is pending and then clearing the records. Focus, keys and close requests
 * go out on the same connection and are flushed without waiting for their effect.
 */
#include "X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace outside {

// Both rectangles leave out their far edges, so areas that merely touch do not meet: with X 10 and
// Width 20, damage starting at x 30 fails 30 < 30.
bool X11Desktop::Area::Meets(const XRectangle& R) const
{
    return R.x < X + Width && X < R.x + R.width && R.y < Y + Height && Y < R.y + R.height;
}

X11Desktop::X11Desktop(const PrivateHome& Home, bool WithWindowManager) : FSession(Home, WithWindowManager)
{
    FConnection = XOpenDisplay(FSession.Name().c_str());
    if (!FConnection) throw std::runtime_error("cannot connect to " + FSession.Name());
    FRoot = DefaultRootWindow(FConnection);
    int Error = 0, Major = 0, Minor = 0, TestEvent = 0;
    if (!XDamageQueryExtension(FConnection, &FDamageEvent, &Error))
        throw std::runtime_error("the X server has no DAMAGE");
    if (!XTestQueryExtension(FConnection, &TestEvent, &Error, &Major, &Minor))
        throw std::runtime_error("the X server has no XTEST");
    FWmProtocols = XInternAtom(FConnection, "WM_PROTOCOLS", False);
    FWmDeleteWindow = XInternAtom(FConnection, "WM_DELETE_WINDOW", False);
    XSelectInput(FConnection, FRoot, SubstructureNotifyMask);
    // Raw rectangles are reported for each drawing operation without the damage having to be
    // subtracted in between, so no code here repairs it.
    FDamage = XDamageCreate(FConnection, FRoot, XDamageReportRawRectangles);
    // Waits until the server has handled the requests above, so a program started after the
    // constructor cannot map a window unnoticed.
    XSync(FConnection, False);
}

// The body runs before the members are destroyed, so the server in FSession is still up while the
// damage object is freed and the connection closed.
X11Desktop::~X11Desktop()
{
    XDamageDestroy(FConnection, FDamage);
    XCloseDisplay(FConnection);
}

std::vector<std::string> X11Desktop::Settings() const
{
    return {"DISPLAY=" + FSession.Name()};
}

void X11Desktop::Forget()
{
    // A deadline of now handles what has already come without waiting; otherwise those old events
    // would be filed after the clearing.
    Pump(Clock::now());
    FMapped.clear();
    FGone.clear();
    FSizes.clear();
    FParents.clear();
}

bool X11Desktop::Pump(TimePoint Deadline)
{
    bool Came = false;
    for (;;) {
        // XPending also flushes requests and reads the socket. The queue must be empty before
        // poll, which cannot see events Xlib has already taken in.
        while (XPending(FConnection)) {
            XEvent Event;
            XNextEvent(FConnection, &Event);
            Handle(Event, Clock::now());
            Came = true;
        }
        TimePoint Now = Clock::now();
        // Returns after one batch, even an irrelevant one, so callers have to test their own
        // condition again.
        if (Came || Now >= Deadline) return Came;
        pollfd Readable{ConnectionNumber(FConnection), POLLIN, 0};
        // The added millisecond makes up for the cast: with 0.4 ms left it would give 0, and the
        // loop would spin until the deadline.
        poll(&Readable, 1, static_cast<int>(MillisecondsBetween(Now, Deadline)) + 1);
    }
}

void X11Desktop::Handle(const XEvent& Event, TimePoint At)
{
    // The server assigns the extension's event numbers at run time, so this one cannot be a case
    // label below.
    if (Event.type == FDamageEvent + XDamageNotify) {
        const auto& Damage = reinterpret_cast<const XDamageNotifyEvent&>(Event);
        if (FWatched && FWatched->Meets(Damage.area)) FLastChange = At;
        return;
    }
    switch (Event.type) {
    case CreateNotify:
        FSizes[Event.xcreatewindow.window] = {Event.xcreatewindow.x, Event.xcreatewindow.y,
                                              Event.xcreatewindow.width, Event.xcreatewindow.height};
        break;
    case ConfigureNotify:
        FSizes[Event.xconfigure.window] = {Event.xconfigure.x, Event.xconfigure.y, Event.xconfigure.width,
                                           Event.xconfigure.height};
        // Without a window manager the mapped window is the watched area itself, so the area
        // follows its moves and resizes. Under one, this event gives the frame's rectangle, not
        // the client's.
        if (FWatched && Event.xconfigure.window == FWatchedShown && !Managed())
            FWatched = FSizes[Event.xconfigure.window];
        break;
    case ReparentNotify:
        FParents[Event.xreparent.window] = Event.xreparent.parent;
        break;
    case MapNotify:
        // Only the root's own children count, and override-redirect windows, such as menus and
        // tooltips, are passed over.
        if (Event.xmap.event != FRoot || Event.xmap.override_redirect) break;
        FMapped.push_back({Event.xmap.window, At});
        // A window that was hidden and is mapped again is no longer gone.
        FGone.erase(Event.xmap.window);
        break;
    case UnmapNotify:
        if (Event.xunmap.event == FRoot) FGone.insert(Event.xunmap.window);
        break;
    case DestroyNotify:
        FGone.insert(Event.xdestroywindow.window);
        FSizes.erase(Event.xdestroywindow.window);
        FParents.erase(Event.xdestroywindow.window);
        break;
    }
}

// Without a window manager the mapped window is the client itself, and the root's events
// have told its place. A window manager maps its frame: the client is the window it took
// from the root into that frame, and only its place on the screen needs asking.
Window X11Desktop::ClientOf(Window Shown) const
{
    if (!Managed()) return Shown;
    for (const auto& [Client, Parent] : FParents)
        if (Parent == Shown) return Client;
    // No window was seen to move into this one, so it stands for its own client.
    return Shown;
}

// The recorded place serves only when shown window and client are one, because a client's recorded
// place is relative to its parent. Otherwise its origin is translated to the root: a client at
// 5,20 inside a borderless frame at 100,100 gives 105,120.
X11Desktop::Area X11Desktop::AreaOf(Window Shown, Window Client)
{
    if (Shown == Client && FSizes.contains(Client)) return FSizes[Client];
    XWindowAttributes Attributes{};
    XGetWindowAttributes(FConnection, Client, &Attributes);
    int X = 0, Y = 0;
    Window Child = 0;
    XTranslateCoordinates(FConnection, Client, FRoot, 0, 0, &X, &Y, &Child);
    return {X, Y, Attributes.width, Attributes.height};
}

// Takes the oldest mapping not yet handed out. If the picture does not settle by the deadline the
// result is empty, and the mapping has still left the queue.
std::optional<SeenWindow> X11Desktop::AwaitNewWindow(int QuietMilliseconds, TimePoint Deadline)
{
    while (FMapped.empty())
        if (!Pump(Deadline) && Clock::now() >= Deadline) return std::nullopt;
    SeenWindow Seen;
    Seen.Shown = FMapped.front().Shown;
    Seen.Mapped = FMapped.front().At;
    FMapped.pop_front();
    // What the server paints at the map (the window's background) is a change too: the
    // picture counts from the map on.
    FLastChange = Seen.Mapped;
    Seen.Client = ClientOf(Seen.Shown);
    FWatchedShown = Seen.Shown;
    FWatched = AreaOf(Seen.Shown, Seen.Client);
    const bool Settled =
        AwaitQuiet(FLastChange, QuietMilliseconds, Deadline, [this](TimePoint Until) { Pump(Until); });
    FWatched.reset();
    if (!Settled) return std::nullopt;
    Seen.Drawn = FLastChange;
    return Seen;
}

bool X11Desktop::AwaitGone(const SeenWindow& Window, TimePoint Deadline)
{
    // FGone keeps its entries until Forget or a new mapping, so a window that left before this
    // call is found at once.
    while (!FGone.contains(Window.Shown))
        if (!Pump(Deadline) && Clock::now() >= Deadline) return false;
    return true;
}

void X11Desktop::Focus(const SeenWindow& Window)
{
    XSetInputFocus(FConnection, Window.Client, RevertToPointerRoot, CurrentTime);
    XFlush(FConnection);
}

void X11Desktop::Type(Key Pressed)
{
    auto Code = [this](KeySym Sym) { return XKeysymToKeycode(FConnection, Sym); };
    auto Stroke = [this](KeyCode K, bool Down) { XTestFakeKeyEvent(FConnection, K, Down, CurrentTime); };
    KeyCode Alt = Code(XK_Alt_L);
    // A key other than AltR and Escape is sent as Return.
    KeyCode Letter = Code(Pressed == Key::AltR ? XK_r : Pressed == Key::Escape ? XK_Escape : XK_Return);
    // Alt goes down before the letter and comes up after it; in another order the letter would
    // arrive without its modifier.
    if (Pressed == Key::AltR) Stroke(Alt, true);
    Stroke(Letter, true);
    Stroke(Letter, false);
    if (Pressed == Key::AltR) Stroke(Alt, false);
    XFlush(FConnection);
}

void X11Desktop::TypeDigits(const std::string& Digits)
{
    for (char Digit : Digits) {
        // The digit keysyms are consecutive, so '7' gives XK_0 + 7, which is XK_7. Only the
        // characters 0 to 9 may be passed.
        const KeyCode K = XKeysymToKeycode(FConnection, XK_0 + static_cast<KeySym>(Digit - '0'));
        XTestFakeKeyEvent(FConnection, K, True, CurrentTime);
        XTestFakeKeyEvent(FConnection, K, False, CurrentTime);
    }
    XFlush(FConnection);
}

void X11Desktop::RequestClose(const SeenWindow& Window)
{
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Window.Client;
    Event.xclient.message_type = FWmProtocols;
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(FWmDeleteWindow);
    Event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the message to the client that created the window,
    // which decides itself how to answer.
    XSendEvent(FConnection, Window.Client, False, NoEventMask, &Event);
    XFlush(FConnection);
}

} // namespace outside
