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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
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
    constexpr std::size_t Oversized = 120 * 1024 * 1024;
    constexpr long AllowedPeakGrowthKilobytes = 16 * 1024;
    e2e::HostileClipboard Owner(Server.Name(), e2e::HostileClipboard::Kind::Oversized, Oversized);
    ASSERT_NE(User.OpenDialog(Main), None);
    const long Before = App.PeakKilobytes();
    X.Key("ctrl+v");
    ConfirmAndExpect("7", "7");
    ASSERT_GE(Owner.Answers(), 1) << "the owner did not answer the paste";
    const long After = App.PeakKilobytes();
    std::cout << "peak memory before the paste " << Before << " kB, after " << After << " kB\n";
    EXPECT_LT(After, Before + AllowedPeakGrowthKilobytes);
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, HostileFaults, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

// The input method server comes while the program runs, dies and comes again. The program
// connects to each one that comes, and typing goes on through all of it. The server dies
// while the program waits for input: Xlib waits for a server's answers without end, so one
// that dies in the middle of an exchange (a key passed on, a context made) leaves the program
// waiting for ever.
class InputMethodFaults : public Faults
{
protected:
    InputMethodFaults()
        : Faults(false, {"LOCPATH=" E2E_LOCALES_PATH, "LC_ALL=" + std::string(Locale), "XMODIFIERS=@im=uim",
                         "LSAN_OPTIONS=suppressions=" + XlibLeakSuppressions(),
                         "ASAN_OPTIONS=fast_unwind_on_malloc=0"})
    {
    }

    // Xlib's watch for input method servers opens each server that comes to try it, closes it
    // and never frees it; it forgets to free its copy of the modifiers when the watch is ended
    // from inside its own callback; and it keeps part of each answer to a query of the
    // pre-edit state. None is the program's doing, so the sanitizer build's leak checker
    // passes over those three here (its slow unwinder sees through libX11's frames).
    static const std::string& XlibLeakSuppressions()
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

    // The locale the build compiles for the tests (see tests/CMakeLists.txt); the server and
    // the program both find it through LOCPATH.
    static constexpr const char* Locale = "en_US.UTF-8";

    // What the install step (the test-x11 and test-locale package groups) and the build give.
    static std::string Missing()
    {
        if (!OnPath("uim-xim")) return "uim-xim is not on the PATH";
        if (!std::filesystem::exists(std::filesystem::path(E2E_LOCALES_PATH) / Locale / "LC_CTYPE"))
            return std::string("the build did not compile the ") + Locale + " locale";
        return {};
    }

    static bool OnPath(const std::string& Program)
    {
        const char* Path = std::getenv("PATH");
        std::stringstream Directories(Path ? Path : "");
        for (std::string Directory; std::getline(Directories, Directory, ':');)
            if (!Directory.empty() && std::filesystem::exists(std::filesystem::path(Directory) / Program))
                return true;
        return false;
    }

    // A new server; true once it has taken its selection and the program has connected to it,
    // which gives the server's window one for the connection.
    bool StartServerAndAwaitTheProgram(std::unique_ptr<e2e::Process>& Ime)
    {
        const Window Previous = X.SelectionOwner(Selection);
        Ime = std::make_unique<e2e::Process>(
            std::vector<std::string>{"uim-xim"}, Server.Name(), "",
            std::vector<std::string>{"LOCPATH=" E2E_LOCALES_PATH, "LC_ALL=" + std::string(Locale)});
        if (!X.WaitForNewSelectionOwner(Selection, Previous)) return false;
        return X.WaitForChild(X.SelectionOwner(Selection));
    }

    // Kills the server; true once the X server has dropped it, and so has told the program.
    bool KillServer(std::unique_ptr<e2e::Process>& Ime)
    {
        Ime.reset();
        return X.WaitForNoSelectionOwner(Selection);
    }

    static constexpr const char* Selection = "@server=uim";
    static constexpr useconds_t SettleMicroseconds = 500000;
};

TEST_F(InputMethodFaults, TypingGoesOnWhileTheServerComesDiesAndComesAgain)
{
    ASSERT_EQ(Missing(), "") << "scripts/install-packages tests installs what this test needs";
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

} // namespace
