/*
 * Runs a private KWin on a virtual output, with a session bus and an input helper of its own, and
 * drives it for the tests. The constructor starts the bus, then KWin, then the helper, since each
 * needs the one before; where a step fails, later members stay empty and calls that need them
 * report failure. Windows are listed and changed by scripts loaded over the bus, whose answers are
 * read back from KWin's log. Screenshots come through a pipe passed over the bus, and input goes
 * to the helper as text commands.
 */
#include "KWinCompositor.h"

#include "SwaySession.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
// The limit for each wait on its own, for scripts and for commands given to Run as well as for the
// start.
constexpr int StartMilliseconds = 30000;
constexpr auto PollInterval = std::chrono::milliseconds(20);
// Given to KWin and to the input helper alike: both must have the same size for positions to
// agree.
constexpr int OutputWidth = 1280, OutputHeight = 800;
constexpr const char* Socket = "wayland-kwin";

// QImage's 32-bit formats, which ScreenShot2 sends: words of 0xAARRGGBB in the machine's order.
constexpr std::uint32_t FirstThirtyTwoBitFormat = 4, LastThirtyTwoBitFormat = 6;

// The number under the key Wanted in a reply that is a dictionary of variants, or 0 when the key
// is missing.
std::uint32_t Result(sd_bus_message* Reply, const char* Wanted)
{
    std::uint32_t Value = 0;
    if (sd_bus_message_enter_container(Reply, 'a', "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(Reply, 'e', "sv") > 0) {
        const char* Key = nullptr;
        sd_bus_message_read(Reply, "s", &Key);
        // A value that is not wanted must still be skipped: sd-bus does not leave a container with
        // unread contents.
        if (std::string_view(Key) == Wanted)
            sd_bus_message_read(Reply, "v", "u", &Value);
        else
            sd_bus_message_skip(Reply, "v");
        sd_bus_message_exit_container(Reply);
    }
    // Back to the start, so that the next call can look for another key in the same reply.
    sd_bus_message_rewind(Reply, true);
    return Value;
}

// A client connection to the compositor's session bus; empty when there is none.
using Bus = std::unique_ptr<sd_bus, decltype(&sd_bus_flush_close_unref)>;
Bus Connect(const std::string& Address)
{
    sd_bus* Connection = nullptr;
    if (sd_bus_new(&Connection) < 0) return {nullptr, sd_bus_flush_close_unref};
    // Owned from here on, so a failure in the set-up below frees the connection.
    Bus Owned(Connection, sd_bus_flush_close_unref);
    if (sd_bus_set_address(Connection, Address.c_str()) < 0 || sd_bus_set_bus_client(Connection, true) < 0 ||
        sd_bus_start(Connection) < 0)
        Owned.reset();
    return Owned;
}

// Text as a string of a script, between double quotes.
std::string Quoted(const std::string& Text)
{
    // Quotes and backslashes get a backslash before them: a\b becomes "a\\b". Line breaks pass
    // unchanged, so Text must have none.
    std::string Out = "\"";
    for (const char C : Text) {
        if (C == '"' || C == '\\') Out += '\\';
        Out += C;
    }
    return Out + '"';
}

// The program's windows and their captions, without the " <2>" KWin adds to a repeated one.
constexpr const char* OwnWindows = R"(
const OwnWindows = () => workspace.clientList().filter(W => String(W.resourceClass) == ")" APPLICATION_ID
                                   R"(");
const CaptionOf = W => String(W.caption).replace(/[\s\u200e]*<\d+>\u200e?$/, "");
)";

// Whether each is the active one, its frame, its caption.
constexpr const char* ListWindows = R"(
for (const W of OwnWindows()) {
    const G = W.frameGeometry;
    print(Mark + [W == workspace.activeClient ? 1 : 0, G.x, G.y, G.width, G.height, CaptionOf(W)].join("|"));
})";

// Reads until the end of the pipe, which comes only when every copy of its writing end is closed,
// or until an error.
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
    // An old directory has to go first: copy_file below fails when its target exists, and script
    // names start over with each object, so old log lines could pass for new answers.
    std::filesystem::remove_all(FDirectory);
    std::filesystem::create_directories(FDirectory + "/home");
    // A Unix socket's path is limited to about a hundred bytes, so the runtime directory gets a
    // short one instead of a place under FDirectory.
    char Runtime[] = "/tmp/vcl-kwin-XXXXXX";
    if (!mkdtemp(Runtime)) return;
    FRuntime = Runtime;
    chmod(FRuntime.c_str(), 0700);
    const std::string KWin = FDirectory + "/kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", KWin);
    // KWin grants its screenshots to the programs whose desktop entries name its interface.
    const std::string Entries = FDirectory + "/home/.local/share/applications";
    std::filesystem::create_directories(Entries);
    // The entry names the test's own executable, because it is the test process that asks for the
    // screenshots.
    std::ofstream(Entries + "/optionapp-tests.desktop")
        << "[Desktop Entry]\nType=Application\nName=OptionApp tests\nExec="
        << std::filesystem::read_symlink("/proc/self/exe").string()
        << "\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n";
    // The address is known only once the daemon has printed it, so Environment() still carries an
    // empty one here.
    FBusDaemon.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                       Environment(), FDirectory + "/bus.log", true);
    FBus = FBusDaemon->ReadLine(StartMilliseconds).value_or("");
    if (FBus.empty()) return;
    std::vector<std::string> Variables = Environment();
    Variables.push_back("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1");
    // What its scripts print comes to its standard error.
    Variables.push_back("QT_LOGGING_RULES=js.debug=true");
    FKWin.emplace(std::vector<std::string>{KWin, "--virtual", "--socket", Socket, "--width",
                                           std::to_string(OutputWidth), "--height",
                                           std::to_string(OutputHeight), "--scale", Scale, "--no-lockscreen",
                                           "--no-global-shortcuts", "--no-kactivities"},
                  Variables, FDirectory + "/kwin.log");
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    // Running out of time is not reported here; the helper's answer below decides whether input
    // can be used.
    while (Clock::now() < Deadline && !std::filesystem::exists(FRuntime + "/" + Socket))
        std::this_thread::sleep_for(PollInterval);
    FInput.emplace(std::vector<std::string>{VIRTUAL_INPUT_PATH, std::to_string(OutputWidth),
                                            std::to_string(OutputHeight)},
                   Environment(), FDirectory + "/input.log", true);
    // Without the helper's "ok" FInput stays empty, and Do then returns false.
    if (FInput->ReadLine(StartMilliseconds) != "ok") FInput.reset();
}

KWinCompositor::~KWinCompositor()
{
    // Clients end before the compositor and the compositor before its bus. The runtime directory
    // goes last, as the sockets are in it.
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

void KWinCompositor::StartProgram(const std::vector<std::string>& Variables)
{
    std::vector<std::string> All = ProgramEnvironment(Environment(), FDirectory);
    All.insert(All.end(), Variables.begin(), Variables.end());
    // A program started earlier is destroyed before the new one starts.
    FProgram.emplace(std::vector<std::string>{OPTIONAPP_PATH}, All, FDirectory + "/program.log");
}

std::string KWinCompositor::ProgramErrors() const
{
    return ReadFile("program.log");
}

std::string KWinCompositor::ReadFile(const std::string& Name) const
{
    return Slurp(FDirectory + "/" + Name);
}

int KWinCompositor::Run(const std::vector<std::string>& Command)
{
    Child Job(Command, Environment(), FDirectory + "/run.log");
    return Job.Wait(StartMilliseconds);
}

// KWin prints a script's lines to its log, each after "js: ", once the script has run; the
// script's last line says it is done.
std::optional<std::vector<std::string>> KWinCompositor::RunScript(const std::string& Body)
{
    // A name of its own keeps each script's lines apart in the shared log. With FScripts at 2 the
    // mark is "query3|"; its bar keeps query1 from matching the lines of query10.
    const std::string Name = "query" + std::to_string(++FScripts), Mark = Name + "|";
    const std::string File = FDirectory + "/" + Name + ".js";
    std::ofstream(File) << "const Mark = " << Quoted(Mark) << ";\n" << Body << "\nprint(Mark + \"done\");\n";
    const Bus Connection = Connect(FBus);
    if (!Connection) return std::nullopt;
    sd_bus_message* Reply = nullptr;
    int Id = -1;
    // Loading gives the script's number, which is its object path too: 7 is run at "/7". A
    // negative number means it was not loaded.
    bool Ran = sd_bus_call_method(Connection.get(), "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                  "loadScript", nullptr, &Reply, "ss", File.c_str(), Name.c_str()) >= 0 &&
               sd_bus_message_read(Reply, "i", &Id) > 0 && Id >= 0;
    sd_bus_message_unref(Reply);
    Ran = Ran && sd_bus_call_method(Connection.get(), "org.kde.KWin", ("/" + std::to_string(Id)).c_str(),
                                    "org.kde.kwin.Script", "run", nullptr, nullptr, "") >= 0;
    std::optional<std::vector<std::string>> Printed;
    const auto Deadline = Clock::now() + std::chrono::milliseconds(StartMilliseconds);
    // The log is read before the clock is checked, so a script that was started gets at least one
    // look. Out of time, Printed stays empty.
    while (Ran && !(Printed = PrintedBy(Mark)) && Clock::now() < Deadline)
        std::this_thread::sleep_for(PollInterval);
    sd_bus_call_method(Connection.get(), "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                       "unloadScript", nullptr, nullptr, "s", Name.c_str());
    std::filesystem::remove(File);
    return Printed;
}

std::optional<std::vector<std::string>> KWinCompositor::PrintedBy(const std::string& Mark) const
{
    std::vector<std::string> Lines;
    std::istringstream Log(ReadFile("kwin.log"));
    for (std::string Line; std::getline(Log, Line);) {
        const std::size_t At = Line.find("js: " + Mark);
        if (At == std::string::npos) continue;
        // Skips the 4 characters of "js: " and the mark: "js: query3|done" leaves "done".
        Lines.push_back(Line.substr(At + 4 + Mark.size()));
        if (Lines.back() != "done") continue;
        Lines.pop_back();
        // Lines count only once "done" follows them, so a half-written answer is not taken. An
        // empty list means the script ran and printed nothing, unlike nullopt.
        return Lines;
    }
    return std::nullopt;
}

std::vector<KWinWindow> KWinCompositor::Windows()
{
    std::vector<KWinWindow> Found;
    for (const std::string& Line :
         RunScript(std::string(OwnWindows) + ListWindows).value_or(std::vector<std::string>{})) {
        std::istringstream Fields(Line);
        KWinWindow W;
        char Bar = 0;
        int Active = 0;
        // "1|10|20|400|300|Options" gives the active window at (10, 20), 400 by 300. The caption
        // comes last and takes the rest of the line, so it may contain bars. A window with an
        // empty caption is left out, as getline then fails.
        if (Fields >> Active >> Bar >> W.X >> Bar >> W.Y >> Bar >> W.Width >> Bar >> W.Height >> Bar &&
            std::getline(Fields, W.Caption)) {
            W.Active = Active == 1;
            Found.push_back(W);
        }
    }
    return Found;
}

std::optional<KWinWindow> KWinCompositor::FindWindow(const std::string& Caption)
{
    for (const KWinWindow& W : Windows())
        if (W.Caption == Caption) return W;
    return std::nullopt;
}

bool KWinCompositor::ActOn(const std::string& Caption, const std::string& Statement)
{
    // "acted" is printed after Statement, so true means the window was found and the statement
    // ran, not that its effect is already visible. A statement that throws also stops "done" from
    // being printed, and the call then waits out its whole time before it returns false.
    const std::string Act = std::string(OwnWindows) +
                            "const W = OwnWindows().find(W => CaptionOf(W) == " + Quoted(Caption) +
                            ");\nif (W) { " + Statement + "; print(Mark + \"acted\"); }";
    const auto Printed = RunScript(Act);
    return Printed && std::find(Printed->begin(), Printed->end(), "acted") != Printed->end();
}

bool KWinCompositor::CloseWindow(const std::string& Caption)
{
    return ActOn(Caption, "W.closeWindow()");
}

bool KWinCompositor::MoveWindow(const std::string& Caption, int X, int Y)
{
    // The frame is assigned as a whole, so its present size is repeated to change the position
    // alone.
    return ActOn(Caption, "W.frameGeometry = {x: " + std::to_string(X) + ", y: " + std::to_string(Y) +
                              ", width: W.frameGeometry.width, height: W.frameGeometry.height}");
}

bool KWinCompositor::Do(const std::string& Command)
{
    return FInput && FInput->Ask(Command) == "ok";
}

vcl::PixelBuffer KWinCompositor::CaptureActiveWindow()
{
    vcl::PixelBuffer Shot;
    const Bus Connection = Connect(FBus);
    int Pipe[2];
    // The pipe is opened only once there is a connection, so returning here leaves no descriptor
    // open.
    if (!Connection || pipe(Pipe) != 0) return Shot;
    sd_bus* Bus = Connection.get();
    sd_bus_message* Call = nullptr;
    sd_bus_message* Reply = nullptr;
    sd_bus_message_new_method_call(Bus, &Call, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                   "org.kde.KWin.ScreenShot2", "CaptureActiveWindow");
    // The 3 is the number of entries that follow. They ask for the window without frame or cursor,
    // in the output's own pixels.
    sd_bus_message_append(Call, "a{sv}", 3, "include-decoration", "b", 0, "include-cursor", "b", 0,
                          "native-resolution", "b", 1);
    sd_bus_message_append(Call, "h", Pipe[1]);
    // KWin may write the image before it answers, more than a pipe holds: it is read meanwhile.
    std::string Data;
    std::thread Reader([&Data, Fd = Pipe[0]] { Data = ReadAll(Fd); });
    // The time limit is in microseconds: ten seconds.
    const int Called = sd_bus_call(Bus, Call, 10 * 1000 * 1000, nullptr, &Reply);
    // The message holds a copy of the pipe's end: the reader sees the end once both are gone.
    sd_bus_message_unref(Call);
    close(Pipe[1]);
    // The thread fills Data, which may be read only after this. The join also comes before Called
    // is looked at, so a failed call ends the thread too.
    Reader.join();
    close(Pipe[0]);
    if (Called >= 0) {
        const std::uint32_t Width = Result(Reply, "width"), Height = Result(Reply, "height");
        const std::uint32_t Stride = Result(Reply, "stride"), Format = Result(Reply, "format");
        // A key missing from the reply reads as 0, so a reply without a format is refused here.
        // The sizes are checked before any pixel is read; Shot stays empty when they do not fit.
        if (Format >= FirstThirtyTwoBitFormat && Format <= LastThirtyTwoBitFormat &&
            Data.size() >= static_cast<std::size_t>(Stride) * Height && Stride >= 4 * Width) {
            Shot.Resize(static_cast<int>(Width), static_cast<int>(Height));
            for (std::uint32_t Y = 0; Y < Height; ++Y)
                for (std::uint32_t X = 0; X < Width; ++X) {
                    std::uint32_t Word = 0;
                    // Rows start Stride bytes apart, which may be more than their pixels take: at
                    // a stride of 416, row 2 starts at byte 832 even if only 100 pixels are wide.
                    // Copying the bytes needs no alignment.
                    std::memcpy(&Word, Data.data() + Y * Stride + 4 * X, 4);
                    // Drops the top byte, so 0xFFC0C0C0 becomes 0xC0C0C0, which compares equal to
                    // the expected pictures' colours.
                    Shot.Row(static_cast<int>(Y))[X] = Word & 0xFFFFFF;
                }
        }
    }
    sd_bus_message_unref(Reply);
    return Shot;
}

} // namespace e2e
