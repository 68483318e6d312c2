// The real program through faults around it: its window manager killed and restarted, its
// input method server killed and restarted, and another client sending it bogus requests,
// messages and property changes. Afterwards the program still goes the typical road.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "HostileClient.h"
#include "HostileClipboard.h"
#include "PrivateLocale.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

class Faults : public testing::Test
{
protected:
    explicit Faults(bool WithWindowManager = true, const std::vector<std::string>& Environment = {})
        : Server(WithWindowManager), X(Server.Name()), User(X),
          App({OPTIONAPP_PATH}, Server.Name(), {}, Environment)
    {
        Main = X.WaitForWindow("MainForm");
    }

    // Types into the dialog that has the focus, confirms it and expects the box of Value.
    void ConfirmAndExpect(const std::string& Typed, const std::string& Value)
    {
        X.Type(Typed);
        X.Key("Return");
        User.ExpectBox(Value);
    }

    void CloseAndExpectZero()
    {
        X.RequestClose(Main);
        EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
    }

    e2e::XServer Server;
    e2e::XClient X;
    e2e::RealUser User;
    e2e::Process App;
    Window Main = None;
};

TEST_F(Faults, DialogStaysUsableAndModalWhenTheWindowManagerIsKilledAndRestarted)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    X.Type("4");
    Server.KillWindowManager();
    Server.StartWindowManager();
    // The restarted manager frames the windows again, and the dialog has the focus back. The
    // main window still takes no input: a click on Run Option and a close request do nothing,
    // and the keys that follow them go on into the same dialog (42, where a new one gave 2).
    ASSERT_EQ(X.WaitForWindow("Option"), Dialog);
    EXPECT_TRUE(X.WaitForFocus(Dialog));
    X.Click(Main, 440, 68);
    X.RequestClose(Main);
    ASSERT_TRUE(X.WaitForFocus(Dialog));
    ConfirmAndExpect("2", "42");
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("7", "7");
    CloseAndExpectZero();
}

// Another client floods the program's windows with bogus selection requests, client messages,
// property changes and size notices while the dialog is up. The program survives it without
// growing, and the dialog and the next command work as before.
class HostileFaults : public Faults, public testing::WithParamInterface<bool>
{
protected:
    HostileFaults() : Faults(GetParam()) {}
};

constexpr long AllowedGrowthKilobytes = 100 * 1024;

TEST_P(HostileFaults, BogusRequestsAndMessagesLeaveTheProgramWorking)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    // The preset is selected, so the program owns PRIMARY; copying makes it own CLIPBOARD too.
    const Window Owner = X.SelectionOwner("PRIMARY");
    ASSERT_NE(Owner, None);
    X.Key("ctrl+c");
    ASSERT_TRUE(X.WaitForNewSelectionOwner("CLIPBOARD", None));
    const long Before = App.ResidentKilobytes();

    e2e::HostileClient Hostile(Server.Name());
    int Sent = Hostile.SelectionRequests(Owner);
    for (Window W : {Main, Dialog, Owner}) Sent += Hostile.ClientMessages(W) + Hostile.PropertyChanges(W);
    for (Window W : {Main, Dialog}) Sent += Hostile.ConfigureNotices(W);
    std::cout << "hostile client: " << Sent << " requests and events sent\n";

    ASSERT_EQ(X.WaitForWindow("Option"), Dialog) << App.ErrorOutput();
    ASSERT_TRUE(X.WaitForFocus(Dialog));
    EXPECT_EQ(X.Size(Dialog), (std::pair<int, int>{289, 160}));
    ConfirmAndExpect("8", "8");
    EXPECT_LT(App.ResidentKilobytes(), Before + AllowedGrowthKilobytes);
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("42", "42");
    CloseAndExpectZero();
}

// A paste from an owner whose text never ends is given up after a while, and the dialog goes
// on as if there had been nothing to paste.
TEST_P(HostileFaults, PasteThatNeverEndsIsGivenUp)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    e2e::HostileClipboard Endless(Server.Name(), e2e::HostileClipboard::Kind::Endless);
    ASSERT_NE(User.OpenDialog(Main), None);
    X.Key("ctrl+v");
    ConfirmAndExpect("7", "7");
    EXPECT_GT(Endless.Pieces(), 0) << "the paste did not ask for the owner's text";
    CloseAndExpectZero();
}

// An owner that writes its text whole, far over the cap, within the time it has to answer: the
// program reads the length first and refuses the text unread, as it refuses an incremental
// transfer that goes over the cap. Its memory stays where it was.
TEST_P(HostileFaults, OneShotPasteOverTheCapIsRefusedByItsLength)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    // Just over the cap: the more the owner writes, the longer it takes to answer.
    constexpr std::size_t Oversized = 66 * 1024 * 1024;
    constexpr long AllowedPeakGrowthKilobytes = 16 * 1024;
    // Well within the second the program waits for an answer; on a busy machine the owner may
    // take longer to write its text, and the paste is tried again.
    constexpr long InTimeMilliseconds = 600;
    e2e::HostileClipboard Owner(Server.Name(), e2e::HostileClipboard::Kind::Oversized, Oversized);
    ASSERT_NE(User.OpenDialog(Main), None);
    const long Before = App.PeakKilobytes();
    for (int Try = 0; Try < 10 && Owner.FastestAnswerMilliseconds() > InTimeMilliseconds; ++Try) {
        const long Answered = Owner.Answers();
        X.Key("ctrl+v");
        X.WaitUntil([&] { return Owner.Answers() > Answered; }, 10000);
    }
    ASSERT_LE(Owner.FastestAnswerMilliseconds(), InTimeMilliseconds) << "the owner never answered in time";
    ConfirmAndExpect("7", "7");
    const long After = App.PeakKilobytes();
    std::cout << "peak memory before the paste " << Before << " kB, after " << After << " kB\n";
    EXPECT_LT(After, Before + AllowedPeakGrowthKilobytes);
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, HostileFaults, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

// Xlib's watch for input method servers opens each server that comes to try it, closes it
// and never frees it; it forgets to free its copy of the modifiers when the watch is ended
// from inside its own callback; and it keeps part of each answer to a query of the pre-edit
// state. None is the program's doing, so the sanitizer build's leak checker passes over those
// three where an input method is used (its slow unwinder sees through libX11's frames).
const std::string& XlibLeakSuppressions()
{
    static const struct File
    {
        std::string Path = std::filesystem::temp_directory_path() /
                           ("optionapp-xlib-leaks-" + std::to_string(getpid()) + ".supp");
        File()
        {
            std::ofstream(Path)
                << "leak:_XimOpenIM\nleak:_XimRegisterIMInstantiateCallback\nleak:XGetICValues\n";
        }
        ~File() { std::filesystem::remove(Path); }
    } Suppressions;
    return Suppressions.Path;
}

// The locale the build compiles for the tests (see tests/CMakeLists.txt); the server and the
// program both find it through LOCPATH.
constexpr const char* Locale = "en_US.UTF-8";
constexpr const char* UimSelection = "@server=uim";

bool OnPath(const std::string& Program)
{
    const char* Path = std::getenv("PATH");
    std::stringstream Directories(Path ? Path : "");
    for (std::string Directory; std::getline(Directories, Directory, ':');)
        if (!Directory.empty() && std::filesystem::exists(std::filesystem::path(Directory) / Program))
            return true;
    return false;
}

// What the install step (the test-x11 and test-locale package groups) and the build give.
std::string MissingForUim()
{
    if (!OnPath("uim-xim")) return "uim-xim is not on the PATH";
    if (!std::filesystem::exists(std::filesystem::path(E2E_LOCALES_PATH) / Locale / "LC_CTYPE"))
        return std::string("the build did not compile the ") + Locale + " locale";
    return {};
}

// The variables of a program that uses uim's server, and of the server.
std::vector<std::string> UimEnvironment(bool Program)
{
    std::vector<std::string> Variables = {"LOCPATH=" E2E_LOCALES_PATH, "LC_ALL=" + std::string(Locale)};
    if (Program)
        Variables.insert(Variables.end(),
                         {"XMODIFIERS=@im=uim", "LSAN_OPTIONS=suppressions=" + XlibLeakSuppressions(),
                          "ASAN_OPTIONS=fast_unwind_on_malloc=0"});
    return Variables;
}

std::unique_ptr<e2e::Process> StartUim(const std::string& DisplayName)
{
    return std::make_unique<e2e::Process>(std::vector<std::string>{"uim-xim"}, DisplayName, "",
                                          UimEnvironment(false));
}

// The input method server comes while the program runs, dies and comes again. The program
// connects to each one that comes, and typing goes on through all of it. The server dies
// while the program waits for input: Xlib waits for a server's answers without end, so one
// that dies in the middle of an exchange (a key passed on, a context made) leaves the program
// waiting for ever.
class InputMethodFaults : public Faults
{
protected:
    InputMethodFaults() : Faults(false, UimEnvironment(true)) {}

    // A new server; true once it has taken its selection and the program has connected to it,
    // which gives the server's window one for the connection.
    bool StartServerAndAwaitTheProgram(std::unique_ptr<e2e::Process>& Ime)
    {
        const Window Previous = X.SelectionOwner(Selection);
        Ime = StartUim(Server.Name());
        if (!X.WaitForNewSelectionOwner(Selection, Previous)) return false;
        return X.WaitForChild(X.SelectionOwner(Selection));
    }

    // Kills the server; true once the X server has dropped it, and so has told the program.
    bool KillServer(std::unique_ptr<e2e::Process>& Ime)
    {
        Ime.reset();
        return X.WaitForNoSelectionOwner(Selection);
    }

    static constexpr const char* Selection = UimSelection;
    static constexpr useconds_t SettleMicroseconds = 500000;
};

TEST_F(InputMethodFaults, TypingGoesOnWhileTheServerComesDiesAndComesAgain)
{
    ASSERT_EQ(MissingForUim(), "") << "scripts/install-packages tests installs what this test needs";
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("1", "1");

    std::unique_ptr<e2e::Process> Ime;
    ASSERT_TRUE(StartServerAndAwaitTheProgram(Ime)) << "the program did not connect to the input method";
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("23", "23");

    // The server dies while the program waits for input with no exchange under way: it is
    // left alone long enough to finish those its windows start (a window's input context is
    // made a moment after the window).
    usleep(SettleMicroseconds);
    ASSERT_TRUE(KillServer(Ime));
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("45", "45");

    ASSERT_TRUE(StartServerAndAwaitTheProgram(Ime)) << "the program did not connect to the new server";
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("67", "67");
    CloseAndExpectZero();
}

// An input method server that holds its selection but answers nothing, stopped with SIGSTOP:
// the program keeps answering the window manager's pings within a second, and the road goes on
// without the server (StoppedPeerTest.cpp does the same with the program's other peers).
class StoppedInputMethod : public testing::Test
{
protected:
    StoppedInputMethod() : Server(false), X(Server.Name()), User(X) {}

    // A stopped process goes on when the test ends, however it ends, so that it can be ended.
    struct GoesOnAtTheEnd
    {
        pid_t Pid;
        ~GoesOnAtTheEnd() { kill(Pid, SIGCONT); }
    };

    void ConfirmAndExpect(const std::string& Typed)
    {
        X.Type(Typed);
        X.Key("Return");
        User.ExpectBox(Typed);
    }

    e2e::XServer Server;
    e2e::XClient X;
    e2e::RealUser User;
};

// The server is stopped before the program starts. The program asks it before opening it,
// goes on without it when it does not answer, and takes it a while after it goes on.
TEST_F(StoppedInputMethod, AServerStoppedAtStartUpIsLeftAloneUntilItAnswers)
{
    ASSERT_EQ(MissingForUim(), "") << "scripts/install-packages tests installs what this test needs";
    std::unique_ptr<e2e::Process> Ime = StartUim(Server.Name());
    ASSERT_TRUE(X.WaitForNewSelectionOwner(UimSelection, None));
    ASSERT_EQ(kill(Ime->Pid(), SIGSTOP), 0);
    const GoesOnAtTheEnd Stopped{Ime->Pid()};
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), {}, UimEnvironment(true));
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    // The program asks the server from its idle work, a moment after its window shows.
    const int Longest = X.LongestPing(Main, 3000);
    std::cout << "longest answer to a ping with the server stopped: " << Longest << " ms\n";
    EXPECT_GE(Longest, 0) << "the program stopped answering pings";
    EXPECT_LE(Longest, 1000);
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("23");

    ASSERT_EQ(kill(Ime->Pid(), SIGCONT), 0);
    EXPECT_TRUE(X.WaitForChild(X.SelectionOwner(UimSelection)))
        << "the program did not connect to the server once it went on";
    ASSERT_NE(User.OpenDialog(Main), None);
    ConfirmAndExpect("45");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
