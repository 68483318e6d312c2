#include "platform/linux/x11/X11Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vcl {
namespace {

// Errors of requests from this serial on are expected by a trap; zero when none is open.
unsigned long TrappedFrom = 0;
unsigned long LastTrappedError = 0;

// Requests [first, second) whose errors are kept quiet, until the server is past them.
std::vector<std::pair<unsigned long, unsigned long>> QuietRanges;

bool IsQuiet(unsigned long Serial)
{
    return std::any_of(QuietRanges.begin(), QuietRanges.end(), [Serial](const auto& Range) {
        return Serial >= Range.first && Serial < Range.second;
    });
}

int OnProtocolError(::Display* Dpy, XErrorEvent* Error)
{
    if (TrappedFrom != 0 && Error->serial >= TrappedFrom) {
        LastTrappedError = Error->serial;
        return 0;
    }
    if (IsQuiet(Error->serial)) return 0;
    // The handler may make no requests; XGetErrorText reads Xlib's own tables only.
    char Text[160];
    XGetErrorText(Dpy, Error->error_code, Text, sizeof Text);
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", program_invocation_short_name, Text,
                 Error->request_code, Error->minor_code);
    return 0;
}

// Nothing may touch the display any more, and static destructors must not run into it
// either, so the process ends here and now. Returning would let Xlib call exit().
[[noreturn]] int OnConnectionLost(::Display*)
{
    const char* Name = program_invocation_short_name;
    const char Tail[] = ": lost the connection to the X server\n";
    ssize_t Ignored = write(STDERR_FILENO, Name, std::strlen(Name));
    Ignored = write(STDERR_FILENO, Tail, sizeof Tail - 1);
    static_cast<void>(Ignored);
    _exit(1);
}

} // namespace

void InstallX11ErrorHandlers()
{
    XSetErrorHandler(OnProtocolError);
    XSetIOErrorHandler(OnConnectionLost);
}

X11ErrorTrap::X11ErrorTrap(::Display* Dpy)
    : FDisplay(Dpy), FFirstRequest(NextRequest(Dpy)), FOuterFirstRequest(TrappedFrom)
{
    if (TrappedFrom == 0) TrappedFrom = FFirstRequest;
}

X11ErrorTrap::~X11ErrorTrap()
{
    // Errors arrive after the requests that caused them; they are collected before the
    // trap closes, or they would be logged as unexpected later.
    XSync(FDisplay, False);
    TrappedFrom = FOuterFirstRequest;
}

bool X11ErrorTrap::Failed()
{
    XSync(FDisplay, False);
    return LastTrappedError >= FFirstRequest;
}

X11QuietRequests::X11QuietRequests(::Display* Dpy) : FDisplay(Dpy), FFirstRequest(NextRequest(Dpy)) {}

X11QuietRequests::~X11QuietRequests()
{
    const unsigned long Processed = LastKnownRequestProcessed(FDisplay);
    std::erase_if(QuietRanges, [Processed](const auto& Range) { return Range.second <= Processed + 1; });
    if (NextRequest(FDisplay) > FFirstRequest) QuietRanges.emplace_back(FFirstRequest, NextRequest(FDisplay));
}

} // namespace vcl
