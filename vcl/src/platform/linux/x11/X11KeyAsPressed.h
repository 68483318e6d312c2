// A key read from the keysym it had when it was pressed, for when the keyboard map may have
// changed since: typing tools bind a character the layout lacks to a spare keycode for a
// moment, press it and restore the map, and Xlib reads the map anew on the next lookup.
#pragma once

#include "platform/linux/x11/X11Keyboard.h"

#include <optional>

namespace vcl {

// The press of Sym, a Latin-1 or a Unicode keysym; nothing for other keysyms, whose text only
// the input method knows.
std::optional<X11KeyPress> KeyPressOfKeysym(::Display* Dpy, const XKeyEvent& Press, KeySym Sym);

} // namespace vcl
