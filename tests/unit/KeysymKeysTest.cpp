// The virtual keys of the keysyms both real displays read: the shared table gives each key
// the layer knows its code, whatever display delivers it.
#include "platform/linux/KeysymKeys.h"
#include "vcl/Windows.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

struct KeysymCase
{
    unsigned long Keysym;
    // Zero means that the keysym has no virtual key.
    unsigned Key;
};

// Both cases of a letter give the capital's code, because a virtual key names the key and not the
// character. Keypad keys share the code of their main counterpart, and left and right modifiers
// share one code. Shift+Tab arrives as ISO_Left_Tab and must still be VK_TAB, or tabbing backwards
// would not work. A letter outside A to Z, such as adiaeresis, has no code.
constexpr KeysymCase Cases[] = {
    {XKB_KEY_a, 'A'},
    {XKB_KEY_z, 'Z'},
    {XKB_KEY_A, 'A'},
    {XKB_KEY_Z, 'Z'},
    {XKB_KEY_0, '0'},
    {XKB_KEY_9, '9'},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_KP_Tab, VK_TAB},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_F10, VK_F10},
    // Keys the layer has no code for.
    {XKB_KEY_F9, 0},
    {XKB_KEY_adiaeresis, 0},
    {XKB_KEY_dead_acute, 0},
    {XKB_KEY_Multi_key, 0},
    {XKB_KEY_NoSymbol, 0},
};

TEST(KeysymKeys, EachKeysymGivesItsVirtualKey)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each
    // with its keysym in hexadecimal.
    for (const KeysymCase& Case : Cases)
        EXPECT_EQ(vcl::VirtualKeyOfKeysym(Case.Keysym), Case.Key) << std::hex << "keysym 0x" << Case.Keysym;
}

} // namespace
