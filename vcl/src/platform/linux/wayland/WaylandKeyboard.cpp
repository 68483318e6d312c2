/*
 * Turns evdev key codes into virtual keys, text and modifiers through xkbcommon, and times the
 * repeats of a held key. Loading a keymap creates the state that SetModifiers updates and
 * Translate reads; before that, no key yields anything. Press and Repeat both go through
 * Translate, which passes the key through the compose sequence before settling its text. There is
 * no timer here: Press sets the time a repeat is due, and the caller must call Repeat with the
 * current time to get it.
 */
#include "platform/linux/wayland/WaylandKeyboard.h"

#include "platform/Display.h"
#include "platform/linux/KeysymKeys.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace vcl {
namespace {

// evdev codes are the keymap's codes less eight.
constexpr std::uint32_t EvdevOffset = 8;

bool MayStartComposing(xkb_keysym_t Sym)
{
    return Sym == XKB_KEY_Multi_key || (Sym >= XKB_KEY_dead_grave && Sym <= XKB_KEY_dead_greek);
}

// Keys such as Return or Ctrl+C yield control characters as text. Bytes of 0x80 and above belong
// to UTF-8 sequences and stay, which is why the comparison is made unsigned.
std::string WithoutControlCharacters(std::string Text)
{
    std::erase_if(Text, [](char C) {
        const auto Byte = static_cast<unsigned char>(C);
        return Byte < 0x20 || Byte == 0x7F;
    });
    return Text;
}

// The order is the one POSIX gives these variables, and an empty one counts as unset.
const char* LocaleName()
{
    for (const char* Name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* Value = std::getenv(Name); Value && *Value) return Value;
    return "C";
}

} // namespace

WaylandKeyboard::WaylandKeyboard() : FContext(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard()
{
    xkb_compose_state_unref(FCompose);
    xkb_compose_table_unref(FComposeTable);
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FContext);
}

// A compositor that states more than its file holds would have the program die of SIGBUS on
// reading past the file's end: the stated size is checked against the file's own first, and a
// keymap that does not fit is refused, the last good one kept.
bool WaylandKeyboard::LoadKeymap(int Fd, std::uint32_t Size)
{
    struct stat File
    {
    };
    // A size of zero is refused too, since Size - 1 below would wrap. Fd is closed on every path,
    // so the caller must not use it again.
    if (Size == 0 || fstat(Fd, &File) != 0 || File.st_size < static_cast<off_t>(Size)) {
        std::fprintf(stderr,
                     "%s: the compositor's keymap of %u bytes does not fit its file; the last one stays\n",
                     program_invocation_short_name, Size);
        close(Fd);
        return false;
    }
    void* Text = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
    close(Fd);
    if (Text == MAP_FAILED) return false;
    // The stated size includes the terminating null, which is not part of the keymap's text.
    xkb_keymap* Keymap = xkb_keymap_new_from_buffer(FContext, static_cast<const char*>(Text), Size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(Text, Size);
    if (!Keymap) return false;
    xkb_state_unref(FState);
    xkb_keymap_unref(FKeymap);
    FKeymap = Keymap;
    // The new state starts with no modifiers held, so they have to be set again after loading, as
    // ReadKeymap does.
    FState = xkb_state_new(FKeymap);
    return true;
}

void WaylandKeyboard::SetModifiers(std::uint32_t Depressed, std::uint32_t Latched, std::uint32_t Locked,
                                   std::uint32_t Group)
{
    // The compositor sends one group that is already worked out; it goes in as the locked layout,
    // with the other two left at zero.
    if (FState) xkb_state_update_mask(FState, Depressed, Latched, Locked, 0, 0, Group);
}

// Rate is in keys per second: 25 gives 40 ms, and rates above 1000 are held at 1 ms. A rate of
// zero turns repeating off and ends a repeat under way.
void WaylandKeyboard::SetRepeat(std::int32_t Rate, std::int32_t Delay)
{
    FRepeats = Rate > 0;
    if (!FRepeats) FRepeatAt.reset();
    if (Rate > 0) FRepeatInterval = std::chrono::milliseconds(std::max(1000 / Rate, 1));
    FRepeatDelay = std::chrono::milliseconds(std::max(Delay, 0));
}

unsigned WaylandKeyboard::Modifiers() const
{
    unsigned Result = 0;
    if (!FState) return Result;
    // The result is negative when the keymap has no such modifier, hence the comparison with zero.
    if (xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0)
        Result |= ModShift;
    if (xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
        Result |= ModCtrl;
    if (xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0)
        Result |= ModAlt;
    return Result;
}

// A key that types no Latin letter in the active layout may in another: Alt+letter finds its
// mnemonic whichever layout is active.
unsigned WaylandKeyboard::LatinKeyOf(xkb_keycode_t Key) const
{
    const xkb_layout_index_t Layouts = xkb_keymap_num_layouts_for_key(FKeymap, Key);
    for (xkb_layout_index_t Layout = 0; Layout < Layouts; ++Layout) {
        const xkb_keysym_t* Syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(FKeymap, Key, Layout, 0, &Syms) > 0)
            if (const unsigned Virtual = VirtualKeyOfKeysym(Syms[0])) return Virtual;
    }
    return 0;
}

// False while the key is part of an unfinished or cancelled sequence; a finished one gives
// Press its text.
bool WaylandKeyboard::Composes(xkb_keysym_t Sym, WaylandKeyPress& Press)
{
    // The table is built at the first key that could begin a sequence, and a failed attempt is not
    // repeated.
    if (!FCompose && !FComposeTried && MayStartComposing(Sym)) {
        FComposeTried = true;
        FComposeTable =
            xkb_compose_table_new_from_locale(FContext, LocaleName(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (FComposeTable) FCompose = xkb_compose_state_new(FComposeTable, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    if (!FCompose || xkb_compose_state_feed(FCompose, Sym) != XKB_COMPOSE_FEED_ACCEPTED) return true;
    switch (xkb_compose_state_get_status(FCompose)) {
    case XKB_COMPOSE_COMPOSING:
        return false;
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(FCompose);
        return false;
    case XKB_COMPOSE_COMPOSED: {
        char Text[64] = {};
        xkb_compose_state_get_utf8(FCompose, Text, sizeof Text);
        Press.Text = Text;
        Press.Key = VirtualKeyOfKeysym(xkb_compose_state_get_one_sym(FCompose));
        xkb_compose_state_reset(FCompose);
        return true;
    }
    case XKB_COMPOSE_NOTHING:
        break;
    }
    return true;
}

std::optional<WaylandKeyPress> WaylandKeyboard::Translate(std::uint32_t Code)
{
    if (!FState) return std::nullopt;
    const xkb_keycode_t Key = Code + EvdevOffset;
    const xkb_keysym_t Sym = xkb_state_key_get_one_sym(FState, Key);
    WaylandKeyPress Press;
    Press.Modifiers = Modifiers();
    char Text[64] = {};
    xkb_state_key_get_utf8(FState, Key, Text, sizeof Text);
    Press.Text = Text;
    Press.Key = VirtualKeyOfKeysym(Sym);
    // Composing may replace both text and key, so the filtering and the Latin lookup have to
    // follow it.
    if (!Composes(Sym, Press)) return std::nullopt;
    Press.Text = WithoutControlCharacters(std::move(Press.Text));
    if (Press.Key == 0) Press.Key = LatinKeyOf(Key);
    if (Sym == XKB_KEY_ISO_Left_Tab) Press.Modifiers |= ModShift;
    return Press;
}

std::optional<WaylandKeyPress> WaylandKeyboard::Press(std::uint32_t Code,
                                                      std::chrono::steady_clock::time_point When)
{
    std::optional<WaylandKeyPress> Result = Translate(Code);
    // The repeat is armed even if Translate gave nothing. A key that does not repeat leaves the
    // repeat of an earlier one running.
    if (FRepeats && FKeymap && xkb_keymap_key_repeats(FKeymap, Code + EvdevOffset)) {
        FHeld = Code;
        FRepeatAt = When + FRepeatDelay;
    }
    return Result;
}

void WaylandKeyboard::Release(std::uint32_t Code)
{
    if (Code == FHeld) FRepeatAt.reset();
}

void WaylandKeyboard::Leave()
{
    FRepeatAt.reset();
}

std::optional<WaylandKeyPress> WaylandKeyboard::Repeat(std::chrono::steady_clock::time_point Now)
{
    if (!FRepeatAt || Now < *FRepeatAt) return std::nullopt;
    // A late call skips missed repeats instead of catching up: due at 1000 with an interval of 40,
    // a call at 1005 sets 1040, but one at 1500 sets 1500.
    FRepeatAt = std::max(*FRepeatAt + FRepeatInterval, Now);
    // Translated afresh, so modifiers changed since the press take effect.
    return Translate(FHeld);
}

} // namespace vcl
