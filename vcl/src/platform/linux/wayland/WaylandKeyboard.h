// Keys as the compositor sends them (evdev codes in the compositor's keymap) turned into the
// layer's virtual key codes, modifiers and typed text: libxkbcommon for the keymap and its
// state, the locale's compose table for dead keys, and key repeat at the compositor's rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace vcl {

struct WaylandKeyPress
{
    unsigned Key = 0;
    unsigned Modifiers = 0;
    std::string Text;
};

class WaylandKeyboard
{
public:
    WaylandKeyboard();
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The keymap the compositor sent, as text in the memory of Fd; false if unreadable.
    bool LoadKeymap(int Fd, std::uint32_t Size);
    void SetModifiers(std::uint32_t Depressed, std::uint32_t Latched, std::uint32_t Locked,
                      std::uint32_t Group);
    void SetRepeat(std::int32_t Rate, std::int32_t Delay);

    // A key pressed (evdev code); nothing while it is part of a compose sequence not finished,
    // or without a keymap.
    std::optional<WaylandKeyPress> Press(std::uint32_t Code, std::chrono::steady_clock::time_point When);
    void Release(std::uint32_t Code);
    // Held keys stop repeating.
    void Leave();

    // ModShift, ModCtrl and ModAlt as they are held now.
    unsigned Modifiers() const;

    // When the held key repeats next; nothing when no key repeats.
    std::optional<std::chrono::steady_clock::time_point> NextRepeat() const { return FRepeatAt; }
    // The held key's press again, once its repeat is due at Now.
    std::optional<WaylandKeyPress> Repeat(std::chrono::steady_clock::time_point Now);

private:
    std::optional<WaylandKeyPress> Translate(std::uint32_t Code);
    bool Composes(xkb_keysym_t Sym, WaylandKeyPress& Press);
    unsigned LatinKeyOf(xkb_keycode_t Key) const;

    xkb_context* FContext;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FState = nullptr;
    // Made for the first key that may start composing: reading the table takes time.
    xkb_compose_table* FComposeTable = nullptr;
    xkb_compose_state* FCompose = nullptr;
    bool FComposeTried = false;
    std::chrono::milliseconds FRepeatInterval{40};
    std::chrono::milliseconds FRepeatDelay{400};
    bool FRepeats = true;
    std::uint32_t FHeld = 0;
    std::optional<std::chrono::steady_clock::time_point> FRepeatAt;
};

} // namespace vcl
