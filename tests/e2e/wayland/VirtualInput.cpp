// A persistent virtual keyboard and pointer, driven line by line from standard input; each
// line is answered with "ok" once the compositor has taken it, or "error". On a wlroots
// compositor they are a virtual keyboard with the keymap below and a virtual pointer; on KWin
// its fake input, whose keys KWin reads with its own keymap (US English by default).
//
//   key alt+r | key Return | type 42 | press BackSpace | release BackSpace
//   move X Y | click 1 | down 1 | up 1
//
// Its arguments are the output's size in the layout's coordinates, in which move is given.
#include "TestGlobals.h"
#include "fake-input-client.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <linux/input-event-codes.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The proxies start out null because BindGlobals fills a slot only while it is null, and counts it
// as offered once it is not. Some may be set although the group as a whole was not offered: a
// compositor with a seat but no virtual keyboard manager leaves Seat bound and Keyboards null.
struct Globals
{
    wl_seat* Seat = nullptr;
    zwp_virtual_keyboard_manager_v1* Keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* Pointers = nullptr;
    org_kde_kwin_fake_input* FakeInput = nullptr;
};

// The time stamp for input events. The cast keeps the low 32 bits, so the value wraps about every
// 49.7 days; only differences between stamps mean anything.
std::uint32_t Milliseconds()
{
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Where a key goes: its evdev code, pressed or released, with the modifiers then in effect.
using KeySink = std::function<void(std::uint32_t Code, bool Down, xkb_state* Modifiers)>;

// Turns key names and text into key codes through an xkb keymap, and hands each press or release
// to the sink, which knows the compositor's protocol. FState follows the keys sent, so presses and
// releases must go through Send for the modifiers to stay true.
class Keyboard
{
public:
    // Variant "intl" is US international: dead keys on the apostrophe key, for the compose
    // tests; "" is plain US English.
    Keyboard(KeySink Sink, const char* Variant) : FSink(std::move(Sink))
    {
        FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names Names{"evdev", "pc105", "us", Variant, ""};
        FKeymap = xkb_keymap_new_from_names(FContext, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        FState = xkb_state_new(FKeymap);
    }

    // The keymap for a virtual keyboard, which tells the compositor its own.
    void Upload(zwp_virtual_keyboard_v1* Device) const
    {
        char* Text = xkb_keymap_get_as_string(FKeymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        // The terminating null is counted, written and announced as part of the keymap's size.
        const std::size_t Size = std::strlen(Text) + 1;
        // The protocol passes the keymap as a file descriptor for the compositor to map, so the
        // text goes into an anonymous memory file.
        const int Fd = memfd_create("keymap", MFD_CLOEXEC);
        if (ftruncate(Fd, static_cast<off_t>(Size)) != 0 ||
            write(Fd, Text, Size) != static_cast<ssize_t>(Size))
            throw std::runtime_error("keymap");
        // libwayland duplicates the descriptor when it queues the request, so ours can be closed
        // at once, before anything is flushed.
        zwp_virtual_keyboard_v1_keymap(Device, XKB_KEYMAP_FORMAT_TEXT_V1, Fd,
                                       static_cast<std::uint32_t>(Size));
        close(Fd);
        // xkbcommon allocates the string with malloc and leaves it to the caller to free.
        std::free(Text);
    }

    // The key and whether it needs Shift, for a keysym of the first layout.
    std::optional<std::pair<xkb_keycode_t, bool>> Find(xkb_keysym_t Sym) const
    {
        // Keys are tried from the lowest code up, the plain level before the shifted one, and the
        // first match wins: "r" gives its key with false, "R" the same key with true. A keysym
        // found only on a third or higher level, or in another layout, gives nothing.
        for (xkb_keycode_t Key = xkb_keymap_min_keycode(FKeymap); Key <= xkb_keymap_max_keycode(FKeymap);
             ++Key)
            for (xkb_level_index_t Level = 0; Level < 2; ++Level) {
                const xkb_keysym_t* Syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(FKeymap, Key, 0, Level, &Syms) > 0 && Syms[0] == Sym)
                    return std::pair{Key, Level == 1};
            }
        return std::nullopt;
    }

    void Send(xkb_keycode_t Key, bool Down)
    {
        // The state is updated before the sink is called, so the sink reads the modifiers as they
        // are after this key: pressing Alt_L already reports Alt as held.
        xkb_state_update_key(FState, Key, Down ? XKB_KEY_DOWN : XKB_KEY_UP);
        // xkb key codes are the evdev ones plus 8: Return is 36 in the keymap and goes out as 28.
        FSink(Key - 8, Down, FState);
    }

    // "alt+r", "Return", "ctrl+v": modifiers held around the last key.
    bool Chord(const std::string& Keys)
    {
        // The keys pressed so far, in order, any added Shift included; they are all let go at the
        // end.
        std::vector<xkb_keycode_t> Held;
        std::stringstream Parts(Keys);
        std::string Part;
        std::vector<std::string> Names;
        while (std::getline(Parts, Part, '+')) Names.push_back(Part);
        for (std::size_t I = 0; I < Names.size(); ++I) {
            std::string Name = Names[I];
            // Keysym names are case-sensitive and name the left or right key, so the short forms
            // are mapped to the left ones.
            if (Name == "alt") Name = "Alt_L";
            if (Name == "ctrl") Name = "Control_L";
            if (Name == "shift") Name = "Shift_L";
            const auto Found = Find(xkb_keysym_from_name(Name.c_str(), XKB_KEYSYM_NO_FLAGS));
            const auto Shift = Find(XKB_KEY_Shift_L);
            if (!Found || !Shift) return false;
            // A keysym on the shifted level gets its Shift pressed first: "A" sends Shift down, a
            // down, a up, Shift up.
            if (Found->second) {
                Send(Shift->first, true);
                Held.push_back(Shift->first);
            }
            Send(Found->first, true);
            Held.push_back(Found->first);
        }
        // Released in reverse, so that the modifiers outlast the key they modify: "alt+r" ends
        // with r up, then Alt_L up.
        for (auto It = Held.rbegin(); It != Held.rend(); ++It) Send(*It, false);
        return true;
    }

    // Takes each byte as one character, so Text is to be ASCII. It stops at the first character
    // without a key, when those before it have already been typed; an empty Text sends nothing and
    // succeeds.
    bool Type(const std::string& Text)
    {
        const auto Shift = Find(XKB_KEY_Shift_L);
        for (const char C : Text) {
            const auto Found = Find(xkb_utf32_to_keysym(static_cast<unsigned char>(C)));
            if (!Found || !Shift) return false;
            // Shift is held around the single character only: "aB" sends a down and up, then Shift
            // down, b down, b up, Shift up.
            if (Found->second) Send(Shift->first, true);
            Send(Found->first, true);
            Send(Found->first, false);
            if (Found->second) Send(Shift->first, false);
        }
        return true;
    }

private:
    KeySink FSink;
    xkb_context* FContext;
    xkb_keymap* FKeymap;
    xkb_state* FState;
};

// Buttons are numbered 1 left, 2 middle, 3 right; any other number falls to the left one.
std::uint32_t ButtonCode(int Number)
{
    return Number == 2 ? BTN_MIDDLE : Number == 3 ? BTN_RIGHT : BTN_LEFT;
}

// The pointer: moved to a point of the layout, its buttons pressed and released.
struct Pointer
{
    std::function<void(std::uint32_t X, std::uint32_t Y)> Move;
    std::function<void(int Number, bool Down)> Button;
};

struct Devices
{
    Keyboard Keys;
    Pointer Mouse;
};

// A wlroots compositor's virtual keyboard and pointer.
Devices VirtualDevices(const Globals& G, std::uint32_t OutputWidth, std::uint32_t OutputHeight)
{
    zwp_virtual_keyboard_v1* Board =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(G.Keyboards, G.Seat);
    zwlr_virtual_pointer_v1* Device =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(G.Pointers, G.Seat);
    // The sink outlives this function inside the returned Keyboard, so it holds the proxy by
    // value.
    Keyboard Keys(
        [Board](std::uint32_t Code, bool Down, xkb_state* State) {
            zwp_virtual_keyboard_v1_key(Board, Milliseconds(), Code,
                                        Down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                             : WL_KEYBOARD_KEY_STATE_RELEASED);
            // A virtual keyboard's client reports the modifiers itself, beside the keys. They
            // follow every key, so that the next one is read with them: without this the r of
            // "alt+r" would arrive as a plain r.
            zwp_virtual_keyboard_v1_modifiers(Board,
                                              xkb_state_serialize_mods(State, XKB_STATE_MODS_DEPRESSED),
                                              xkb_state_serialize_mods(State, XKB_STATE_MODS_LATCHED),
                                              xkb_state_serialize_mods(State, XKB_STATE_MODS_LOCKED),
                                              xkb_state_serialize_layout(State, XKB_STATE_LAYOUT_EFFECTIVE));
        },
        "intl");
    // The protocol refuses keys from a virtual keyboard that has no keymap yet, so this comes
    // before the first Send.
    Keys.Upload(Board);
    // The position is given as a share of the extents sent with it: X 512 with a width of 1024 is
    // the middle.
    Pointer Mouse{[=](std::uint32_t X, std::uint32_t Y) {
                      zwlr_virtual_pointer_v1_motion_absolute(Device, Milliseconds(), X, Y, OutputWidth,
                                                              OutputHeight);
                      // A frame closes a group of pointer events that belong together; each motion
                      // or button change is a group of its own.
                      zwlr_virtual_pointer_v1_frame(Device);
                  },
                  [=](int Number, bool Down) {
                      zwlr_virtual_pointer_v1_button(Device, Milliseconds(), ButtonCode(Number),
                                                     Down ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
                      zwlr_virtual_pointer_v1_frame(Device);
                  }};
    return {std::move(Keys), std::move(Mouse)};
}

// KWin's fake input, which asks to be told who uses it and why.
Devices FakeDevices(const Globals& G)
{
    org_kde_kwin_fake_input* Input = G.FakeInput;
    // This goes first, since KWin ignores fake input from a client that has not authenticated.
    org_kde_kwin_fake_input_authenticate(Input, "OptionApp tests", "the end-to-end tests type and click");
    // Only key codes go out and the modifier state is unused: KWin works out the modifiers from
    // the keys. The keymap here serves just to find the codes, so it has to agree with the one
    // KWin reads them with.
    Keyboard Keys(
        [Input](std::uint32_t Code, bool Down, xkb_state*) {
            org_kde_kwin_fake_input_keyboard_key(
                Input, Code, Down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        },
        "");
    Pointer Mouse{[Input](std::uint32_t X, std::uint32_t Y) {
                      // Coordinates travel as 24.8 fixed point, 100 as 25600, and are absolute, so
                      // the output's size is not needed.
                      org_kde_kwin_fake_input_pointer_motion_absolute(Input,
                                                                      wl_fixed_from_int(static_cast<int>(X)),
                                                                      wl_fixed_from_int(static_cast<int>(Y)));
                  },
                  [Input](int Number, bool Down) {
                      org_kde_kwin_fake_input_button(Input, ButtonCode(Number),
                                                     Down ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
                  }};
    return {std::move(Keys), std::move(Mouse)};
}

} // namespace

// Exits with 1 on a wrong argument count or no compositor, 2 when neither set of protocols is
// offered, 3 when the connection fails while commands run, and 0 at the end of input.
int main(int Count, char** Arguments)
{
    if (Count != 3) return 1;
    const auto OutputWidth = static_cast<std::uint32_t>(std::stoul(Arguments[1]));
    const auto OutputHeight = static_cast<std::uint32_t>(std::stoul(Arguments[2]));
    wl_display* Display = wl_display_connect(nullptr);
    if (!Display) return 1;
    Globals G;
    const bool Virtual = e2e::BindGlobals(Display, std::pair{&wl_seat_interface, &G.Seat},
                                          std::pair{&zwp_virtual_keyboard_manager_v1_interface, &G.Keyboards},
                                          std::pair{&zwlr_virtual_pointer_manager_v1_interface, &G.Pointers});
    // Each BindGlobals call opens a registry of its own, so the globals are announced afresh to
    // this second attempt, made only when the first set is incomplete.
    if (!Virtual && !e2e::BindGlobals(Display, std::pair{&org_kde_kwin_fake_input_interface, &G.FakeInput}))
        return 2;
    Devices Input = Virtual ? VirtualDevices(G, OutputWidth, OutputHeight) : FakeDevices(G);
    Keyboard& Keys = Input.Keys;
    // The devices' set-up requests reach the compositor before the first "ok" tells the driver to
    // start.
    wl_display_roundtrip(Display);
    std::cout << "ok" << std::endl;
    std::string Line;
    while (std::getline(std::cin, Line)) {
        std::istringstream Words(Line);
        std::string Command, Argument;
        Words >> Command;
        // The argument is the rest of the line, inner spaces kept: "type a b" types "a b".
        std::getline(Words >> std::ws, Argument);
        bool Done = true;
        if (Command == "key") {
            Done = Keys.Chord(Argument);
        } else if (Command == "press" || Command == "release") {
            // The key alone is pressed or released, whatever level the keysym is on: "press A"
            // does not add Shift.
            const auto Found = Keys.Find(xkb_keysym_from_name(Argument.c_str(), XKB_KEYSYM_NO_FLAGS));
            Done = Found.has_value();
            if (Found) Keys.Send(Found->first, Command == "press");
        } else if (Command == "type") {
            Done = Keys.Type(Argument);
        } else if (Command == "move") {
            std::uint32_t X = 0, Y = 0;
            // A coordinate that is missing or cannot be read counts as 0.
            std::istringstream(Argument) >> X >> Y;
            Input.Mouse.Move(X, Y);
        } else if (Command == "click" || Command == "down" || Command == "up") {
            const int Number = std::stoi(Argument.empty() ? "1" : Argument);
            // "click" passes both conditions, a press then a release; "down" passes only this one
            // and "up" only the next.
            if (Command != "up") Input.Mouse.Button(Number, true);
            if (Command != "down") Input.Mouse.Button(Number, false);
        } else {
            Done = false;
        }
        // The round trip returns once the compositor has handled every request sent before it,
        // which is what lets the answer mean the input was taken. It comes before the answer for
        // "error" too, as part of a text may have been sent.
        if (wl_display_roundtrip(Display) < 0) return 3;
        std::cout << (Done ? "ok" : "error") << std::endl;
    }
    wl_display_disconnect(Display);
    return 0;
}
