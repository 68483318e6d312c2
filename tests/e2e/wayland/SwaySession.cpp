/*
 * The constructor brings up sway, finds its socket, waits for its IPC and last starts the virtual
 * input, whose "ok" makes Started() true. Commands such as swaymsg and grim run to their end as
 * children, and larger answers come back through files in the session's directory. Environment()
 * is built anew for each child, so it names the sockets as soon as they exist. Windows() is a
 * snapshot of sway's tree, and the waiting methods poll it until their deadline.
 */
#include "SwaySession.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
// The constructor's waits for the socket and for the IPC share one deadline of this length; the
// virtual input's first line and each Run get their own.
constexpr int StartMilliseconds = 20000;
constexpr auto PollInterval = std::chrono::milliseconds(20);

// The value of "Key":number after From in sway's compact JSON.
int NumberAfter(const std::string& Json, std::size_t From, const std::string& Key)
{
    const std::size_t At = Json.find("\"" + Key + "\":", From);
    // The 3 stands for the two quotes and the colon: in "x":40 the number starts 4 characters
    // after At. atoi stops at the comma or brace behind it, and a missing key gives 0.
    return At == std::string::npos ? 0 : std::atoi(Json.c_str() + At + Key.size() + 3);
}

// A binary PPM (P6) as grim writes it.
vcl::PixelBuffer ReadPpm(const std::string& Data)
{
    std::istringstream In(Data);
    std::string Magic;
    int Width = 0, Height = 0, Max = 0;
    In >> Magic >> Width >> Height >> Max;
    // One white-space character ends the header. Left unread, it would become the first red byte
    // and shift every colour.
    In.get();
    vcl::PixelBuffer Pixels;
    // An unreadable header leaves the sizes at 0, so it ends here too, with an empty buffer.
    if (Magic != "P6" || Width <= 0 || Height <= 0) return Pixels;
    Pixels.Resize(Width, Height);
    for (std::uint32_t& P : Pixels.Pixels) {
        // Cleared for each pixel, so data that ends early leaves the rest black.
        unsigned char RGB[3] = {};
        In.read(reinterpret_cast<char*>(RGB), 3);
        // Packed as 0xRRGGBB: the bytes 1A 3A 5C become 0x1A3A5C.
        P = (std::uint32_t{RGB[0]} << 16) | (std::uint32_t{RGB[1]} << 8) | RGB[2];
    }
    return Pixels;
}

} // namespace

std::string Slurp(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

std::vector<std::string> SessionEnvironment(const std::string& Home, const std::string& Runtime,
                                            const std::string& Socket, const std::string& Bus)
{
    std::vector<std::string> Variables = {
        "HOME=" + Home,
        "XDG_RUNTIME_DIR=" + Runtime,
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "LANG=C.UTF-8",
        "XDG_CONFIG_HOME=" + Home + "/config",
        "WAYLAND_DISPLAY=" + Socket};
    if (!Bus.empty()) Variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + Bus);
    // Only settings present in the tests' own environment are passed on; an unset one is not added
    // as empty.
    for (const char* Name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* Value = std::getenv(Name)) Variables.push_back(std::string(Name) + "=" + Value);
    return Variables;
}

bool OnPath(const std::string& Program)
{
    // command is built into the shell, hence std::system. Program becomes part of the shell's
    // line, so it must be a plain command name.
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// Each early return leaves FInput empty, so a session that could not come up answers Started()
// with false instead of throwing.
SwaySession::SwaySession(const std::string& Name, int Scale) : FScale(Scale)
{
    FDirectory = std::string(WAYLAND_E2E_DIR) + "/" + Name;
    // Files of an earlier run go first, so a log read later belongs to this session. Two sessions
    // alive at once therefore need different names.
    std::filesystem::remove_all(FDirectory);
    std::filesystem::create_directories(FDirectory);
    // Socket paths must be short: the runtime directory is a temporary one, removed at the end.
    char Runtime[] = "/tmp/vcl-wayland-XXXXXX";
    // mkdtemp writes the real name over the X's. When it fails FRuntime stays empty, and the
    // destructor then has no folder to remove.
    if (!mkdtemp(Runtime)) return;
    FRuntime = Runtime;
    chmod(FDirectory.c_str(), 0755);
    chmod(FRuntime.c_str(), 0700);
    // sway may run as another user, who cannot read the build folder (a home folder, say): its
    // configuration lives in the runtime directory it owns.
    const std::string Config = FRuntime + "/sway.conf";
    std::vector<std::string> Command = {"sway", "-c", Config};
    if (geteuid() == 0) {
        const passwd* Nobody = getpwnam("nobody");
        if (!Nobody) return;
        // The folder must change hands before sway starts, as sway creates its sockets there under
        // the other user.
        if (chown(FRuntime.c_str(), Nobody->pw_uid, Nobody->pw_gid) != 0) return;
        // The prefix goes in front, giving setpriv with its options and then sway -c and the
        // configuration; setpriv changes the user and runs sway in its place.
        Command.insert(Command.begin(), {"setpriv", "--reuid=" + std::to_string(Nobody->pw_uid),
                                         "--regid=" + std::to_string(Nobody->pw_gid), "--clear-groups"});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // sway reads it. Titles are matched as patterns and the Option rule fits OptionApp too, so
    // OptionApp's own rule comes after it. Positions are in layout units: at scale 2 the layout is
    // 512 x 384, where 400 down would be off the screen and 200 is not.
    std::ofstream(Config) << "output HEADLESS-1 resolution 1024x768 scale " << Scale << "\n"
                          << "for_window [app_id=\"" APPLICATION_ID "\"] floating enable\n"
                          // sway marks a window that asks for activation urgent, unless told otherwise.
                          << "focus_on_window_activation focus\n"
                          << "for_window [title=\"MainForm\"] move position 0 0\n"
                          << "for_window [title=\"Option\"] move position 400 0\n"
                          << "for_window [title=\"OptionApp\"] move position 0 " << 400 / Scale << "\n";
    chmod(Config.c_str(), 0644);
    std::vector<std::string> Variables = Environment();
    // No monitor, input device or graphics card is needed: the output is headless and pixman draws
    // in software.
    for (const char* V : {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"})
        Variables.push_back(V);
    // sway is the compositor here and must not be told of a display to be a client of.
    std::erase_if(Variables, [](const std::string& V) { return V.starts_with("WAYLAND_DISPLAY="); });
    FSway.emplace(Command, Variables, FDirectory + "/sway.log");
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline && FSocket.empty()) {
        for (const auto& Entry : std::filesystem::directory_iterator(FRuntime)) {
            const std::string File = Entry.path().filename();
            // sway picks the number itself, and a lock file lies beside the socket: wayland-1 is
            // taken, wayland-1.lock passed over.
            if (File.starts_with("wayland-") && !File.ends_with(".lock")) FSocket = File;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    if (FSocket.empty()) return;
    // The socket is there before sway takes clients on it: its IPC answering says it does.
    while (Clock::now() < Deadline && Run({"swaymsg", "-t", "get_version"}) != 0)
        std::this_thread::sleep_for(PollInterval);
    // The pointer moves in layout coordinates, the same as the window rectangles: 1024 x 768 at
    // scale 1, 512 x 384 at scale 2.
    const int Logical[2] = {1024 / Scale, 768 / Scale};
    FInput.emplace(
        std::vector<std::string>{VIRTUAL_INPUT_PATH, std::to_string(Logical[0]), std::to_string(Logical[1])},
        Environment(), FDirectory + "/input.log", true);
    // Any other answer, or none in time, drops the helper, and the session counts as not started.
    if (FInput->ReadLine(StartMilliseconds) != "ok") FInput.reset();
}

SwaySession::~SwaySession()
{
    // Clients go before the compositor they are connected to, and the runtime folder last, as the
    // sockets are in it. FDirectory stays, with its logs.
    FProgram.reset();
    FInput.reset();
    FSway.reset();
    if (!FRuntime.empty()) std::filesystem::remove_all(FRuntime);
}

std::vector<std::string> SwaySession::Environment() const
{
    std::vector<std::string> Variables = {
        "HOME=" + FDirectory, "XDG_RUNTIME_DIR=" + FRuntime,
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"), "LANG=C.UTF-8",
        "XDG_CONFIG_HOME=" + FDirectory + "/config"};
    if (!FSocket.empty()) Variables.push_back("WAYLAND_DISPLAY=" + FSocket);
    // The sanitizers' settings reach the program under test.
    for (const char* Name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* Value = std::getenv(Name)) Variables.push_back(std::string(Name) + "=" + Value);
    // Iterating a folder that is not there would throw, hence the check. sway makes up the name of
    // its IPC socket, so it is found by its prefix; before sway has created it, SWAYSOCK is left
    // out.
    if (!FRuntime.empty() && std::filesystem::exists(FRuntime)) {
        for (const auto& Entry : std::filesystem::directory_iterator(FRuntime))
            if (Entry.path().filename().string().starts_with("sway-ipc"))
                Variables.push_back("SWAYSOCK=" + Entry.path().string());
    }
    return Variables;
}

// In these sessions fontconfig's parse of its configuration (through expat) leaves two blocks
// behind that FcConfigDestroy does not free; their stacks end in fontconfig, which has no frame
// pointers, so the sanitizer build's leak checker passes over what fontconfig allocates.
std::vector<std::string> ProgramEnvironment(std::vector<std::string> Base, const std::string& Directory)
{
    const std::string Suppressions = Directory + "/leaks.supp";
    std::ofstream(Suppressions) << "leak:libfontconfig.so\n";
    // An LSAN_OPTIONS passed through from the tests would leave two entries of one name, so it is
    // replaced, not added to.
    std::erase_if(Base, [](const std::string& V) { return V.starts_with("LSAN_OPTIONS="); });
    Base.push_back("LSAN_OPTIONS=suppressions=" + Suppressions);
    return Base;
}

void SwaySession::StartProgram(const std::vector<std::string>& Variables)
{
    std::vector<std::string> All = ProgramEnvironment(Environment(), FDirectory);
    All.insert(All.end(), Variables.begin(), Variables.end());
    // Starting again replaces the earlier Child. Program() may be called only after this.
    FProgram.emplace(std::vector<std::string>{OPTIONAPP_PATH}, All, FDirectory + "/program.log");
}

std::string SwaySession::ProgramErrors() const
{
    return ReadFile("program.log");
}

std::string SwaySession::ReadFile(const std::string& Name) const
{
    return Slurp(FDirectory + "/" + Name);
}

bool SwaySession::Do(const std::string& Command)
{
    // False as well when there is no virtual input, as after KillCompositor().
    return FInput && FInput->Ask(Command) == "ok";
}

int SwaySession::Run(const std::vector<std::string>& Command)
{
    // The environment is taken at the call, so the command finds the sockets there are by then.
    Child Job(Command, Environment(), FDirectory + "/run.log");
    return Job.Wait(StartMilliseconds);
}

std::vector<SwayWindow> SwaySession::Windows()
{
    const std::string TreeFile = FDirectory + "/tree.json";
    {
        // Run gives only an exit code, so the shell sends the tree to a file. The quotes let the
        // directory's path hold spaces.
        std::vector<std::string> Command = {"sh", "-c", "swaymsg -r -t get_tree > '" + TreeFile + "'"};
        if (Run(Command) != 0) return {};
    }
    // Titles here have no spaces: without white space the tree reads as one compact line. A
    // window's node names it, then gives its application's name.
    std::string Json = Slurp(TreeFile);
    std::erase_if(Json, [](char C) { return C == ' ' || C == '\n'; });
    std::vector<SwayWindow> Found;
    const std::string AppId = "\"app_id\":\"" APPLICATION_ID "\"", NameKey = "\"name\":\"";
    // Each match of the application's name is one window. The search goes back from it to the
    // nearest name, and from there to the rect and focus that sway writes before the name in the
    // same node.
    for (std::size_t App = Json.find(AppId); App != std::string::npos; App = Json.find(AppId, App + 1)) {
        const std::size_t Name = Json.rfind(NameKey, App);
        // The quote before rect keeps deco_rect and window_rect from matching.
        const std::size_t Rect = Json.rfind("\"rect\":{", Name);
        const std::size_t Focused = Json.rfind("\"focused\":", Name);
        // Name is checked too: with npos as their start, the two searches after it would look
        // through the whole text and could find another node's values.
        if (Name == std::string::npos || Rect == std::string::npos || Focused == std::string::npos) continue;
        SwayWindow W;
        const std::size_t TitleAt = Name + NameKey.size();
        // The title runs to the next quote: "name":"Option" gives Option.
        W.Title = Json.substr(TitleAt, Json.find('"', TitleAt) - TitleAt);
        const int X = NumberAfter(Json, Rect, "x"), Y = NumberAfter(Json, Rect, "y");
        W.Rect = Bounds(X, Y, NumberAfter(Json, Rect, "width"), NumberAfter(Json, Rect, "height"));
        // 10 is the length of "focused": with its quotes and colon; for "border": below it is 9.
        W.Focused = Json.compare(Focused + 10, 4, "true") == 0;
        const std::size_t Border = Json.rfind("\"border\":", Name);
        // csd, client-side decorations, is sway's word for a window that draws its own frame.
        W.OwnFrame = Border != std::string::npos && Json.compare(Border + 9, 5, "\"csd\"") == 0;
        Found.push_back(W);
    }
    return Found;
}

std::optional<SwayWindow> SwaySession::FindWindow(const std::string& Title)
{
    for (const SwayWindow& W : Windows())
        if (W.Title == Title) return W;
    return std::nullopt;
}

std::optional<SwayWindow> SwaySession::WaitForWindow(const std::string& Title, bool Focused)
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline) {
        std::optional<SwayWindow> W = FindWindow(Title);
        // A window can be in the tree before it has a size or its own frame, and its rectangle
        // would not yet be the one to click or capture.
        if (W && W->Rect.Width() > 0 && W->OwnFrame && (W->Focused || !Focused)) return W;
        std::this_thread::sleep_for(PollInterval);
    }
    return std::nullopt;
}

bool SwaySession::WaitForNoWindow(const std::string& Title)
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    while (Clock::now() < Deadline) {
        // Any window still in the tree counts, even one without a size or its own frame.
        if (!FindWindow(Title)) return true;
        std::this_thread::sleep_for(PollInterval);
    }
    return false;
}

vcl::PixelBuffer SwaySession::Capture(const TRect& R)
{
    const std::string Shot = FDirectory + "/shot.ppm";
    // grim takes the place and size as one argument: 300 x 200 at 400, 0 is "400,0 300x200".
    const std::string Geometry = std::to_string(R.Left) + "," + std::to_string(R.Top) + " " +
                                 std::to_string(R.Width()) + "x" + std::to_string(R.Height());
    // A failed grim gives an empty buffer, not the picture an earlier call left in the file.
    if (Run({"grim", "-t", "ppm", "-g", Geometry, Shot}) != 0) return {};
    return ReadPpm(Slurp(Shot));
}

void SwaySession::KillCompositor()
{
    // The program is left alone, so a test can still wait for its exit and read its errors.
    // Started() and Do() answer false from here on.
    FInput.reset();
    FSway.reset();
}

} // namespace e2e
