/*
 * Keeps withdrawn windows in a queue, oldest first, beside three sets of window ids that each bar
 * a window from reuse. Withdrawn enters a window in the first two, the reparenting events seen by
 * Follow fill the third, and Follow clears all three as later events arrive. Take hands out a
 * window that is in none of them. The sets are independent of the queue, so a window is tracked
 * whether or not it is kept.
 */
#include "platform/linux/x11/X11WindowPool.h"

#include <algorithm>

namespace vcl {
namespace {

// A dialog and the message box it brings up, with one to spare.
constexpr std::size_t Capacity = 3;

} // namespace

X11WindowPool::X11WindowPool(::Display* Dpy, const X11Atoms& Atoms)
    : FDisplay(Dpy), FAtoms(Atoms), FRoot(DefaultRootWindow(Dpy))
{
}

Window X11WindowPool::Keep(Kept K)
{
    // Added before the count is checked, so a fourth window pushes out the front one and not
    // itself.
    FKept.push_back(std::move(K));
    if (FKept.size() <= Capacity) return None;
    const Window Oldest = FKept.front().Handle;
    FKept.pop_front();
    return Oldest;
}

std::optional<X11WindowPool::Kept> X11WindowPool::Take(const std::function<bool(Window)>& Preferred)
{
    auto Found = std::find_if(FKept.begin(), FKept.end(),
                              [&](const Kept& K) { return Free(K.Handle) && Preferred(K.Handle); });
    // The second pass gives up the preference but still demands a free window.
    if (Found == FKept.end())
        Found = std::find_if(FKept.begin(), FKept.end(), [&](const Kept& K) { return Free(K.Handle); });
    if (Found == FKept.end()) return std::nullopt;
    Kept Taken = std::move(*Found);
    FKept.erase(Found);
    return Taken;
}

void X11WindowPool::Withdrawn(Window W, bool ManagerRunning)
{
    FUnmapping.insert(W);
    // Without a manager nobody would change WM_STATE, so an entry here would bar the window for
    // good.
    if (ManagerRunning) FHeldByManager.insert(W);
}

Window X11WindowPool::Follow(const XEvent& E)
{
    if (E.type == DestroyNotify) return Drop(E.xdestroywindow.window);
    if (E.type == UnmapNotify) {
        FUnmapping.erase(E.xunmap.window);
    } else if (E.type == ReparentNotify) {
        if (E.xreparent.parent == FRoot)
            FFramed.erase(E.xreparent.window);
        else
            FFramed.insert(E.xreparent.window);
    } else if (E.type == PropertyNotify && E.xproperty.atom == FAtoms.WmState &&
               FHeldByManager.contains(E.xproperty.window) && ManagerLetGo(E.xproperty)) {
        FHeldByManager.erase(E.xproperty.window);
    }
    return None;
}

Window X11WindowPool::Drop(Window W)
{
    // Done for windows that are not kept as well: the server's ids can be used again, and a stale
    // entry would bar a new window.
    Forget(W);
    const auto Found = std::find_if(FKept.begin(), FKept.end(), [W](const Kept& K) { return K.Handle == W; });
    if (Found == FKept.end()) return None;
    FKept.erase(Found);
    return W;
}

// Most managers remove WM_STATE; the others set it to Withdrawn, which is read back (a round
// trip, while the window is being withdrawn, not when it is wanted).
bool X11WindowPool::ManagerLetGo(const XPropertyEvent& Change) const
{
    if (Change.state == PropertyDelete) return true;
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    const bool Read = XGetWindowProperty(FDisplay, Change.window, FAtoms.WmState, 0, 1, False, FAtoms.WmState,
                                         &Type, &Format, &Count, &After, &Data) == Success;
    const bool Withdrawn =
        Read && Format == 32 && Count == 1 && reinterpret_cast<const long*>(Data)[0] == WithdrawnState;
    if (Data) XFree(Data);
    return Withdrawn;
}

void X11WindowPool::Forget(Window W)
{
    FUnmapping.erase(W);
    FHeldByManager.erase(W);
    FFramed.erase(W);
}

std::vector<Window> X11WindowPool::GiveUpAll()
{
    std::vector<Window> All;
    for (const Kept& K : FKept) All.push_back(K.Handle);
    FKept.clear();
    return All;
}

} // namespace vcl
