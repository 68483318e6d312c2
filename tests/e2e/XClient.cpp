/*
 * Acts as a user and as an onlooker on one X display: it finds windows, sends keys, clicks and
 * client messages, and reads back properties, selections, focus and pixels. One connection, opened
 * by the constructor, carries it all. Input goes through XTEST, so the server handles it as it
 * would a real keyboard or mouse. What other clients do arrives in their own time, so the waiting
 * methods poll a fresh query until it holds or the time runs out, and report a timeout in their
 * result. Protocol errors are swallowed for the whole process, so a window that vanishes midway
 * shows up as a failed call.
 */
#include "XClient.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

void Pause(int Milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

// Polls Ready every 10 ms for at most Milliseconds; X is asynchronous, so state is waited
// for, never assumed after a fixed sleep.
template <class Test> bool Eventually(int Milliseconds, Test Ready)
{
    // Ready runs at least once, even for 0 ms, which turns a wait into a single check; 30 ms gives
    // tries at 0, 10, 20 and 30. Only the pauses are counted, so a slow Ready stretches the real
    // time.
    for (int Waited = 0; Waited <= Milliseconds; Waited += 10) {
        if (Ready()) return true;
        Pause(10);
    }
    return false;
}

} // namespace

XClient::XClient(const std::string& DisplayName) : FDisplay(XOpenDisplay(DisplayName.c_str()))
{
    if (!FDisplay) throw std::runtime_error("cannot connect to " + DisplayName);
    // Xlib's default handler ends the process on a protocol error, and a window may be destroyed
    // between being listed and being asked about. The handler belongs to the process, not to this
    // connection, so other displays opened here get it too.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

XClient::~XClient()
{
    if (FDisplay) XCloseDisplay(FDisplay);
}

void XClient::Sync()
{
    // Returns once the server has handled every request sent so far; it does not mean the program
    // has reacted. False keeps the events already queued, which Ping and ConvertSelection look
    // for.
    XSync(FDisplay, False);
}

// The client windows on the screen: those a window manager has taken into its care (it marks
// them with WM_STATE, deep in its frames, which some name too), or without one the named
// children of the root.
std::vector<Window> XClient::ClientWindows()
{
    std::vector<Window> Found;
    // A lambda cannot name itself, so it is handed itself as Self to recurse. Depth 0 stands for
    // the root's own children.
    auto Visit = [&](Window W, int Depth, auto& Self) -> void {
        Window Root, Parent, *Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(FDisplay, W, &Root, &Parent, &Children, &Count)) return;
        for (unsigned I = 0; I < Count; ++I) {
            XWindowAttributes Attributes;
            // A window that is hidden, or gone since the listing, is skipped together with
            // everything below it.
            if (!XGetWindowAttributes(FDisplay, Children[I], &Attributes) ||
                Attributes.map_state != IsViewable)
                continue;
            // The value does not matter here, only that the property exists with its own type.
            const bool Managed = !Property(Children[I], "WM_STATE", "WM_STATE").empty();
            if (Managed || (Depth == 0 && HasName(Children[I]))) Found.push_back(Children[I]);
            // The search stops at a managed window, so its inner windows are not listed as
            // clients, and otherwise goes no deeper than five levels below the root.
            if (!Managed && Depth < 4) Self(Children[I], Depth + 1, Self);
        }
        if (Children) XFree(Children);
    };
    Visit(DefaultRootWindow(FDisplay), 0, Visit);
    return Found;
}

bool XClient::HasName(Window W)
{
    XTextProperty Name;
    // XGetWMName allocates the text, so it must be freed even though only its presence is wanted.
    const bool Named = XGetWMName(FDisplay, W, &Name) && Name.value;
    if (Named) XFree(Name.value);
    return Named;
}

Window XClient::WaitForWindow(const std::string& Title, int Milliseconds)
{
    Window Result = None;
    Eventually(Milliseconds, [&] {
        // With several matches the last one wins. X lists siblings from bottom to top, so among
        // siblings that is the uppermost.
        for (Window W : ClientWindows())
            if (Caption(W) == Title) Result = W;
        return Result != None;
    });
    return Result;
}

// Unlike WaitForWindow, this asks neither for a mapped window nor for WM_STATE, so it also finds a
// window that is still hidden. It returns None when the time runs out.
Window XClient::WaitForTopLevel(const std::string& Title, int Milliseconds)
{
    Window Result = None;
    // A window manager's frames put the program's windows a level or two below the root.
    auto Visit = [&](Window W, int Depth, auto& Self) -> void {
        Window Root, Parent, *Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(FDisplay, W, &Root, &Parent, &Children, &Count)) return;
        for (unsigned I = 0; I < Count && Result == None; ++I) {
            // A missing property reads as an empty string, so an empty Title would match the first
            // window without a name.
            if (Property(Children[I], "_NET_WM_NAME") == Title) Result = Children[I];
            if (Depth < 3) Self(Children[I], Depth + 1, Self);
        }
        if (Children) XFree(Children);
    };
    Eventually(Milliseconds, [&] {
        Visit(DefaultRootWindow(FDisplay), 0, Visit);
        return Result != None;
    });
    return Result;
}

bool XClient::WaitForNoWindow(const std::string& Title, int Milliseconds)
{
    // A window that is merely unmapped counts as gone, since ClientWindows lists only viewable
    // ones.
    return Eventually(Milliseconds, [&] {
        for (Window W : ClientWindows())
            if (Caption(W) == Title) return false;
        return true;
    });
}

Window XClient::SelectionOwner(const char* Selection)
{
    return XGetSelectionOwner(FDisplay, XInternAtom(FDisplay, Selection, False));
}

bool XClient::WaitForNewSelectionOwner(const char* Selection, Window Previous, int Milliseconds)
{
    return Eventually(Milliseconds, [&] {
        Window Owner = SelectionOwner(Selection);
        // Previous must be read before the new owner is started, as X11Driver::Offer does. If it
        // is None, any owner will do.
        return Owner != None && Owner != Previous;
    });
}

bool XClient::WaitForSelectionText(const char* Selection, const std::string& Text, int Milliseconds)
{
    // Each try is a whole conversion that may itself wait up to a second for the owner, so the
    // total can go well past Milliseconds.
    return Eventually(Milliseconds, [&] { return SelectionText(Selection) == Text; });
}

std::string XClient::SelectionText(const char* Selection)
{
    // The window is never mapped; it only receives the reply. A new one for each request keeps a
    // late answer to an earlier request from being taken for this one.
    const Window Into = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
    const std::string Text = ConvertSelection(Into, XInternAtom(FDisplay, Selection, False), 1000);
    XDestroyWindow(FDisplay, Into);
    return Text;
}

std::string XClient::ConvertSelection(Window Into, Atom Selection, int Milliseconds)
{
    const Atom Target = XInternAtom(FDisplay, "E2E_SELECTION", False);
    // The owner is asked to store the text as UTF-8 in a property of Into and then to send
    // SelectionNotify, so the property may be read only after that event.
    XConvertSelection(FDisplay, Selection, XInternAtom(FDisplay, "UTF8_STRING", False), Target, Into,
                      CurrentTime);
    XFlush(FDisplay);
    XEvent Reply;
    const bool Answered = Eventually(Milliseconds, [&] {
        return XCheckTypedWindowEvent(FDisplay, Into, SelectionNotify, &Reply) == True;
    });
    // An owner that cannot supply the text answers with property None. That, silence and an empty
    // selection all come back as an empty string.
    if (!Answered || Reply.xselection.property == None) return {};
    return Property(Into, "E2E_SELECTION");
}

bool XClient::WaitForNoSelectionOwner(const char* Selection, int Milliseconds)
{
    return Eventually(Milliseconds, [&] { return SelectionOwner(Selection) == None; });
}

bool XClient::WaitForChild(Window W, int Milliseconds)
{
    return Eventually(Milliseconds, [&] {
        Window Root, Parent, *Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(FDisplay, W, &Root, &Parent, &Children, &Count)) return false;
        if (Children) XFree(Children);
        return Count > 0;
    });
}

bool XClient::WaitForUnmapped(Window W, int Milliseconds)
{
    return Eventually(Milliseconds, [&] {
        XWindowAttributes Attributes;
        // A destroyed window counts as unmapped, and so does one whose ancestor is unmapped.
        return !XGetWindowAttributes(FDisplay, W, &Attributes) || Attributes.map_state != IsViewable;
    });
}

bool XClient::WaitForFocus(Window W, int Milliseconds)
{
    return Eventually(Milliseconds, [&] {
        Window Focus;
        int Revert;
        XGetInputFocus(FDisplay, &Focus, &Revert);
        // The focus may sit on a window inside W, so the walk climbs from the focused window
        // through its parents until it meets W or reaches the root.
        for (Window Inner = Focus; Inner != None && Inner != DefaultRootWindow(FDisplay);) {
            if (Inner == W) return true;
            Window Root, Parent, *Children = nullptr;
            unsigned Count;
            if (!XQueryTree(FDisplay, Inner, &Root, &Parent, &Children, &Count)) return false;
            if (Children) XFree(Children);
            Inner = Parent;
        }
        return false;
    });
}

bool XClient::WaitForActive(Window W, int Milliseconds)
{
    const Window Root = DefaultRootWindow(FDisplay);
    // Without a window manager that announces itself on the root, nobody maintains
    // _NET_ACTIVE_WINDOW, so there is nothing to wait for.
    if (Cardinals(Root, "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty()) return true;
    return Eventually(Milliseconds, [&] {
        const std::vector<long> Active = Cardinals(Root, "_NET_ACTIVE_WINDOW", "WINDOW");
        return !Active.empty() && static_cast<Window>(Active[0]) == W;
    });
}

// Chord is key names joined by '+': "alt+r" presses Alt_L, then r, and releases r, then Alt_L.
// Names other than the three modifiers must be X keysym names.
void XClient::Key(const std::string& Chord)
{
    std::vector<KeyCode> Codes;
    std::stringstream Parts(Chord);
    for (std::string Part; std::getline(Parts, Part, '+');) {
        std::string Name = Part == "alt"     ? "Alt_L"
                           : Part == "ctrl"  ? "Control_L"
                           : Part == "shift" ? "Shift_L"
                                             : Part;
        KeySym Sym = XStringToKeysym(Name.c_str());
        // Every name is resolved before the first key is pressed, so a bad one throws without
        // leaving a modifier held down.
        if (Sym == NoSymbol) throw std::runtime_error("no key named " + Name);
        Codes.push_back(XKeysymToKeycode(FDisplay, Sym));
    }
    for (KeyCode Code : Codes) XTestFakeKeyEvent(FDisplay, Code, True, CurrentTime);
    for (auto It = Codes.rbegin(); It != Codes.rend(); ++It)
        XTestFakeKeyEvent(FDisplay, *It, False, CurrentTime);
    Sync();
    Pause(30);
}

void XClient::Type(const std::string& Text)
{
    // Letters and digits are their own keysym names, while '-' and the space need theirs spelled
    // out. A capital needs shift because a keycode names only the key: "A-b" becomes shift+A,
    // minus, b. Other punctuation makes Key throw.
    for (char C : Text) {
        if (C == '-')
            Key("minus");
        else if (C == ' ')
            Key("space");
        else if (std::isupper(static_cast<unsigned char>(C)))
            Key("shift+" + std::string(1, C));
        else
            Key(std::string(1, C));
    }
}

void XClient::Click(Window W, int X, int Y, unsigned Button)
{
    Window Child;
    int RootX, RootY;
    // XTEST moves the pointer in screen coordinates, so the position inside W is converted first.
    XTranslateCoordinates(FDisplay, W, DefaultRootWindow(FDisplay), X, Y, &RootX, &RootY, &Child);
    ClickOnScreen(RootX, RootY, Button);
}

// A window manager may hold a button grabbed on the windows it manages, the active one too
// (xfwm4 does), and let each click through to the window in its own time: the server counts the
// button down until then, and a key sent meanwhile would reach the program before the click.
void XClient::ClickOnScreen(int X, int Y, unsigned Button)
{
    // Button events land wherever the pointer is, so the move must come first; -1 keeps to the
    // screen the pointer is on.
    XTestFakeMotionEvent(FDisplay, -1, X, Y, CurrentTime);
    XTestFakeButtonEvent(FDisplay, Button, True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, Button, False, CurrentTime);
    Sync();
    Eventually(GenerousMilliseconds, [&] { return !ButtonHeld(); });
}

bool XClient::ButtonHeld()
{
    Window Root, Child;
    int RootX, RootY, X, Y;
    unsigned Mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &Root, &Child, &RootX, &RootY, &X, &Y, &Mask);
    return (Mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

// To is the window the event is sent to, About the one it speaks of. With an empty Mask the server
// delivers it to the client that created To; otherwise to the clients that selected those events
// on To.
void XClient::SendClientMessage(Window To, Window About, const char* Type, long First, long Mask)
{
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = About;
    Event.xclient.message_type = XInternAtom(FDisplay, Type, False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = First;
    Event.xclient.data.l[1] = CurrentTime;
    XSendEvent(FDisplay, To, False, Mask, &Event);
    Sync();
}

// From a pager (source 2), which window managers obey.
void XClient::Activate(Window W)
{
    SendClientMessage(DefaultRootWindow(FDisplay), W, "_NET_ACTIVE_WINDOW", 2,
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

void XClient::RequestClose(Window W)
{
    // Only asks the program, as a window manager's close button does; it does not wait for the
    // window to go.
    SendClientMessage(W, W, "WM_PROTOCOLS",
                      static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False)), NoEventMask);
}

int XClient::Ping(Window W, int Milliseconds)
{
    const Window Root = DefaultRootWindow(FDisplay);
    XWindowAttributes Attributes{};
    XGetWindowAttributes(FDisplay, Root, &Attributes);
    // A client answers a ping by sending the message on to the root, which reaches those listening
    // for substructure events. XSelectInput replaces this client's mask, so the existing one is
    // kept and added to.
    XSelectInput(FDisplay, Root, Attributes.your_event_mask | SubstructureNotifyMask);
    const Atom Protocols = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
    const Atom NetWmPing = XInternAtom(FDisplay, "_NET_WM_PING", False);
    static long Stamp = 1000;
    // A new stamp for each ping, 1001 first, tells its answer from a late one to an earlier ping.
    const long Sent = ++Stamp;
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = W;
    Event.xclient.message_type = Protocols;
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(NetWmPing);
    Event.xclient.data.l[1] = Sent;
    Event.xclient.data.l[2] = static_cast<long>(W);
    const auto Start = std::chrono::steady_clock::now();
    XSendEvent(FDisplay, W, False, NoEventMask, &Event);
    XFlush(FDisplay);
    for (auto Deadline = Start + std::chrono::milliseconds(Milliseconds);
         std::chrono::steady_clock::now() < Deadline;) {
        XEvent Answer;
        // Each check takes the message off the queue, so stale answers and unrelated messages are
        // dropped on the way.
        while (XCheckTypedWindowEvent(FDisplay, Root, ClientMessage, &Answer))
            if (Answer.xclient.message_type == Protocols &&
                static_cast<Atom>(Answer.xclient.data.l[0]) == NetWmPing && Answer.xclient.data.l[1] == Sent)
                return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - Start)
                                            .count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int XClient::LongestPing(Window W, int Milliseconds)
{
    int Longest = 0;
    for (auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
         std::chrono::steady_clock::now() < End;) {
        // A ping may take up to 1500 ms, so the last one can overrun Milliseconds. One missed
        // answer ends the measurement with -1; answers of 4, 120 and 7 ms give 120.
        const int Took = Ping(W, 1500);
        if (Took < 0) return -1;
        Longest = std::max(Longest, Took);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Longest;
}

std::string XClient::Property(Window W, const char* Name, const char* Type)
{
    Atom Actual;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    std::string Value;
    if (XGetWindowProperty(FDisplay, W, XInternAtom(FDisplay, Name, False), 0, 1 << 16, False,
                           XInternAtom(FDisplay, Type, False), &Actual, &Format, &Count, &After,
                           &Data) == Success &&
        Data) {
        // Meant for text, where Format is 8 and Count is the number of bytes. A missing property
        // or one of another type gives an empty string. For the numbers in a format-32 property
        // use Cardinals.
        Value.assign(reinterpret_cast<char*>(Data), Count * static_cast<unsigned long>(Format / 8));
        XFree(Data);
    }
    return Value;
}

std::vector<long> XClient::Cardinals(Window W, const char* Name, const char* Type)
{
    Atom Actual;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    std::vector<long> Values;
    if (XGetWindowProperty(FDisplay, W, XInternAtom(FDisplay, Name, False), 0, 1 << 20, False,
                           XInternAtom(FDisplay, Type, False), &Actual, &Format, &Count, &After,
                           &Data) == Success &&
        Data) {
        // Xlib hands format-32 items over as longs, whatever the size of a long, so they are read
        // as such; any other format yields an empty list.
        if (Format == 32) Values.assign(reinterpret_cast<long*>(Data), reinterpret_cast<long*>(Data) + Count);
        XFree(Data);
    }
    return Values;
}

std::vector<std::string> XClient::AtomNames(Window W, const char* Name)
{
    std::vector<std::string> Names;
    for (long A : Cardinals(W, Name, "ATOM")) {
        char* Text = XGetAtomName(FDisplay, static_cast<Atom>(A));
        if (Text) Names.emplace_back(Text);
        if (Text) XFree(Text);
    }
    return Names;
}

// 0 x 0 for a window that is gone: the server then fills in nothing.
std::pair<int, int> XClient::Size(Window W)
{
    XWindowAttributes Attributes{};
    if (!XGetWindowAttributes(FDisplay, W, &Attributes)) return {0, 0};
    return {Attributes.width, Attributes.height};
}

vcl::PixelBuffer XClient::Pixels(Window W)
{
    auto [Width, Height] = Size(W);
    vcl::PixelBuffer Buffer;
    Buffer.Resize(Width, Height);
    XImage* Image = XGetImage(FDisplay, W, 0, 0, static_cast<unsigned>(Width), static_cast<unsigned>(Height),
                              AllPlanes, ZPixmap);
    // XGetImage fails for a window that is gone, unmapped or partly off the screen; the buffer
    // then keeps its size but gets no pixels from the window.
    if (!Image) return Buffer;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Buffer.Row(Y)[X] = static_cast<std::uint32_t>(XGetPixel(Image, X, Y) & 0xFFFFFF);
    XDestroyImage(Image);
    return Buffer;
}

vcl::PixelBuffer XClient::WaitForPixels(Window W, const vcl::PixelBuffer& Expected, int Milliseconds)
{
    vcl::PixelBuffer Seen;
    Eventually(Milliseconds, [&] {
        Seen = Pixels(W);
        return Seen.Width == Expected.Width && Seen.Height == Expected.Height &&
               Seen.Pixels == Expected.Pixels;
    });
    // The last picture seen is returned even when it never matched, so the caller must compare it
    // again.
    return Seen;
}

} // namespace e2e
