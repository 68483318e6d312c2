#include "platform/linux/x11/X11KeyPosition.h"

#include <cstring>
#include <string_view>

namespace vcl {

namespace {

// The rows of the alphanumeric block by their XKB names: AE is the digits' row, AD, AC and AB
// the letters' rows from the top, each numbered from the left.
struct KeyRow
{
    const char* Prefix;
    std::string_view Keys;
};
constexpr KeyRow Rows[] = {
    {"AE", "1234567890"}, {"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};

unsigned KeyOfName(const char (&Name)[XkbKeyNameLength])
{
    for (const KeyRow& Row : Rows) {
        if (std::strncmp(Name, Row.Prefix, 2) != 0) continue;
        const int Tens = Name[2] - '0', Units = Name[3] - '0';
        if (Tens < 0 || Tens > 9 || Units < 0 || Units > 9) return 0;
        const std::size_t Place = static_cast<std::size_t>(Tens * 10 + Units);
        return Place >= 1 && Place <= Row.Keys.size() ? static_cast<unsigned>(Row.Keys[Place - 1]) : 0;
    }
    return 0;
}

} // namespace

// Asked for only for keys whose own layout has no Latin letter or digit on them; the names
// are read each time, so a keyboard changed while the program runs is seen at its next key.
unsigned VirtualKeyAtPosition(::Display* Dpy, KeyCode Code)
{
    XkbDescPtr Keyboard = XkbGetMap(Dpy, 0, XkbUseCoreKbd);
    if (!Keyboard) return 0;
    unsigned Key = 0;
    if (XkbGetNames(Dpy, XkbKeyNamesMask, Keyboard) == Success && Keyboard->names && Keyboard->names->keys &&
        Code >= Keyboard->min_key_code && Code <= Keyboard->max_key_code)
        Key = KeyOfName(Keyboard->names->keys[Code].name);
    XkbFreeKeyboard(Keyboard, 0, True);
    return Key;
}

} // namespace vcl
