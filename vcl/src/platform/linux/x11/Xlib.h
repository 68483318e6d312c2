// The Xlib headers as the X11 display uses them. Xlib spells its event types as macros, and
// three of them share their names with the display's own event kinds; they stay here as
// constants under other names, and the macros go, so that both can be written in one file.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

namespace vcl::xlib {

inline constexpr int FocusInEvent = FocusIn;
inline constexpr int FocusOutEvent = FocusOut;
inline constexpr int ExposeEvent = Expose;

} // namespace vcl::xlib

#undef FocusIn
#undef FocusOut
#undef Expose
