// The window managers a Debian desktop runs, as the end-to-end tests start them: headless,
// without a session manager or a session bus, each on the private X server.
#pragma once

#include <string>
#include <vector>

namespace e2e {

enum class WindowManager
{
    Without,
    Openbox,
    Xfwm4,
    Metacity,
    IceWM,
    Fluxbox,
    KWin,
    Mutter,
};

// Every one of them, Without excluded.
const std::vector<WindowManager>& AllWindowManagers();
// "Openbox", "KWin": for test names and messages.
std::string NameOf(WindowManager Manager);
// The command line, and the variables set for it alone ("NAME=value").
std::vector<std::string> CommandOf(WindowManager Manager);
std::vector<std::string> EnvironmentOf(WindowManager Manager);
// xfwm4 reads its settings through xfconf, which it reaches on a session bus, and ends
// without them: it is given a private bus.
bool NeedsSessionBus(WindowManager Manager);

} // namespace e2e
