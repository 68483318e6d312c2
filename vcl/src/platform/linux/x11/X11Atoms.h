// The atoms the X11 display speaks with the window manager and with other clients.
#pragma once

#include "platform/linux/x11/Xlib.h"

namespace vcl {

struct X11Atoms
{
    // Interns them all in one round trip.
    explicit X11Atoms(::Display* Dpy);

    Atom WmProtocols;
    Atom WmState;
    Atom WmDeleteWindow;
    Atom NetWmPing;
    Atom NetWmName;
    Atom NetWmIconName;
    Atom NetWmPid;
    Atom NetWmIcon;
    Atom NetWmUserTime;
    Atom NetWmDesktop;
    Atom NetWmWindowType;
    Atom NetWmWindowTypeNormal;
    Atom NetWmWindowTypeDialog;
    Atom NetWmWindowTypePopupMenu;
    Atom NetWmState;
    Atom NetWmStateModal;
    Atom NetWmStateMaximizedVert;
    Atom NetWmStateMaximizedHorz;
    Atom NetWmStateFullscreen;
    Atom NetActiveWindow;
    Atom NetSupportingWmCheck;
    Atom MotifWmHints;
    Atom Utf8String;
    Atom Clipboard;
    Atom Targets;
    Atom Multiple;
    Atom Timestamp;
    Atom Text;
    Atom Incr;
    Atom AtomPair;
    Atom ClipboardManager;
    Atom SaveTargets;
    // Where converted selections are delivered to this client.
    Atom Transfer;
    // Touched once to learn the server's time.
    Atom ClockTick;
    // The settings manager's selection on the default screen, its settings, and the message
    // that announces a new owner.
    Atom XSettingsSelection;
    Atom XSettingsSettings;
    Atom Manager;
};

} // namespace vcl
