#include "KWinCompositor.h"

#include "SwaySession.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int StartMilliseconds = 30000;
constexpr auto PollInterval = std::chrono::milliseconds(20);
constexpr int OutputWidth = 1280, OutputHeight = 800;
constexpr const char* Socket = "wayland-kwin";

// QImage's 32-bit formats, which ScreenShot2 sends: words of 0xAARRGGBB in the machine's order.
constexpr std::uint32_t FirstThirtyTwoBitFormat = 4, LastThirtyTwoBitFormat = 6;

std::uint32_t Result(sd_bus_message* Reply, const char* Wanted)
{
    std::uint32_t Value = 0;
    if (sd_bus_message_enter_container(Reply, 'a', "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(Reply, 'e', "sv") > 0) {
        const char* Key = nullptr;
        sd_bus_message_read(Reply, "s", &Key);
        if (std::string_view(Key) == Wanted)
            sd_bus_message_read(Reply, "v", "u", &Value);
        else
            sd_bus_message_skip(Reply, "v");
        sd_bus_message_exit_container(Reply);
    }
    sd_bus_message_rewind(Reply, true);
    return Value;
}

std::string ReadAll(int Fd)
{
    std::string Data;
    char Chunk[65536];
    for (ssize_t Read; (Read = read(Fd, Chunk, sizeof Chunk)) > 0;)
        Data.append(Chunk, static_cast<std::size_t>(Read));
    return Data;
}

} // namespace

// KWin needs CAP_SYS_RESOURCE, which its binary carries as a file capability: where the
// bounding set lacks it, the binary cannot be run at all, and a copy (which has none) runs.
KWinCompositor::KWinCompositor(const std::string& Name, const std::string& Scale)
{
    FDirectory = std::string(WAYLAND_E2E_DIR) + "/" + Name;
    std::filesystem::remove_all(FDirectory);
    std::filesystem::create_directories(FDirectory + "/home");
    char Runtime[] = "/tmp/vcl-kwin-XXXXXX";
    if (!mkdtemp(Runtime)) return;
    FRuntime = Runtime;
    chmod(FRuntime.c_str(), 0700);
    const std::string KWin = FDirectory + "/kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", KWin);
    // KWin grants its screenshots to the programs whose desktop entries name its interface.
    const std::string Entries = FDirectory + "/home/.local/share/applications";
    std::filesystem::create_directories(Entries);
    std::ofstream(Entries + "/optionapp-tests.desktop")
        << "[Desktop Entry]\nType=Application\nName=OptionApp tests\nExec="
        << std::filesystem::read_symlink("/proc/self/exe").string()
        << "\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
    FBusDaemon.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                       Environment(), FDirectory + "/bus.log", true);
    FBus = FBusDaemon->ReadLine(StartMilliseconds).value_or("");
    if (FBus.empty()) return;
    std::vector<std::string> Variables = Environment();
    Variables.push_back("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1");
    FKWin.emplace(std::vector<std::string>{KWin, "--virtual", "--socket", Socket, "--width",
                                           std::to_string(OutputWidth), "--height",
                                           std::to_string(OutputHeight), "--scale", Scale, "--no-lockscreen",
                                           "--no-global-shortcuts", "--no-kactivities"},
                  Variables, FDirectory + "/kwin.log");
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline && !std::filesystem::exists(FRuntime + "/" + Socket))
        std::this_thread::sleep_for(PollInterval);
    FInput.emplace(std::vector<std::string>{VIRTUAL_INPUT_PATH, std::to_string(OutputWidth),
                                            std::to_string(OutputHeight)},
                   Environment(), FDirectory + "/input.log", true);
    if (FInput->ReadLine(StartMilliseconds) != "ok") FInput.reset();
}

KWinCompositor::~KWinCompositor()
{
    FProgram.reset();
    FInput.reset();
    FKWin.reset();
    FBusDaemon.reset();
    if (!FRuntime.empty()) std::filesystem::remove_all(FRuntime);
}

std::vector<std::string> KWinCompositor::Environment() const
{
    return SessionEnvironment(FDirectory + "/home", FRuntime, Socket, FBus);
}

void KWinCompositor::StartProgram()
{
    FProgram.emplace(std::vector<std::string>{OPTIONAPP_PATH}, ProgramEnvironment(Environment(), FDirectory),
                     FDirectory + "/program.log");
}

std::string KWinCompositor::ProgramErrors() const
{
    std::ifstream In(FDirectory + "/program.log");
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

bool KWinCompositor::Do(const std::string& Command)
{
    return FInput && FInput->Ask(Command) == "ok";
}

vcl::PixelBuffer KWinCompositor::CaptureActiveWindow()
{
    sd_bus* Bus = nullptr;
    vcl::PixelBuffer Shot;
    int Pipe[2];
    if (sd_bus_new(&Bus) < 0) return Shot;
    if (sd_bus_set_address(Bus, FBus.c_str()) < 0 || sd_bus_set_bus_client(Bus, true) < 0 ||
        sd_bus_start(Bus) < 0 || pipe(Pipe) != 0) {
        sd_bus_unref(Bus);
        return Shot;
    }
    sd_bus_message* Call = nullptr;
    sd_bus_message* Reply = nullptr;
    sd_bus_message_new_method_call(Bus, &Call, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                   "org.kde.KWin.ScreenShot2", "CaptureActiveWindow");
    sd_bus_message_append(Call, "a{sv}", 3, "include-decoration", "b", 0, "include-cursor", "b", 0,
                          "native-resolution", "b", 1);
    sd_bus_message_append(Call, "h", Pipe[1]);
    // KWin may write the image before it answers, more than a pipe holds: it is read meanwhile.
    std::string Data;
    std::thread Reader([&Data, Fd = Pipe[0]] { Data = ReadAll(Fd); });
    const int Called = sd_bus_call(Bus, Call, 10 * 1000 * 1000, nullptr, &Reply);
    // The message holds a copy of the pipe's end: the reader sees the end once both are gone.
    sd_bus_message_unref(Call);
    close(Pipe[1]);
    Reader.join();
    close(Pipe[0]);
    if (Called >= 0) {
        const std::uint32_t Width = Result(Reply, "width"), Height = Result(Reply, "height");
        const std::uint32_t Stride = Result(Reply, "stride"), Format = Result(Reply, "format");
        if (Format >= FirstThirtyTwoBitFormat && Format <= LastThirtyTwoBitFormat &&
            Data.size() >= static_cast<std::size_t>(Stride) * Height && Stride >= 4 * Width) {
            Shot.Resize(static_cast<int>(Width), static_cast<int>(Height));
            for (std::uint32_t Y = 0; Y < Height; ++Y)
                for (std::uint32_t X = 0; X < Width; ++X) {
                    std::uint32_t Word = 0;
                    std::memcpy(&Word, Data.data() + Y * Stride + 4 * X, 4);
                    Shot.Row(static_cast<int>(Y))[X] = Word & 0xFFFFFF;
                }
        }
    }
    sd_bus_message_unref(Reply);
    sd_bus_unref(Bus);
    return Shot;
}

} // namespace e2e
