// Keeps a window of fixed size at its size. The server does not enforce size hints, and window
// managers maximise, full-screen or resize such windows when asked (fluxbox maximises a dialog
// to the whole work area, openbox puts it in full screen): the window then asks the manager to
// leave those states and resizes itself back, and its pixels stay at its own size meanwhile.
#pragma once

#include "platform/linux/x11/X11Atoms.h"

namespace vcl {

class X11FixedSize
{
public:
    X11FixedSize(::Display* Dpy, const X11Atoms& Atoms);

    // The server reports W at Width x Height, its own size being OwnWidth x OwnHeight. A size
    // not its own is undone: by asking to leave the states that bring it and by a resize.
    // Attempts counts the sizes undone in a row; a manager that insists on its size (after a
    // few of them) is left alone.
    void Restore(Window W, int Width, int Height, int OwnWidth, int OwnHeight, int& Attempts) const;
    // W's _NET_WM_STATE changed: asks to leave the maximised and full-screen states it holds.
    void LeaveStates(Window W) const;

private:
    void RequestRemoval(Window W, Atom First, Atom Second) const;

    ::Display* FDisplay;
    const X11Atoms& FAtoms;
};

} // namespace vcl
