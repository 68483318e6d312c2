// Work the Wayland display leaves until the program is idle: compiling the compositor's keymap
// takes longer than drawing a window, and no key can come before a window has the focus.
#include "platform/linux/wayland/WaylandDisplay.h"

#include <unistd.h>

namespace vcl {
namespace {

// How long after a window is shown the work that can wait is done: time enough for the
// window to be configured, framed and drawn first.
constexpr std::chrono::milliseconds IdleWorkDelay{50};

} // namespace

void WaylandDisplay::KeepKeymap(int Fd, std::uint32_t Size)
{
    if (FKeymapFd >= 0) close(FKeymapFd);
    FKeymapFd = Fd;
    FKeymapSize = Size;
    ScheduleIdleWork();
}

// The keymap kept last, compiled now; the modifiers the compositor sent meanwhile follow it.
void WaylandDisplay::ReadKeymap()
{
    if (FKeymapFd < 0) return;
    FKeyboard.LoadKeymap(FKeymapFd, FKeymapSize);
    FKeymapFd = -1;
    FKeyboard.SetModifiers(FModifierMask[0], FModifierMask[1], FModifierMask[2], FModifierMask[3]);
}

void WaylandDisplay::SetModifierMask(std::uint32_t Depressed, std::uint32_t Latched, std::uint32_t Locked,
                                     std::uint32_t Group)
{
    FModifierMask = {Depressed, Latched, Locked, Group};
    if (FKeymapFd < 0) FKeyboard.SetModifiers(Depressed, Latched, Locked, Group);
}

unsigned WaylandDisplay::HeldModifiers()
{
    ReadKeymap();
    return FKeyboard.Modifiers();
}

void WaylandDisplay::ScheduleIdleWork()
{
    if (!FIdleWorkDue) FIdleWorkDue = Clock::now() + IdleWorkDelay;
}

bool WaylandDisplay::DoIdleWorkIfDue()
{
    if (!FIdleWorkDue || Clock::now() < *FIdleWorkDue) return false;
    FIdleWorkDue.reset();
    ReadKeymap();
    return true;
}

} // namespace vcl
