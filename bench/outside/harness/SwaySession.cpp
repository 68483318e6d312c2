#include "SwaySession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace outside {
namespace {

// An id no account of the machine has, for a user that owns nothing but sway's runtime folder.
constexpr unsigned ThrowawayId = 64'123;

bool Accepts(const std::string& SocketPath)
{
    int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    SocketPath.copy(Address.sun_path, sizeof Address.sun_path - 1);
    bool Connected = connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0;
    close(Fd);
    return Connected;
}

void WriteConfig(const std::string& File, int Hertz)
{
    std::ofstream(File) << "output HEADLESS-1 mode --custom " << SwaySession::Width << "x"
                        << SwaySession::Height << "@" << Hertz << "Hz position 0 0\n"
                        << "xwayland disable\n"
                        << "default_border none\n"
                        << "default_floating_border none\n"
                        << "for_window [title=\".*\"] floating enable\n"
                        << "for_window [app_id=\".*\"] floating enable\n";
}

} // namespace

// The runtime folder is a new one in /tmp, which the compositor's user can reach from
// wherever the private home is, and holds its configuration too.
SwaySession::SwaySession(const PrivateHome& Home, int Hertz)
{
    char Folder[] = "/tmp/outside-sway-XXXXXX";
    if (!mkdtemp(Folder)) throw std::runtime_error("cannot make the compositor's runtime folder");
    FRuntime = Folder;
    const std::string Config = FRuntime + "/sway.conf";
    WriteConfig(Config, Hertz);
    std::vector<std::string> Command = {"sway", "-c", Config};
    if (geteuid() == 0) {
        if (chown(FRuntime.c_str(), ThrowawayId, ThrowawayId) != 0)
            throw std::runtime_error("cannot give " + FRuntime + " to the compositor's user");
        const std::string Id = std::to_string(ThrowawayId);
        Command.insert(Command.begin(), {"setpriv", "--reuid=" + Id, "--regid=" + Id, "--clear-groups"});
    }
    std::vector<std::string> Settings = Home.Settings();
    for (const char* Setting : {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                                "DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"})
        Settings.push_back(Setting);
    Settings.push_back("XDG_RUNTIME_DIR=" + FRuntime);
    FSway = std::make_unique<Child>(Command, Settings, Home.LogFile("sway"));
    AwaitSockets(Home);
}

SwaySession::~SwaySession()
{
    FSway.reset();
    std::filesystem::remove_all(FRuntime);
}

// The Wayland socket is there before sway takes clients on it; its IPC socket, made after the
// outputs and the seat, answering says it does.
void SwaySession::AwaitSockets(const PrivateHome& Home)
{
    TimePoint Deadline = MillisecondsFromNow(20000);
    while (Clock::now() < Deadline) {
        for (const auto& Entry : std::filesystem::directory_iterator(FRuntime)) {
            const std::string Name = Entry.path().filename();
            if (Name.starts_with("wayland-") && !Name.ends_with(".lock")) FSocket = Name;
            if (Name.starts_with("sway-ipc.")) FIpc = Entry.path();
        }
        if (!FSocket.empty() && !FIpc.empty() && Accepts(FIpc)) return;
        if (FSway->Wait(MillisecondsFromNow(20))) break;
    }
    throw std::runtime_error("sway did not start; see " + Home.LogFile("sway"));
}

} // namespace outside
