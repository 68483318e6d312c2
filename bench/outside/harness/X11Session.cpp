#include "X11Session.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace outside {
namespace {

// Xvfb writes its display number to the descriptor once it accepts connections.
std::string ReadDisplayNumber(int Fd)
{
    pollfd Ready{Fd, POLLIN, 0};
    char Number[16] = {};
    if (poll(&Ready, 1, 10000) != 1 || read(Fd, Number, sizeof Number - 1) <= 0) return {};
    return ":" + std::to_string(std::atoi(Number));
}

// Once, on a busy machine, a fresh Xvfb refused the first connection just after it had written
// its number: the server is tried again for a while before it counts as gone.
::Display* Connect(const std::string& Name)
{
    TimePoint Deadline = MillisecondsFromNow(5000);
    for (;;) {
        if (::Display* Connection = XOpenDisplay(Name.c_str())) return Connection;
        if (Clock::now() >= Deadline) throw std::runtime_error("cannot connect to " + Name);
        poll(nullptr, 0, 50);
    }
}

bool HasProperty(::Display* Connection, Atom Name)
{
    int Count = 0;
    Atom* Names = XListProperties(Connection, DefaultRootWindow(Connection), &Count);
    bool Found = false;
    for (int I = 0; I < Count; ++I) Found = Found || Names[I] == Name;
    if (Names) XFree(Names);
    return Found;
}

} // namespace

X11Session::X11Session(const PrivateHome& Home, bool WithWindowManager)
{
    int Pipe[2];
    if (pipe(Pipe) != 0) throw std::runtime_error("pipe");
    FServer =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                         "1280x1024x24", "-noreset", "-nolisten", "tcp"},
                                Home.Settings(), Home.LogFile("Xvfb"), Pipe[1]);
    close(Pipe[1]);
    FName = ReadDisplayNumber(Pipe[0]);
    close(Pipe[0]);
    if (FName.empty()) throw std::runtime_error("Xvfb did not start; see " + Home.LogFile("Xvfb"));
    XCloseDisplay(Connect(FName));
    if (WithWindowManager) StartWindowManager(Home);
}

X11Session::~X11Session()
{
    FWindowManager.reset();
    FServer.reset();
}

// Openbox handles new windows reliably once it has published the work area, the last step of
// its start-up.
void X11Session::StartWindowManager(const PrivateHome& Home)
{
    ::Display* Connection = Connect(FName);
    Atom WorkArea = XInternAtom(Connection, "_NET_WORKAREA", False);
    XSelectInput(Connection, DefaultRootWindow(Connection), PropertyChangeMask);
    XSync(Connection, False);
    std::vector<std::string> Settings = Home.Settings();
    Settings.push_back("DISPLAY=" + FName);
    FWindowManager = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"}, Settings,
                                             Home.LogFile("openbox"));
    TimePoint Deadline = MillisecondsFromNow(10000);
    bool Ready = HasProperty(Connection, WorkArea);
    while (!Ready && Clock::now() < Deadline) {
        pollfd Readable{ConnectionNumber(Connection), POLLIN, 0};
        if (!XPending(Connection)) poll(&Readable, 1, 100);
        while (XPending(Connection)) {
            XEvent Event;
            XNextEvent(Connection, &Event);
            Ready = Ready || (Event.type == PropertyNotify && Event.xproperty.atom == WorkArea);
        }
    }
    XCloseDisplay(Connection);
    if (!Ready) throw std::runtime_error("openbox did not take the screen");
}

} // namespace outside
