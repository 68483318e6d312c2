// Another client on the program's server that means no good: it sends the program's windows
// selection requests, client messages, property changes and size notices that no client
// with a purpose would send. Each burst returns how many requests and events it sent.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace e2e {

class HostileClient
{
public:
    explicit HostileClient(const std::string& DisplayName);
    ~HostileClient();
    HostileClient(const HostileClient&) = delete;
    HostileClient& operator=(const HostileClient&) = delete;

    // Requests for every selection, target, property, requestor and time, sensible or not,
    // sent to the window that owns the program's selections; MULTIPLE requests name lists of
    // pairs that are odd, recursive, malformed or long.
    int SelectionRequests(Window Owner);
    // Messages of every type and format, WM_PROTOCOLS among them with anything but a close.
    int ClientMessages(Window W);
    // Properties of the window and of the root written with junk or taken away, and a large one.
    int PropertyChanges(Window W);
    // Size notices that do not come from the server, naming sizes from nothing to huge.
    int ConfigureNotices(Window W);

private:
    Atom Intern(const char* Name) { return XInternAtom(FDisplay, Name, False); }
    void Send(Window W, XEvent& E, long Mask = NoEventMask);
    void WritePairs(Atom Property, const std::vector<long>& Values);

    ::Display* FDisplay;
    Window FWindow;
};

} // namespace e2e
