// Waits until the X display shows a state, as its root window's properties report it:
//   xawait window-manager    a window manager has finished its start-up: the work area is set
//                            and it takes a new window into its care
//   xawait active NAME       the window named NAME is the active one
// Exits 0 once it holds, 1 if it does not within 20 seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>

namespace {

constexpr std::chrono::seconds Limit{20};

// The first value of a property of the root window, if it is set.
std::optional<unsigned long> RootValue(Display* Connection, Atom Property)
{
    Atom Type;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    std::optional<unsigned long> Value;
    if (XGetWindowProperty(Connection, DefaultRootWindow(Connection), Property, 0, 1, False, AnyPropertyType,
                           &Type, &Format, &Count, &After, &Data) == Success &&
        Count > 0 && Format == 32)
        Value = *reinterpret_cast<unsigned long*>(Data);
    if (Data) XFree(Data);
    return Value;
}

// Empty for a window that has gone (its errors are ignored).
std::string WindowName(Display* Connection, Window W)
{
    char* Name = nullptr;
    std::string Result;
    if (W != None && XFetchName(Connection, W, &Name) && Name) Result = Name;
    if (Name) XFree(Name);
    return Result;
}

// Checks the state after every change of Watched's properties, the first time before any;
// false once Deadline has passed.
bool AwaitState(Display* Connection, Window Watched, std::chrono::steady_clock::time_point Deadline,
                const std::function<bool()>& Holds)
{
    XSelectInput(Connection, Watched, PropertyChangeMask);
    for (;;) {
        if (Holds()) return true;
        while (XPending(Connection) == 0) {
            const auto Left =
                std::chrono::ceil<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
            if (Left.count() <= 0) return false;
            pollfd Ready{ConnectionNumber(Connection), POLLIN, 0};
            poll(&Ready, 1, static_cast<int>(Left.count()));
        }
        XEvent E;
        XNextEvent(Connection, &E);
    }
}

bool HasProperty(Display* Connection, Window W, Atom Property)
{
    int Count = 0;
    Atom* Properties = XListProperties(Connection, W, &Count);
    const bool Found = std::find(Properties, Properties + Count, Property) != Properties + Count;
    if (Properties) XFree(Properties);
    return Found;
}

// A manager has taken a window into its care once it has set the window's WM_STATE. Openbox
// lets a window mapped right after its start-up pass unmanaged, so a probe that is not taken
// within a moment is followed by another.
bool ManagerTakesAWindow(Display* Connection, std::chrono::steady_clock::time_point Deadline)
{
    constexpr std::chrono::seconds Moment{2};
    const Atom WmState = XInternAtom(Connection, "WM_STATE", False);
    while (std::chrono::steady_clock::now() < Deadline) {
        const Window Probe =
            XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(Connection, Probe, PropertyChangeMask);
        XMapWindow(Connection, Probe);
        const bool Taken =
            AwaitState(Connection, Probe, std::min(Deadline, std::chrono::steady_clock::now() + Moment),
                       [&] { return HasProperty(Connection, Probe, WmState); });
        XDestroyWindow(Connection, Probe);
        XSync(Connection, False);
        if (Taken) return true;
    }
    return false;
}

} // namespace

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

int main(int argc, char** argv)
{
    const bool WindowManager = argc == 2 && std::strcmp(argv[1], "window-manager") == 0;
    const bool Active = argc == 3 && std::strcmp(argv[1], "active") == 0;
    if (!WindowManager && !Active) {
        std::cerr << "usage: xawait window-manager | xawait active NAME\n";
        return 2;
    }
    Display* Connection = XOpenDisplay(nullptr);
    if (!Connection) {
        std::cerr << "xawait: cannot open the display\n";
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Atom WorkArea = XInternAtom(Connection, "_NET_WORKAREA", False);
    const Atom ActiveWindow = XInternAtom(Connection, "_NET_ACTIVE_WINDOW", False);
    const std::string Wanted = Active ? argv[2] : "";
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    const Window Root = DefaultRootWindow(Connection);
    const bool Held = WindowManager
                          ? AwaitState(Connection, Root, Deadline,
                                       [&] { return RootValue(Connection, WorkArea).has_value(); }) &&
                                ManagerTakesAWindow(Connection, Deadline)
                          : AwaitState(Connection, Root, Deadline, [&] {
                                const std::optional<unsigned long> W = RootValue(Connection, ActiveWindow);
                                return W && WindowName(Connection, *W) == Wanted;
                            });
    XCloseDisplay(Connection);
    if (!Held)
        std::cerr << "xawait: "
                  << (WindowManager ? "no window manager started" : "no active window named " + Wanted)
                  << " within 20 seconds\n";
    return Held ? 0 : 1;
}
