// What a measured run needs from the display its programs show their windows on: the
// settings that lead a program there, new top-level windows as the user sees them appear,
// keys typed as a user types them, and the close request a title bar's close box sends.
// One implementation per kind of display, named by the display field of a program's line:
// X11Desktop for an X server ("x11"), WaylandDesktop for a Wayland compositor ("wayland").
#pragma once

#include "Clock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace outside {

enum class Key
{
    AltR,
    Escape,
    Return
};

struct SeenWindow
{
    // The window the program made, and the one the screen shows (its frame, if any).
    unsigned long Client = 0;
    unsigned long Shown = 0;
    TimePoint Mapped;
    // The last change of the client area before it stayed unchanged for the quiet time.
    TimePoint Drawn;
};

class Desktop
{
public:
    virtual ~Desktop() = default;

    // "NAME=value" settings that put a program on this display.
    virtual std::vector<std::string> Settings() const = 0;
    // A window manager places, frames and focuses windows itself.
    virtual bool Managed() const = 0;
    // Forgets the windows seen so far: the next wait is for a window that appears after this.
    virtual void Forget() = 0;
    // The next new top-level window, once its client area has not changed for Quiet
    // milliseconds; nothing if none has appeared and settled by the deadline.
    virtual std::optional<SeenWindow> AwaitNewWindow(int QuietMilliseconds, TimePoint Deadline) = 0;
    // Whether the window has left the screen by the deadline.
    virtual bool AwaitGone(const SeenWindow& Window, TimePoint Deadline) = 0;
    // Gives the window the keyboard, as a click on it would.
    virtual void Focus(const SeenWindow& Window) = 0;
    virtual void Type(Key Pressed) = 0;
    // Types the digits one key after the other, as the user would.
    virtual void TypeDigits(const std::string& Digits) = 0;
    virtual void RequestClose(const SeenWindow& Window) = 0;

protected:
    // Pumps events until the last change lies the quiet time back; false if the deadline
    // comes first.
    template <typename PumpUntil>
    static bool AwaitQuiet(const TimePoint& LastChange, int QuietMilliseconds, TimePoint Deadline,
                           PumpUntil Pump)
    {
        const std::chrono::milliseconds Quiet(QuietMilliseconds);
        while (Clock::now() < LastChange + Quiet) {
            if (Clock::now() >= Deadline) return false;
            Pump(std::min(LastChange + Quiet, Deadline));
        }
        return true;
    }
};

} // namespace outside
