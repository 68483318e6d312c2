// Keys as X delivers them (keycodes, keysyms, modifier state, text from the input method)
// turned into the layer's virtual key codes, modifiers and typed text.
#pragma once

#include "platform/linux/x11/Xlib.h"

#include <string>

namespace vcl {

// Whether the key may begin a compose sequence of the locale's input method: a dead key,
// Multi_key (Compose), or a key that types a character beyond Latin-1. Latin-1 characters,
// function and modifier keys never do.
bool MayStartComposing(KeySym Sym);

// ModShift, ModCtrl and ModAlt of an event's modifier state; Alt is Mod1.
unsigned ModifiersOfState(unsigned State);

struct X11KeyPress
{
    unsigned Key = 0;
    unsigned Modifiers = 0;
    // What the key types, without control characters.
    std::string Text;
    // Text an input method committed on its own, with no key pressed.
    bool Committed = false;
};

// Reads a KeyPress through the window's input context, or without an input method when
// Context is null. Keys that type in a non-Latin layout still get the code of the key's
// Latin letter, so that Alt+letter finds its mnemonic.
X11KeyPress TranslateKeyPress(::Display* Dpy, XKeyEvent& Press, XIC Context);
// The virtual key of a press that reads as Sym, or that of the key's Latin letter, or failing
// both the letter a US keyboard has at the key's place.
unsigned KeyOfPress(::Display* Dpy, const XKeyEvent& Press, KeySym Sym);

} // namespace vcl
