// What the program asks of the compositor, read from its requests as libwayland traces them
// (WAYLAND_DEBUG): the first picture each window shows is its finished one (a first buffer of
// the size of the in-memory rendering in its frame, after the one configure that decided the
// frame), no window holds more than two buffers at once, and the main window's role goes to
// the compositor before the program renders its first text.
#include "SwaySession.h"
#include "UserSession.h"
#include "WestonSession.h"
#include "forms/FormWindow.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace {

// What one toplevel's surface did before its first buffer.
struct FirstAttach
{
    std::string Title;
    TSize Buffer;
    int Acknowledged = 0; // configures acknowledged before it
};

struct Request
{
    std::string Interface, Id, Name, Arguments;
};

// The program's requests in a WAYLAND_DEBUG trace, in order.
std::vector<Request> RequestsOf(const std::string& Trace)
{
    static const std::regex Line(R"(-> (\w+)@(\d+)\.(\w+)\((.*)\)$)");
    std::vector<Request> Requests;
    std::istringstream Lines(Trace);
    for (std::string Text; std::getline(Lines, Text);) {
        std::smatch M;
        if (std::regex_search(Text, M, Line)) Requests.push_back({M[1], M[2], M[3], M[4]});
    }
    return Requests;
}

// The buffer a wl_surface.attach names, or nothing for none.
std::string AttachedBuffer(const Request& R)
{
    if (!R.Arguments.starts_with("wl_buffer@")) return {};
    return R.Arguments.substr(10, R.Arguments.find(',') - 10);
}

// Each toplevel's first attached buffer.
std::vector<FirstAttach> FirstAttaches(const std::string& Trace)
{
    static const std::regex NewId(R"(new id \w+@(\d+))");
    static const std::regex Numbers(R"(new id wl_buffer@(\d+), -?\d+, (\d+), (\d+))");
    static const std::regex Title(R"(^\"(.*)\"$)");
    std::map<std::string, TSize> Buffers;              // wl_buffer id: its size
    std::map<std::string, std::string> SurfaceOfShell; // xdg_surface id: its wl_surface
    std::map<std::string, std::string> ShellOfToplevel;
    std::map<std::string, std::size_t> Pending; // wl_surface id: its entry, before the first attach
    std::map<std::string, bool> Attached;
    std::vector<FirstAttach> Seen;
    for (const Request& R : RequestsOf(Trace)) {
        const auto& [Interface, Id, Name, Arguments] = R;
        std::smatch A;
        if (Interface == "wl_shm_pool" && Name == "create_buffer" &&
            std::regex_search(Arguments, A, Numbers)) {
            Buffers[A[1]] = {std::stoi(A[2]), std::stoi(A[3])};
        } else if (Interface == "xdg_wm_base" && Name == "get_xdg_surface" &&
                   std::regex_search(Arguments, A, NewId)) {
            SurfaceOfShell[A[1]] = Arguments.substr(Arguments.rfind('@') + 1);
        } else if (Interface == "xdg_surface" && Name == "get_toplevel" &&
                   std::regex_search(Arguments, A, NewId)) {
            const std::string Surface = SurfaceOfShell[Id];
            ShellOfToplevel[A[1]] = Id;
            Pending[Surface] = Seen.size();
            Attached[Surface] = false;
            Seen.push_back({});
        } else if (Interface == "xdg_toplevel" && Name == "set_title" &&
                   std::regex_match(Arguments, A, Title)) {
            const std::string Surface = SurfaceOfShell[ShellOfToplevel[Id]];
            if (Pending.contains(Surface)) Seen[Pending[Surface]].Title = A[1];
        } else if (Interface == "xdg_surface" && Name == "ack_configure") {
            const std::string Surface = SurfaceOfShell[Id];
            if (Pending.contains(Surface) && !Attached[Surface]) ++Seen[Pending[Surface]].Acknowledged;
        } else if (Interface == "wl_surface" && Name == "attach" && !AttachedBuffer(R).empty()) {
            const std::string Buffer = AttachedBuffer(R);
            if (Pending.contains(Id) && !Attached[Id]) {
                Seen[Pending[Id]].Buffer = Buffers[Buffer];
                Attached[Id] = true;
            }
        }
    }
    return Seen;
}

// Notes the wl_surface behind the xdg_surface a get_xdg_surface request makes; false for any
// other request.
bool NoteShell(const Request& R, std::map<std::string, std::string>& SurfaceOfShell)
{
    static const std::regex NewId(R"(new id \w+@(\d+))");
    std::smatch A;
    if (R.Interface != "xdg_wm_base" || R.Name != "get_xdg_surface" ||
        !std::regex_search(R.Arguments, A, NewId))
        return false;
    SurfaceOfShell[A[1]] = R.Arguments.substr(R.Arguments.rfind('@') + 1);
    return true;
}

// Where in a trace of the program's requests and opened files (strace's lines among
// libwayland's) the first commit of a surface with a toplevel role is, and where the first
// font file is opened: FreeType opens it for the first glyph the program renders.
struct RoleAndFirstFont
{
    std::optional<std::size_t> RoleCommitted, FontOpened;
};

RoleAndFirstFont RoleAndFirstFontOf(const std::string& Trace)
{
    static const std::regex FontOpened(R"(openat\(.*\.(ttf|otf|ttc|pfb|pcf)(\.gz)?", .*\) = \d+)");
    std::map<std::string, std::string> SurfaceOfShell;
    std::set<std::string> WithRole;
    RoleAndFirstFont Seen;
    std::istringstream Lines(Trace);
    std::size_t Number = 0;
    for (std::string Text; std::getline(Lines, Text); ++Number) {
        if (!Seen.FontOpened && std::regex_search(Text, FontOpened)) Seen.FontOpened = Number;
        const std::vector<Request> One = RequestsOf(Text);
        if (One.empty() || Seen.RoleCommitted || NoteShell(One.front(), SurfaceOfShell)) continue;
        const auto& [Interface, Id, Name, Arguments] = One.front();
        if (Interface == "xdg_surface" && Name == "get_toplevel")
            WithRole.insert(SurfaceOfShell[Id]);
        else if (Interface == "wl_surface" && Name == "commit" && WithRole.contains(Id))
            Seen.RoleCommitted = Number;
    }
    return Seen;
}

// How long the program is left to answer what the compositor sent before the trace is read.
constexpr double Settle = 300; // ms

// The configures acknowledged without a commit of their surface before the next event came:
// a configure takes effect with a commit, and sway holds the change (and its other windows')
// until one comes or 200 ms went by.
int ConfiguresLeftUncommitted(const std::string& Trace)
{
    static const std::regex Event(R"(^\[[ 0-9.]+\] +\w+@\d+\.\w+\()");
    std::map<std::string, std::string> SurfaceOfShell;
    std::set<std::string> Waiting; // surfaces with a configure acknowledged and not committed
    int Left = 0;
    std::istringstream Lines(Trace);
    for (std::string Text; std::getline(Lines, Text);) {
        if (std::regex_search(Text, Event)) {
            Left += static_cast<int>(Waiting.size());
            Waiting.clear();
        }
        const std::vector<Request> One = RequestsOf(Text);
        if (One.empty() || NoteShell(One.front(), SurfaceOfShell)) continue;
        const auto& [Interface, Id, Name, Arguments] = One.front();
        if (Interface == "xdg_surface" && Name == "ack_configure")
            Waiting.insert(SurfaceOfShell[Id]);
        else if (Interface == "wl_surface" && Name == "commit")
            Waiting.erase(Id);
    }
    return Left + static_cast<int>(Waiting.size());
}

// The most buffers any one surface had at once: attached to it and not destroyed yet.
std::size_t MostBuffersOfASurface(const std::string& Trace)
{
    std::map<std::string, std::string> SurfaceOf; // wl_buffer id: the surface it went to
    std::map<std::string, std::set<std::string>> Held;
    std::size_t Most = 0;
    for (const Request& R : RequestsOf(Trace)) {
        if (R.Interface == "wl_surface" && R.Name == "attach") {
            const std::string Buffer = AttachedBuffer(R);
            if (Buffer.empty() || SurfaceOf.contains(Buffer)) continue;
            SurfaceOf[Buffer] = R.Id;
            Held[R.Id].insert(Buffer);
            Most = std::max(Most, Held[R.Id].size());
        } else if (R.Interface == "wl_buffer" && R.Name == "destroy" && SurfaceOf.contains(R.Id)) {
            Held[SurfaceOf[R.Id]].erase(R.Id);
            SurfaceOf.erase(R.Id);
        }
    }
    return Most;
}

std::string WholeFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

bool AnyAttached(const std::string& Trace)
{
    const std::vector<FirstAttach> Seen = FirstAttaches(Trace);
    return std::any_of(Seen.begin(), Seen.end(), [](const FirstAttach& A) { return A.Buffer.cx > 0; });
}

// The program started as Command (its requests traced) until its main window's first buffer
// is attached, or a generous time went by; its standard error, the trace, is File's.
std::string TraceUntilTheFirstPicture(std::vector<std::string> Command, std::vector<std::string> Variables,
                                      const std::string& File)
{
    Variables.push_back("WAYLAND_DEBUG=1");
    Command.push_back(OPTIONAPP_PATH);
    e2e::Child Program(Command, Variables, File);
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AnyAttached(WholeFile(File)) && std::chrono::steady_clock::now() < GiveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return WholeFile(File);
}

// The framed sizes of the main window and the dialog, as the in-memory display renders them.
std::map<std::string, TSize> FramedSizes()
{
    std::map<std::string, TSize> Sizes;
    test::UserSession Session;
    const auto Keep = [&] {
        TForm* Form = test::UserSession::ActiveForm();
        const vcl::SurfaceSpec& Look = Session.Display().Find(Form->Window()->Surface)->Look;
        const vcl::PixelBuffer& Client = Session.Display().Find(Form->Window()->Surface)->Pixels;
        const vcl::PixelBuffer Framed = vcl::FramedPicture(Look, Client, 96, true);
        Sizes[Look.Caption] = {Framed.Width, Framed.Height};
    };
    Session.Then(Keep).Do({"Alt+R"}).Then(Keep).Do({"Esc", "Enter", "close main"});
    Session.Run();
    return Sizes;
}

void ExpectFramedFirstAttaches(const std::string& Trace, const std::vector<std::string>& Titles)
{
    const std::map<std::string, TSize> Expected = FramedSizes();
    const std::vector<FirstAttach> Seen = FirstAttaches(Trace);
    for (const std::string& Title : Titles) {
        SCOPED_TRACE(Title);
        const auto It =
            std::find_if(Seen.begin(), Seen.end(), [&](const FirstAttach& A) { return A.Title == Title; });
        ASSERT_NE(It, Seen.end()) << "no toplevel of that title in the trace";
        ASSERT_TRUE(Expected.contains(Title));
        EXPECT_EQ(It->Buffer.cx, Expected.at(Title).cx);
        EXPECT_EQ(It->Buffer.cy, Expected.at(Title).cy);
        EXPECT_EQ(It->Acknowledged, 1) << "configures before the first picture";
    }
}

// The program traced on a private sway, its dialog open.
class SwayTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!e2e::OnPath("sway") || !e2e::OnPath("grim") || !e2e::OnPath("swaymsg"))
            GTEST_SKIP() << "needs sway and grim";
        Session.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(Session->Started())
            << "sway or its virtual input did not start, see " << Session->Directory();
        Session->StartProgram({"WAYLAND_DEBUG=1"});
        ASSERT_TRUE(Session->WaitForWindow("MainForm"));
        ASSERT_TRUE(Session->Do("key alt+r"));
        ASSERT_TRUE(Session->WaitForWindow("Option"));
    }
    std::optional<e2e::SwaySession> Session;
};

TEST_F(SwayTrace, EachWindowsFirstBufferIsFramed)
{
    ExpectFramedFirstAttaches(Session->ProgramErrors(), {"MainForm", "Option"});
}

// Every configure, the ones that change nothing of the picture too, is committed at once.
TEST_F(SwayTrace, EveryConfigureIsCommittedAtOnce)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(Settle)));
    EXPECT_EQ(ConfiguresLeftUncommitted(Session->ProgramErrors()), 0);
}

// The dialog typed into and a box shown, the focus going back and forth: a picture waits for a
// buffer the compositor gives back rather than making a third.
TEST_F(SwayTrace, NoWindowHoldsMoreThanTwoBuffers)
{
    ASSERT_TRUE(Session->Do("type 1234567"));
    ASSERT_TRUE(Session->Do("key Return"));
    ASSERT_TRUE(Session->WaitForWindow("OptionApp"));
    ASSERT_TRUE(Session->Do("key Return"));
    ASSERT_TRUE(Session->WaitForNoWindow("OptionApp"));
    ASSERT_TRUE(Session->WaitForWindow("MainForm"));
    EXPECT_LE(MostBuffersOfASurface(Session->ProgramErrors()), 2u);
}

TEST(WestonTrace, TheMainWindowsFirstBufferIsFramed)
{
    if (!e2e::OnPath("weston")) GTEST_SKIP() << "needs weston";
    e2e::WestonSession Weston("weston-first-frame");
    ASSERT_TRUE(Weston.Started()) << "weston did not start, see " << Weston.Directory();
    ExpectFramedFirstAttaches(
        TraceUntilTheFirstPicture({}, Weston.Environment(), Weston.Directory() + "/program.log"),
        {"MainForm"});
}

// The main window's role is committed (without a buffer) before the first glyph is rendered,
// so that the compositor's first configure comes while the program renders its picture.
TEST(EarlyRole, TheMainWindowsRoleIsCommittedBeforeItsFirstText)
{
    if (!e2e::OnPath("strace") || !e2e::OnPath("weston")) GTEST_SKIP() << "needs strace and weston";
    e2e::WestonSession Weston("weston-early-role");
    ASSERT_TRUE(Weston.Started()) << "weston did not start, see " << Weston.Directory();
    const std::vector<std::string> OpenedFiles = {"strace",       "-f", "-qq",        "-e",
                                                  "trace=openat", "-e", "signal=none"};
    const std::string Trace = TraceUntilTheFirstPicture(
        OpenedFiles, e2e::ProgramEnvironment(Weston.Environment(), Weston.Directory()),
        Weston.Directory() + "/program.log");
    const RoleAndFirstFont Seen = RoleAndFirstFontOf(Trace);
    ASSERT_TRUE(Seen.RoleCommitted) << "no toplevel committed, see " << Weston.Directory();
    ASSERT_TRUE(Seen.FontOpened) << "no font file opened, see " << Weston.Directory();
    EXPECT_LT(*Seen.RoleCommitted, *Seen.FontOpened);
}

} // namespace
