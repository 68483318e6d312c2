// The typical road with a screen reader: Orca, headless, follows the real program through the
// accessibility bus while a user goes the road by keyboard, and its debug log holds what it
// would say. No speech server runs: Orca logs its speech all the same.
#include "AccessibilityBus.h"
#include "PrivateHome.h"
#include "ProgramOnDisplay.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Orca's debug log, read as it is written. Orca writes the log through a buffered file, which
// holds the last lines back for as long as it is idle, unless the file is a terminal: the
// log goes to a pseudo-terminal, whose other side the test reads.
class DebugLog
{
public:
    DebugLog() : FMaster(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
            throw std::runtime_error("no pseudo-terminal for the screen reader's log");
        FPath = ptsname(FMaster);
    }
    ~DebugLog() { close(FMaster); }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    const std::string& Path() const { return FPath; }
    // The log's end, for a failure's message.
    std::string Tail() const
    {
        return FText.substr(FText.size() - std::min<std::size_t>(FText.size(), 2000));
    }

    // What Orca said so far, one utterance a line, from the "SPEECH OUTPUT: '...'" lines.
    std::vector<std::string> Speech()
    {
        char Buffer[4096];
        for (ssize_t Got; (Got = read(FMaster, Buffer, sizeof Buffer)) > 0;)
            FText.append(Buffer, static_cast<std::size_t>(Got));
        std::vector<std::string> Said;
        const std::string Mark = "SPEECH OUTPUT: '";
        for (std::size_t At = FText.find(Mark); At != std::string::npos; At = FText.find(Mark, At + 1)) {
            const std::size_t From = At + Mark.size();
            const std::size_t To = FText.find('\'', From);
            if (To == std::string::npos) break;
            Said.push_back(FText.substr(From, To - From));
        }
        return Said;
    }

    bool Said(const std::string& Utterance)
    {
        const std::vector<std::string> All = Speech();
        return std::find(All.begin(), All.end(), Utterance) != All.end();
    }

private:
    int FMaster;
    std::string FPath;
    std::string FText;
};

// Orca starts once per user: another one running (a user's own) keeps the test's from starting.
bool OrcaRuns()
{
    for (const fs::directory_entry& Entry : fs::directory_iterator("/proc")) {
        std::ifstream Name(Entry.path() / "comm");
        std::string Command;
        struct stat Owner
        {
        };
        if (std::getline(Name, Command) && Command == "orca" && stat(Entry.path().c_str(), &Owner) == 0 &&
            Owner.st_uid == getuid())
            return true;
    }
    return false;
}

TEST(ScreenReaderTest, OrcaSpeaksTheDialogTheNamedBoxWithItsSelectionAndTheValue)
{
    if (OrcaRuns()) GTEST_SKIP() << "another Orca runs for this user, and Orca starts only once per user";
    DebugLog Log;
    XServer Server(WindowManager::Openbox);
    AccessibilityBus Bus(Server.Name(), true);
    const fs::path Preferences = PrivateHome() / "orca";
    fs::create_directories(Preferences);
    // SPEECHD_CMD: Orca's speech client would otherwise start a speech server of its own.
    Bus.StartClient({"orca", "--debug-file=" + Log.Path(), "--user-prefs=" + Preferences.string()},
                    Server.Name(), {"SPEECHD_CMD=/bin/false"});
    XClient X(Server.Name());
    ASSERT_TRUE(X.WaitUntil([&] { return Log.Said("Screen reader on."); }, 60000)) << Log.Tail();

    Process App({OPTIONAPP_PATH}, Server.Name(), {}, Bus.Environment());
    const Window Main = X.WaitForWindow("MainForm");
    EXPECT_TRUE(X.WaitUntil([&] { return Log.Said("Run Option push button."); }, 60000));
    RealUser User(X);
    ASSERT_NE(User.OpenDialog(Main), None);
    EXPECT_TRUE(X.WaitUntil([&] { return Log.Said("50 selected."); }, 60000));
    X.Type("42");
    X.Key("Return");
    EXPECT_TRUE(X.WaitUntil([&] { return Log.Said("42."); }, 60000));
    EXPECT_TRUE(User.DismissBox());

    const std::vector<std::string> All = Log.Speech();
    const std::vector<std::string> Road = {"Option dialog.", "Option text.", "50 selected.",
                                           "alert OptionApp.", "42."};
    auto From = All.begin();
    for (const std::string& Utterance : Road) {
        From = std::find(From, All.end(), Utterance);
        ASSERT_NE(From, All.end()) << "Orca did not say " << Utterance << " in its turn; it said:\n"
                                   << testing::PrintToString(All);
    }
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(GenerousMilliseconds), 0) << App.ErrorOutput();
}

} // namespace
} // namespace e2e
