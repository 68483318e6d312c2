/*
 * Undoes sizes and states imposed on a fixed-size window: OnConfigure passes reported sizes to
 * Restore, a changed _NET_WM_STATE leads to LeaveStates, and both send their removals to the root
 * window through RequestRemoval.
 */
#include "platform/linux/x11/X11FixedSize.h"

#include "platform/linux/x11/X11RootMessage.h"

#include <algorithm>
#include <vector>

namespace vcl {
namespace {

// A _NET_WM_STATE request that removes the states named.
constexpr long StateRemove = 0;
constexpr int MostAttempts = 3;

} // namespace

X11FixedSize::X11FixedSize(::Display* Dpy, const X11Atoms& Atoms) : FDisplay(Dpy), FAtoms(Atoms) {}

void X11FixedSize::Restore(Window W, int Width, int Height, int OwnWidth, int OwnHeight, int& Attempts) const
{
    if (Width == OwnWidth && Height == OwnHeight) {
        Attempts = 0;
        return;
    }
    // After three undone sizes in a row a fourth is let stand; the count stays at 3 until the
    // window's own size is reported again.
    if (Attempts >= MostAttempts) return;
    ++Attempts;
    // Removing a state the window is not in changes nothing.
    RequestRemoval(W, FAtoms.NetWmStateMaximizedVert, FAtoms.NetWmStateMaximizedHorz);
    RequestRemoval(W, FAtoms.NetWmStateFullscreen, None);
    XResizeWindow(FDisplay, W, static_cast<unsigned>(OwnWidth), static_cast<unsigned>(OwnHeight));
}

void X11FixedSize::LeaveStates(Window W) const
{
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    std::vector<Atom> States;
    // Xlib returns format 32 items as longs, the width of Atom, so the cast holds on 64-bit
    // systems too. A window without the property gives format 0 and leaves States empty.
    if (XGetWindowProperty(FDisplay, W, FAtoms.NetWmState, 0, 64, False, XA_ATOM, &Type, &Format, &Count,
                           &After, &Data) == Success &&
        Data && Format == 32)
        States.assign(reinterpret_cast<Atom*>(Data), reinterpret_cast<Atom*>(Data) + Count);
    if (Data) XFree(Data);
    auto Holds = [&States](Atom State) {
        return std::find(States.begin(), States.end(), State) != States.end();
    };
    // Only held states are asked for, so the property change that follows a removal triggers no
    // further request.
    if (Holds(FAtoms.NetWmStateMaximizedVert) || Holds(FAtoms.NetWmStateMaximizedHorz))
        RequestRemoval(W, FAtoms.NetWmStateMaximizedVert, FAtoms.NetWmStateMaximizedHorz);
    if (Holds(FAtoms.NetWmStateFullscreen)) RequestRemoval(W, FAtoms.NetWmStateFullscreen, None);
}

void X11FixedSize::RequestRemoval(Window W, Atom First, Atom Second) const
{
    SendToRoot(FDisplay, W, FAtoms.NetWmState,
               {StateRemove, static_cast<long>(First), static_cast<long>(Second), SourceApplication});
}

} // namespace vcl
