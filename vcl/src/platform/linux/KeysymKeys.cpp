/*
 * Maps a keysym to a virtual key code in two steps: letters and digits by arithmetic on their
 * ranges, then the rest by a linear search of a table. Several keysyms share one code, so left and
 * right modifiers come out alike, as do the keypad's and the main block's Home or Enter, and the
 * keysym cannot be got back from the result.
 */
#include "platform/linux/KeysymKeys.h"

#include "vcl/Windows.h"

#include <utility>

namespace vcl {
namespace {

// The keysyms named below, with their values in X's keysymdef.h.
namespace Keysym {
constexpr unsigned long Space = 0x0020, Digit0 = 0x0030, Digit9 = 0x0039;
constexpr unsigned long UpperA = 0x0041, UpperZ = 0x005A, LowerA = 0x0061, LowerZ = 0x007A;
constexpr unsigned long IsoLeftTab = 0xFE20;
constexpr unsigned long BackSpace = 0xFF08, Tab = 0xFF09, Return = 0xFF0D, Escape = 0xFF1B;
constexpr unsigned long Home = 0xFF50, Left = 0xFF51, Up = 0xFF52, Right = 0xFF53, Down = 0xFF54,
                        End = 0xFF57;
constexpr unsigned long Insert = 0xFF63, Menu = 0xFF67;
constexpr unsigned long KpSpace = 0xFF80, KpTab = 0xFF89, KpEnter = 0xFF8D, KpHome = 0xFF95, KpLeft = 0xFF96,
                        KpUp = 0xFF97, KpRight = 0xFF98, KpDown = 0xFF99, KpEnd = 0xFF9C, KpInsert = 0xFF9E,
                        KpDelete = 0xFF9F;
constexpr unsigned long F10 = 0xFFC7;
constexpr unsigned long ShiftL = 0xFFE1, ShiftR = 0xFFE2, ControlL = 0xFFE3, ControlR = 0xFFE4,
                        MetaL = 0xFFE7, MetaR = 0xFFE8, AltL = 0xFFE9, AltR = 0xFFEA;
constexpr unsigned long Delete = 0xFFFF;
} // namespace Keysym

// Each keysym stands here once, so the order of the entries does not matter. IsoLeftTab is what X
// commonly gives for Tab with Shift held; it maps to plain VK_TAB, so the Shift has to be told
// from the modifiers.
constexpr std::pair<unsigned long, unsigned> NamedKeys[] = {
    {Keysym::Return, VK_RETURN},    {Keysym::KpEnter, VK_RETURN},   {Keysym::Escape, VK_ESCAPE},
    {Keysym::Tab, VK_TAB},          {Keysym::IsoLeftTab, VK_TAB},   {Keysym::KpTab, VK_TAB},
    {Keysym::BackSpace, VK_BACK},   {Keysym::Delete, VK_DELETE},    {Keysym::KpDelete, VK_DELETE},
    {Keysym::Home, VK_HOME},        {Keysym::KpHome, VK_HOME},      {Keysym::End, VK_END},
    {Keysym::KpEnd, VK_END},        {Keysym::Left, VK_LEFT},        {Keysym::KpLeft, VK_LEFT},
    {Keysym::Right, VK_RIGHT},      {Keysym::KpRight, VK_RIGHT},    {Keysym::Up, VK_UP},
    {Keysym::KpUp, VK_UP},          {Keysym::Down, VK_DOWN},        {Keysym::KpDown, VK_DOWN},
    {Keysym::Insert, VK_INSERT},    {Keysym::KpInsert, VK_INSERT},  {Keysym::Space, VK_SPACE},
    {Keysym::KpSpace, VK_SPACE},    {Keysym::ShiftL, VK_SHIFT},     {Keysym::ShiftR, VK_SHIFT},
    {Keysym::ControlL, VK_CONTROL}, {Keysym::ControlR, VK_CONTROL}, {Keysym::AltL, VK_MENU},
    {Keysym::AltR, VK_MENU},        {Keysym::MetaL, VK_MENU},       {Keysym::MetaR, VK_MENU},
    {Keysym::Menu, VK_APPS},        {Keysym::F10, VK_F10},
};

} // namespace

unsigned VirtualKeyOfKeysym(unsigned long Sym)
{
    // Both cases of a letter give the code of its capital: 'd' is 0x64, 3 past LowerA, so the
    // result is 'A' + 3 = 0x44, the same as for 'D'.
    if (Sym >= Keysym::LowerA && Sym <= Keysym::LowerZ)
        return static_cast<unsigned>('A' + (Sym - Keysym::LowerA));
    if (Sym >= Keysym::UpperA && Sym <= Keysym::UpperZ)
        return static_cast<unsigned>('A' + (Sym - Keysym::UpperA));
    // Digit codes equal their ASCII characters: 0x0035 gives '0' + 5 = 0x35.
    if (Sym >= Keysym::Digit0 && Sym <= Keysym::Digit9)
        return static_cast<unsigned>('0' + (Sym - Keysym::Digit0));
    for (const auto& [Named, Key] : NamedKeys)
        if (Named == Sym) return Key;
    return 0;
}

} // namespace vcl
