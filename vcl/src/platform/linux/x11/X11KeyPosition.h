// Keys known by their place on the keyboard rather than by what they type.
#pragma once

#include "platform/linux/x11/Xlib.h"

namespace vcl {

// The virtual key code of the letter or digit that a US keyboard has on the key, found by the
// key's XKB name (AD04 is the key of R), or 0 for a key outside the letters and digits. A
// layout without Latin letters (Russian, Greek, Arabic) still reaches mnemonics this way, as
// the key would on Windows, whose virtual codes for such layouts follow the US places.
unsigned VirtualKeyAtPosition(::Display* Dpy, KeyCode Code);

} // namespace vcl
