#include "platform/linux/x11/X11KeyAsPressed.h"

#include "system/Utf8.h"

namespace vcl {
namespace {

constexpr KeySym UnicodeKeysyms = 0x01000000;

bool IsPrintable(KeySym Code)
{
    return (Code >= 0x20 && Code < 0x7F) ||
           (Code >= 0xA0 && Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF));
}

// The character Sym types, or 0 when the keysym is not a printable one of Latin-1 or Unicode.
char32_t CharacterOfKeysym(KeySym Sym)
{
    if (Sym <= 0xFF) return IsPrintable(Sym) ? static_cast<char32_t>(Sym) : 0;
    if (Sym >= UnicodeKeysyms && IsPrintable(Sym - UnicodeKeysyms))
        return static_cast<char32_t>(Sym - UnicodeKeysyms);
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
