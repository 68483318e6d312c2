// What Windows alone says of the program's windows, read through the system as a tool would
// (their styles and owners, the edit box's pop-up menu), and Alt+F4, which the system turns
// into a close request.
#include "ScenarioRunner.h"
#include "WineDriver.h"

#include <chrono>

namespace {

// Each test gets a driver of its own, whose program and reader the constructor starts before the
// body runs. The bodies mix scripted steps, given to scenario::Continue, with direct questions
// through Driver.Ask, and each script closes the program and expects exit code 0.
class WindowsOwn : public testing::Test
{
protected:
    WindowsOwn() : Driver(testing::UnitTest::GetInstance()->current_test_info()->name()) { Driver.Start(); }

    // The reader's answer, once it is Wanted.
    bool Becomes(const std::string& Request, const std::string& Wanted)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Asks again without a pause, as each request waits for its reply. The deadline is checked
        // only after a wrong answer, so the last request can overrun the 30 s.
        while (Driver.Ask(Request) != Wanted)
            if (std::chrono::steady_clock::now() > Deadline) return false;
        return true;
    }

    e2e::WineDriver Driver;
};

TEST_F(WindowsOwn, TheMainWindowIsOverlappedAndTheDialogFramedAsADialog)
{
    scenario::Continue(Driver, {"see MainForm"});
    EXPECT_EQ(Driver.Ask("styles MainForm"), "caption sizeable systemmenu minimizebox maximizebox");
    EXPECT_EQ(Driver.Ask("owner MainForm"), "OptionApp") << "the application's window owns the main window";
    scenario::Continue(Driver, {"press Alt+R", "see Option"});
    EXPECT_EQ(Driver.Ask("styles Option"), "caption dialogframe") << "no system menu and no boxes";
    EXPECT_EQ(Driver.Ask("owner Option"), "MainForm");
    scenario::Continue(Driver, {"press Esc", "the box says 50", "press Enter", "see MainForm",
                                "close MainForm", "the program ends with 0"});
}

TEST_F(WindowsOwn, ShiftF10OpensTheEditBoxsMenuAndEscClosesIt)
{
    scenario::Continue(Driver, {"see MainForm", "press Alt+R", "see Option", "press Shift+F10"});
    EXPECT_TRUE(Becomes("menu", "shown")) << "Shift+F10 opened no menu";
    scenario::Continue(Driver, {"see Option", "press Esc"});
    EXPECT_TRUE(Becomes("menu", "hidden")) << "Esc left the menu open";
    // The first Esc closed only the menu, so the dialog is still there for this second one to
    // cancel.
    scenario::Continue(Driver, {"see Option", "press Esc", "Option goes", "the box says 50", "press Enter",
                                "see MainForm", "close MainForm", "the program ends with 0"});
}

TEST_F(WindowsOwn, AltF4CancelsTheDialogAndEndsTheProgramFromTheMainWindow)
{
    // The typed 9 is dropped with the dialog, so the box still says 50. The second Alt+F4 waits
    // until MainForm is enabled, since a disabled window is to refuse the close request.
    scenario::Continue(Driver,
                       {"see MainForm", "press Alt+R", "see Option", "type 9", "press Alt+F4", "Option goes",
                        "the box says 50", "press Enter", "OptionApp goes", "see MainForm",
                        "MainForm is enabled", "press Alt+F4", "the program ends with 0"});
}

} // namespace
