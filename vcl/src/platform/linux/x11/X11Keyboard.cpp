#include "platform/linux/x11/X11Keyboard.h"

#include "platform/Display.h"
#include "platform/linux/KeysymKeys.h"
#include "platform/linux/x11/X11KeyPosition.h"

#include <algorithm>
#include <array>
#include <xkbcommon/xkbcommon.h>

namespace vcl {
namespace {

bool IsControlCharacter(char C)
{
    const auto Byte = static_cast<unsigned char>(C);
    return Byte < 0x20 || Byte == 0x7F;
}

std::string WithoutControlCharacters(std::string Text)
{
    std::erase_if(Text, IsControlCharacter);
    return Text;
}

// The character a keysym types, from xkbcommon's table of every keysym: the core lookup
// without an input context knows Latin-1 only, and a pop-up menu, which has no context, must
// read a Russian or an Arabic layout's letters as well.
std::string CharacterOfKeysym(KeySym Sym)
{
    std::array<char, 8> Utf8{};
    const int Length = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(Sym), Utf8.data(), Utf8.size());
    return Length > 1 ? std::string(Utf8.data(), static_cast<std::size_t>(Length - 1)) : std::string();
}

// The text and keysym of a press, through the input method when there is one.
std::string LookUpText(XKeyEvent& Press, XIC Context, KeySym& Sym)
{
    Sym = NoSymbol;
    if (!Context) {
        XLookupString(&Press, nullptr, 0, &Sym, nullptr);
        return CharacterOfKeysym(Sym);
    }
    std::string Buffer(32, '\0');
    Status Result = XLookupNone;
    int Length =
        Xutf8LookupString(Context, &Press, Buffer.data(), static_cast<int>(Buffer.size()), &Sym, &Result);
    if (Result == XBufferOverflow) {
        // The committed text is longer than the buffer; the same event gives it again.
        Buffer.assign(static_cast<std::size_t>(Length) + 1, '\0');
        Length =
            Xutf8LookupString(Context, &Press, Buffer.data(), static_cast<int>(Buffer.size()), &Sym, &Result);
    }
    switch (Result) {
    case XLookupBoth:
        break;
    case XLookupChars:
        Sym = NoSymbol;
        break;
    case XLookupKeySym:
        return {};
    default:
        Sym = NoSymbol;
        return {};
    }
    Buffer.resize(static_cast<std::size_t>(std::max(Length, 0)));
    return Buffer;
}

} // namespace

bool MayStartComposing(KeySym Sym)
{
    constexpr KeySym FirstDeadKey = 0xFE50, LastDeadKey = 0xFE9F, UnicodeKeysyms = 0x01000000;
    if (Sym == XK_Multi_key || (Sym >= FirstDeadKey && Sym <= LastDeadKey)) return true;
    return (Sym > 0xFF && Sym < 0xFE00) || (Sym & 0xFF000000) == UnicodeKeysyms;
}

unsigned ModifiersOfState(unsigned State)
{
    unsigned Modifiers = 0;
    if (State & ShiftMask) Modifiers |= ModShift;
    if (State & ControlMask) Modifiers |= ModCtrl;
    if (State & Mod1Mask) Modifiers |= ModAlt;
    return Modifiers;
}

X11KeyPress TranslateKeyPress(::Display* Dpy, XKeyEvent& Press, XIC Context)
{
    X11KeyPress Result;
    KeySym Sym = NoSymbol;
    Result.Text = WithoutControlCharacters(LookUpText(Press, Context, Sym));
    Result.Modifiers = ModifiersOfState(Press.state);
    if (Press.keycode == 0) {
        Result.Committed = true;
        return Result;
    }
    Result.Key = KeyOfPress(Dpy, Press, Sym);
    if (Sym == XK_ISO_Left_Tab) Result.Modifiers |= ModShift;
    return Result;
}

unsigned KeyOfPress(::Display* Dpy, const XKeyEvent& Press, KeySym Sym)
{
    const auto Code = static_cast<KeyCode>(Press.keycode);
    if (const unsigned Key = VirtualKeyOfKeysym(Sym)) return Key;
    if (const unsigned Key = VirtualKeyOfKeysym(XkbKeycodeToKeysym(Dpy, Code, 0, 0))) return Key;
    return VirtualKeyAtPosition(Dpy, Code);
}

} // namespace vcl
