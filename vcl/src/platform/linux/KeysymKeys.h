// The layer's virtual key codes of keysyms, the key names X and xkbcommon share (both use the
// same values), so that every display that reads keysyms maps them alike.
#pragma once

namespace vcl {

// The virtual key code of a keysym, or 0 when the layer has none for it.
unsigned VirtualKeyOfKeysym(unsigned long Keysym);

} // namespace vcl
