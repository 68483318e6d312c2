// The density the desktop sets, followed while the program runs: the settings manager's
// Xft/DPI (XSETTINGS) where one runs and sets it, else Xft.dpi of the resources, else 96. A
// settings manager that starts, ends or changes its settings, and resources merged anew,
// change it.
#pragma once

#include "platform/linux/x11/Xlib.h"

namespace vcl {

class X11Density
{
public:
    X11Density(::Display* Dpy, int ScreenNumber);

    int PixelsPerInch() const { return FPixelsPerInch; }
    // Takes the events that may change the density (the root's RESOURCE_MANAGER, the settings
    // manager's property or its going, a new manager's announcement); true when it changed.
    bool Follow(const XEvent& E);

private:
    void WatchManager();
    int Read() const;

    ::Display* FDisplay;
    Window FRoot;
    Atom FSelection;
    Atom FSettings;
    Atom FManagerMessage;
    Window FManager = None;
    int FPixelsPerInch;
};

} // namespace vcl
