/*
 * Finds a pop-up menu by searching the root window's direct children, where override-redirect
 * windows stay because window managers do not reparent them. Both waits repeat that one search.
 */
#include "ShownMenu.h"

namespace e2e {

Placed ShownMenu(XClient& X)
{
    ::Display* Dpy = X.Connection();
    const Atom Type = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    Window Root, Parent, *Children = nullptr;
    unsigned Count = 0;
    Placed Found;
    if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &Root, &Parent, &Children, &Count)) return Found;
    for (unsigned I = 0; I < Count && Found.Handle == None; ++I) {
        XWindowAttributes A;
        if (!XGetWindowAttributes(Dpy, Children[I], &A) || A.map_state != IsViewable || !A.override_redirect)
            continue;
        const std::vector<std::string> Types = X.AtomNames(Children[I], "_NET_WM_WINDOW_TYPE");
        // The type must be the only one listed: a window naming the pop-up type and a second one
        // is passed over.
        if (Types.size() == 1 && XInternAtom(Dpy, Types[0].c_str(), False) == Type) Found = {Children[I], A};
    }
    if (Children) XFree(Children);
    return Found;
}

Placed WaitForMenu(XClient& X)
{
    Placed Menu;
    // Each look overwrites Menu, so a wait that runs out leaves the empty result.
    X.WaitUntil([&] { return (Menu = ShownMenu(X)).Handle != None; });
    return Menu;
}

bool WaitForNoMenu(XClient& X)
{
    return X.WaitUntil([&] { return ShownMenu(X).Handle == None; });
}

} // namespace e2e
