#include "backends/x11/X11KeyAsPressed.h"

#include "system/Utf8.h"

namespace vcl {
namespace {

constexpr KeySym UnicodeKeysyms = 0x01000000;

// The character Sym types, or 0 when the keysym is not one of Latin-1 or Unicode.
char32_t CharacterOfKeysym(KeySym Sym)
{
    if ((Sym >= 0x20 && Sym < 0x7F) || (Sym >= 0xA0 && Sym <= 0xFF)) return static_cast<char32_t>(Sym);
    const KeySym Code = Sym - UnicodeKeysyms;
    if (Sym >= UnicodeKeysyms + 0xA0 && Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF))
        return static_cast<char32_t>(Code);
    return 0;
}

} // namespace

std::optional<X11KeyPress> KeyPressOfKeysym(::Display* Dpy, const XKeyEvent& Press, KeySym Sym)
{
    const char32_t Character = CharacterOfKeysym(Sym);
    if (Character == 0) return std::nullopt;
    X11KeyPress Result;
    AppendUtf8(Result.Text, Character);
    Result.Modifiers = ModifiersOfState(Press.state);
    Result.Key = KeyOfPress(Dpy, Press, Sym);
    return Result;
}

} // namespace vcl
