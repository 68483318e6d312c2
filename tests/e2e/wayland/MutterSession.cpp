#include "MutterSession.h"

#include "SwaySession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int StartMilliseconds = 30000;
constexpr auto PollInterval = std::chrono::milliseconds(50);
constexpr int ScreenWidth = 1280, ScreenHeight = 1024;
constexpr const char* Socket = "wayland-0";
// The name mutter gives the monitor it makes with --virtual-monitor.
constexpr const char* Monitor = "Meta-0";

// The processes whose parent is Parent.
std::vector<pid_t> ChildrenOf(pid_t Parent)
{
    std::vector<pid_t> Found;
    std::error_code Failed;
    for (const auto& Entry : std::filesystem::directory_iterator("/proc", Failed)) {
        const std::string Name = Entry.path().filename();
        if (Name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string Stat = Slurp(Entry.path() / "stat");
        const std::size_t Close = Stat.rfind(')');
        if (Close == std::string::npos) continue;
        std::istringstream Rest(Stat.substr(Close + 1));
        char State = 0;
        pid_t Of = 0;
        if (Rest >> State >> Of && Of == Parent) Found.push_back(std::stoi(Name));
    }
    return Found;
}

} // namespace

bool CanRunMutter()
{
    for (const char* Tool : {"mutter", "dbus-daemon", "pipewire", "wireplumber", "gst-launch-1.0"})
        if (!OnPath(Tool)) return false;
    return true;
}

bool CanRunShell()
{
    return CanRunMutter() && OnPath("gnome-shell");
}

// Without the programs nothing is started: the tests skip at once.
MutterSession::MutterSession(const std::string& Name, Desktop Kind, const std::string& Settings)
{
    if (Kind == Desktop::Shell ? !CanRunShell() : !CanRunMutter()) return;
    FDirectory = std::string(WAYLAND_E2E_DIR) + "/" + Name;
    std::filesystem::remove_all(FDirectory);
    std::filesystem::create_directories(FDirectory + "/home");
    char Runtime[] = "/tmp/vcl-mutter-XXXXXX";
    if (!mkdtemp(Runtime)) return;
    FRuntime = Runtime;
    chmod(FRuntime.c_str(), 0700);
    if (!Settings.empty()) {
        std::filesystem::create_directories(FDirectory + "/home/config/glib-2.0/settings");
        std::ofstream(FDirectory + "/home/config/glib-2.0/settings/keyfile") << Settings;
        FSettingsInFile = true;
    }
    if (Kind == Desktop::Shell && !StartSystemBus()) return;
    FBusDaemon.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                       Environment(), FDirectory + "/bus.log", true);
    FBus = FBusDaemon->ReadLine(StartMilliseconds).value_or("");
    if (FBus.empty()) return;
    FPipeWire.emplace(std::vector<std::string>{"pipewire"}, Environment(), FDirectory + "/pipewire.log");
    if (!WaitForRuntimeFile("pipewire-0")) return;
    FSessionManager.emplace(std::vector<std::string>{"wireplumber"}, Environment(),
                            FDirectory + "/wireplumber.log");
    FMutter.emplace(CompositorCommand(Kind), Environment(), FDirectory + "/mutter.log");
    if (!WaitForRuntimeFile(Socket)) return;
    ConnectInput();
}

MutterSession::~MutterSession()
{
    FProgram.reset();
    FInput.reset();
    // The Shell starts ibus-daemon, which outlives it: what the compositor started ends with it.
    const std::vector<pid_t> Started = FMutter ? ChildrenOf(FMutter->Pid()) : std::vector<pid_t>{};
    FMutter.reset();
    for (const pid_t Left : Started) kill(Left, SIGTERM);
    FSessionManager.reset();
    FPipeWire.reset();
    FBusDaemon.reset();
    FSystemBusDaemon.reset();
    if (!FRuntime.empty()) std::filesystem::remove_all(FRuntime);
}

// None of the machine's settings. The system's programs come first on the PATH: IBus's
// engines are scripts run by the first python3 there, and only Debian's has their modules.
std::vector<std::string> MutterSession::Environment() const
{
    std::vector<std::string> Variables = SessionEnvironment(FDirectory + "/home", FRuntime, Socket, FBus);
    std::erase_if(Variables, [](const std::string& V) { return V.starts_with("PATH="); });
    Variables.push_back("PATH=/usr/bin:/bin");
    Variables.push_back(FSettingsInFile ? "GSETTINGS_BACKEND=keyfile" : "GSETTINGS_BACKEND=memory");
    if (!FSystemBus.empty()) Variables.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + FSystemBus);
    return Variables;
}

// Nothing answers on it: the Shell only needs to reach a bus.
bool MutterSession::StartSystemBus()
{
    const std::string Config = FDirectory + "/system-bus.conf";
    std::ofstream(Config) << "<busconfig><type>system</type><listen>unix:path=" << FRuntime
                          << "/system-bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                             "</policy></busconfig>\n";
    FSystemBusDaemon.emplace(
        std::vector<std::string>{"dbus-daemon", "--config-file=" + Config, "--nofork", "--print-address=1"},
        Environment(), FDirectory + "/system-bus.log", true);
    FSystemBus = FSystemBusDaemon->ReadLine(StartMilliseconds).value_or("");
    return !FSystemBus.empty();
}

// libanthy, which the Shell's IBus may start, keeps what it learns in ~/.anthy of the
// account's passwd entry, whatever HOME says: the Shell runs as root of a user namespace of
// its own with a passwd file naming the session's home mounted over /etc/passwd, where the
// system allows user namespaces.
std::vector<std::string> MutterSession::CompositorCommand(Desktop Kind) const
{
    std::vector<std::string> Command{Kind == Desktop::Shell ? "gnome-shell" : "mutter",
                                     "--headless",
                                     "--wayland",
                                     "--no-x11",
                                     "--virtual-monitor",
                                     std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight)};
    if (Kind == Desktop::Mutter) return Command;
    const bool Allowed = std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") == 0;
    if (!Allowed) return Command;
    const std::string Passwd = FDirectory + "/passwd";
    std::ofstream(Passwd) << "root:x:0:0:root:" << FDirectory << "/home:/bin/sh\n";
    Command.insert(Command.begin(), {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                                     "mount --bind \"$0\" /etc/passwd && exec \"$@\"", Passwd});
    return Command;
}

bool MutterSession::WaitForRuntimeFile(const std::string& Name) const
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline) {
        if (std::filesystem::exists(FRuntime + "/" + Name)) return true;
        std::this_thread::sleep_for(PollInterval);
    }
    return false;
}

// mutter takes its bus names a moment after it opens its socket. It makes the session's
// keyboard and pointer at their first use, and its seat has them from then on: without that
// use, the first key would be pressed before the program has a keyboard.
void MutterSession::ConnectInput()
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline) {
        FInput.emplace(FBus, Monitor);
        if (FInput->Started()) break;
        FInput.reset();
        std::this_thread::sleep_for(PollInterval);
    }
    if (!FInput || !FInput->Key(XKB_KEY_Shift_L, true) || !FInput->Key(XKB_KEY_Shift_L, false) ||
        !FInput->MoveTo(ScreenWidth - 1, ScreenHeight - 1))
        FInput.reset();
}

// The keyboard and pointer are the remote desktop's, there before the program starts: a
// seat that gains its keyboard later would give the program keys already pressed.
void MutterSession::StartProgram(const std::vector<std::string>& Variables)
{
    std::vector<std::string> All = ProgramEnvironment(Environment(), FDirectory);
    All.insert(All.end(), Variables.begin(), Variables.end());
    FProgram.emplace(std::vector<std::string>{OPTIONAPP_PATH}, All, FDirectory + "/program.log");
}

std::string MutterSession::ReadFile(const std::string& Name) const
{
    return Slurp(FDirectory + "/" + Name);
}

std::string MutterSession::ProgramErrors() const
{
    return ReadFile("program.log");
}

std::string MutterSession::CompositorLog() const
{
    return ReadFile("mutter.log");
}

// One frame of the stream through GStreamer's PipeWire source, as 32-bit words of blue, green,
// red and padding: a new reader of the stream makes mutter paint the monitor again.
vcl::PixelBuffer MutterSession::Capture()
{
    vcl::PixelBuffer Shot;
    if (!Started()) return Shot;
    const std::string Frame = FDirectory + "/frame.raw";
    std::filesystem::remove(Frame);
    Child Reader({"gst-launch-1.0", "-q", "pipewiresrc", "path=" + std::to_string(FInput->Node()),
                  "num-buffers=1", "!", "videoconvert", "!", "video/x-raw,format=BGRx", "!", "filesink",
                  "location=" + Frame},
                 Environment(), FDirectory + "/capture.log");
    if (Reader.Wait(StartMilliseconds) != 0) return Shot;
    const std::string Data = Slurp(Frame);
    if (Data.size() != static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 4) return Shot;
    Shot.Resize(ScreenWidth, ScreenHeight);
    for (std::size_t I = 0; I < Shot.Pixels.size(); ++I) {
        std::uint32_t Word = 0;
        std::memcpy(&Word, Data.data() + 4 * I, 4);
        Shot.Pixels[I] = Word & 0xFFFFFF;
    }
    return Shot;
}

} // namespace e2e
