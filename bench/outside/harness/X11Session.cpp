#include "X11Session.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace outside {
namespace {

// Xvfb writes its display number to the descriptor once it accepts connections, and then a
// newline in a second write. Both must be read: a reader that stops after the number and
// closes the pipe makes the second write fail, and Xvfb ends at once.
std::string ReadDisplayNumber(int Fd)
{
    TimePoint Deadline = MillisecondsFromNow(10000);
    std::string Text;
    while (Text.find('\n') == std::string::npos) {
        int Left = static_cast<int>(MillisecondsBetween(Clock::now(), Deadline));
        pollfd Ready{Fd, POLLIN, 0};
        char Chunk[16];
        if (Left <= 0 || poll(&Ready, 1, Left) != 1) return {};
        ssize_t Count = read(Fd, Chunk, sizeof Chunk);
        if (Count <= 0) return {};
        Text.append(Chunk, static_cast<size_t>(Count));
    }
    return ":" + std::to_string(std::atoi(Text.c_str()));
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
    ::Display* Connection = XOpenDisplay(FName.c_str());
    if (!Connection) throw std::runtime_error("cannot connect to " + FName);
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
