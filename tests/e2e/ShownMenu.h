// The program's pop-up menu as another client sees it on the X screen.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "XClient.h"

namespace e2e {

// A window and where it is on the screen.
struct Placed
{
    Window Handle = None;
    XWindowAttributes Where{};
};

// The menu on the screen now: a mapped override-redirect child of the root that calls itself
// a pop-up menu; no window if there is none.
Placed ShownMenu(XClient& X);
// The menu once it is on the screen; no window if none came.
Placed WaitForMenu(XClient& X);
// Whether the menu left the screen.
bool WaitForNoMenu(XClient& X);

} // namespace e2e
