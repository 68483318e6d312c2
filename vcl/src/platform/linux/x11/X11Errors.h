// How the X11 display survives protocol errors and ends when the connection is lost.
#pragma once

#include "platform/linux/x11/Xlib.h"

namespace vcl {

// Protocol errors are logged and survived; a lost connection ends the process at once with
// one line on standard error. Installed before the connection is opened.
void InstallX11ErrorHandlers();

// Expects protocol errors from the requests made while it lives (a requestor window that is
// gone, a focus window that is no longer viewable): they are kept quiet and can be asked for.
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap(::Display* Dpy);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server to answer the requests so far; true when one of them failed.
    bool Failed();

private:
    ::Display* FDisplay;
    unsigned long FFirstRequest;
    unsigned long FOuterFirstRequest;
};

// Keeps the protocol errors of the requests made while it lives quiet, without waiting for the
// server: for requests whose failure is expected and changes nothing (focus for a window that
// is no longer viewable), where a trap's round trip would only delay the program.
class X11QuietRequests
{
public:
    explicit X11QuietRequests(::Display* Dpy);
    ~X11QuietRequests();
    X11QuietRequests(const X11QuietRequests&) = delete;
    X11QuietRequests& operator=(const X11QuietRequests&) = delete;

private:
    ::Display* FDisplay;
    unsigned long FFirstRequest;
};

} // namespace vcl
