// The density the desktop sets, followed while the program runs: the settings manager's
// Xft/DPI (XSETTINGS) where one runs and sets it, else Xft.dpi of the resources, else 96. A
// settings manager that starts, ends or changes its settings, and resources merged anew,
// change it.
#pragma once

#include "platform/linux/x11/X11Atoms.h"

namespace vcl {

class X11Density
{
public:
    // Atoms are the display's, the settings manager's selection among them.
    X11Density(::Display* Dpy, int ScreenNumber, const X11Atoms& Atoms);

    int PixelsPerInch() const { return FPixelsPerInch; }
    // Takes the events that may change the density (the root's RESOURCE_MANAGER, the settings
    // manager's property or its going, a new manager's announcement); true when it changed.
    bool Follow(const XEvent& E);

private:
    void WatchManager();
    // The resources as Xlib read them with the connection, or as the root holds them now.
    int Read(bool AtConnection = false) const;

    ::Display* FDisplay;
    Window FRoot;
    Atom FSelection;
    Atom FSettings;
    Atom FManagerMessage;
    Window FManager = None;
    int FPixelsPerInch;
};

} // namespace vcl
