/*
 * Describes each window manager the tests can run under: its name, its command line, its extra
 * environment and whether it needs a session bus. The functions are lookups keyed by the same
 * enumeration, so a new manager needs an entry in the list, a name and a command; the environment
 * and bus lookups have defaults. Only Fluxbox's environment touches the disk, as it writes a small
 * script into the private home.
 */
#include "WindowManagers.h"

#include "PrivateHome.h"

#include <cstdlib>
#include <fstream>

namespace e2e {
namespace {

// fluxbox sets the wallpaper with fbsetbg at start, which without a wallpaper tool opens a
// warning window that takes the focus; a do-nothing fbsetbg first on its PATH keeps it away.
std::string PathWithQuietFbsetbg()
{
    const std::filesystem::path Bin = PrivateHome() / "bin";
    std::filesystem::create_directories(Bin);
    const std::filesystem::path Script = Bin / "fbsetbg";
    std::ofstream(Script) << "#!/bin/sh\nexit 0\n";
    // A newly written file has no execute permission, and the search along PATH needs it.
    std::filesystem::permissions(Script, std::filesystem::perms::owner_all);
    const char* Path = std::getenv("PATH");
    return "PATH=" + Bin.string() + ":" + (Path ? Path : "/usr/bin:/bin");
}

} // namespace

const std::vector<WindowManager>& AllWindowManagers()
{
    // Without is left out, since it stands for no manager; EveryDisplay puts it in front of this
    // list.
    static const std::vector<WindowManager> All{
        WindowManager::Openbox, WindowManager::Xfwm4, WindowManager::Metacity, WindowManager::IceWM,
        WindowManager::Fluxbox, WindowManager::KWin,  WindowManager::Mutter};
    return All;
}

// DisplayName turns these into test name suffixes, so each must be unique and hold only letters,
// digits or underscores.
std::string NameOf(WindowManager Manager)
{
    switch (Manager) {
    case WindowManager::Without:
        return "NoWindowManager";
    case WindowManager::Openbox:
        return "Openbox";
    case WindowManager::Xfwm4:
        return "Xfwm4";
    case WindowManager::Metacity:
        return "Metacity";
    case WindowManager::IceWM:
        return "IceWM";
    case WindowManager::Fluxbox:
        return "Fluxbox";
    case WindowManager::KWin:
        return "KWin";
    case WindowManager::Mutter:
        return "Mutter";
    }
    return "?";
}

std::vector<std::string> CommandOf(WindowManager Manager)
{
    switch (Manager) {
    case WindowManager::Without:
        // An empty command means there is no manager to start.
        return {};
    case WindowManager::Openbox:
        return {"openbox", "--sm-disable"};
    case WindowManager::Xfwm4:
        return {"xfwm4", "--compositor=off", "--sm-client-disable"};
    case WindowManager::Metacity:
        return {"metacity", "--replace", "--sm-disable"};
    case WindowManager::IceWM:
        return {"icewm"};
    case WindowManager::Fluxbox:
        return {"fluxbox"};
    case WindowManager::KWin:
        return {"kwin_x11", "--replace"};
    case WindowManager::Mutter:
        return {"mutter", "--x11", "--replace", "--sm-disable"};
    }
    return {};
}

std::vector<std::string> EnvironmentOf(WindowManager Manager)
{
    switch (Manager) {
    case WindowManager::Fluxbox:
        // Each entry is a whole NAME=value assignment; this one is built anew, script included, on
        // every call.
        return {PathWithQuietFbsetbg()};
    case WindowManager::KWin:
        return {"QT_QPA_PLATFORM=xcb"};
    case WindowManager::Xfwm4:
        // No accessibility bus: nothing would stop it afterwards.
        return {"NO_AT_BRIDGE=1"};
    default:
        return {};
    }
}

bool NeedsSessionBus(WindowManager Manager)
{
    return Manager == WindowManager::Xfwm4;
}

} // namespace e2e
