// The scenario table natively on GNOME's compositor, on a private headless mutter, and what
// is mutter's own: where it puts the dialog and the boxes, and what it says meanwhile.
#include "MutterDriver.h"
#include "ScenarioRunner.h"
#include "SwaySession.h"

namespace {

#define REQUIRE_MUTTER(Driver)                                                                               \
    if (!e2e::CanRunMutter()) GTEST_SKIP() << e2e::MutterNeeds;                                              \
    ASSERT_TRUE((Driver).Compositor().Started())                                                             \
        << "mutter or its remote desktop did not start, see " << (Driver).Compositor().Directory()

class MutterScenarios : public testing::TestWithParam<scenario::Scenario>
{
};

TEST_P(MutterScenarios, Run)
{
    e2e::MutterDriver Driver("mutter-" + GetParam().Name);
    REQUIRE_MUTTER(Driver);
    scenario::Run(Driver, GetParam().Steps);
}

INSTANTIATE_TEST_SUITE_P(Mutter, MutterScenarios, testing::ValuesIn(scenario::AllScenarios()),
                         [](const testing::TestParamInfo<scenario::Scenario>& Info) {
                             return Info.param.Name;
                         });

std::optional<e2e::ScreenWindow> Shown(e2e::MutterDriver& Driver, const std::string& Caption)
{
    for (const e2e::ScreenWindow& W : Driver.OnScreen())
        if (W.Caption == Caption) return W;
    return std::nullopt;
}

// Over its owner, as mutter places a modal dialog: their middles one above the other, its top
// within the owner's height.
void ExpectOver(e2e::MutterDriver& Driver, const std::string& Caption, const std::string& Owner)
{
    const std::optional<e2e::ScreenWindow> Window = Shown(Driver, Caption), Below = Shown(Driver, Owner);
    ASSERT_TRUE(Window && Below) << Caption << " or " << Owner << " is not in sight";
    const TRect& W = Window->Rect;
    const TRect& O = Below->Rect;
    EXPECT_LE(std::abs((W.Left + W.Right) - (O.Left + O.Right)), 2)
        << Caption << " spans " << W.Left << " to " << W.Right << ", " << Owner << " " << O.Left << " to "
        << O.Right;
    EXPECT_TRUE(W.Top > O.Top && W.Top < O.Bottom)
        << Caption << " is at " << W.Top << ", " << Owner << " spans " << O.Top << " to " << O.Bottom;
}

// Each on mutter alone and under GNOME Shell, which is mutter with the Shell's parts; the
// Shell is no package the tests install, and is skipped where it is not.
class MutterWindows : public testing::TestWithParam<e2e::Desktop>
{
protected:
    MutterWindows() : Driver(testing::UnitTest::GetInstance()->current_test_info()->name(), GetParam()) {}
    void SetUp() override
    {
        if (GetParam() == e2e::Desktop::Shell && !e2e::CanRunShell()) GTEST_SKIP() << e2e::ShellNeeds;
    }
    e2e::MutterDriver Driver;
};

// Each box over the window it came from: the error box over the dialog, the result over the
// main window.
TEST_P(MutterWindows, TheDialogAndTheBoxesOpenOverTheirOwners)
{
    REQUIRE_MUTTER(Driver);
    Driver.Start();
    scenario::Continue(Driver, {"see MainForm", "press Alt+R", "see Option"});
    ExpectOver(Driver, "Option", "MainForm");
    scenario::Continue(Driver,
                       {"type abc", "press Enter", "the error box says 'abc' is not a valid integer value"});
    ExpectOver(Driver, "OptionApp", "Option");
    scenario::Continue(Driver, {"press Enter", "Option goes", "the box says 50"});
    ExpectOver(Driver, "OptionApp", "MainForm");
    scenario::Continue(Driver,
                       {"press Enter", "OptionApp goes", "see MainForm", "press Alt+R", "see Option"});
    ExpectOver(Driver, "Option", "MainForm");
    scenario::Continue(Driver, {"press Esc", "the box says 50", "press Enter", "OptionApp goes",
                                "close MainForm", "the program ends with 0"});
}

// Alt+F4 is mutter's own: the close request it sends the active window ends the program.
TEST_P(MutterWindows, AltF4ClosesTheMainWindow)
{
    REQUIRE_MUTTER(Driver);
    Driver.Start();
    scenario::Continue(Driver, {"see MainForm", "press Alt+F4", "the program ends with 0"});
}

// mutter stacks a window once it has shown it: a window activated before would make it log
// a failed assertion of its stack.
TEST_P(MutterWindows, MutterStacksTheDialogAndTheBoxesWithoutComplaint)
{
    REQUIRE_MUTTER(Driver);
    Driver.Start();
    scenario::Continue(Driver, {"see MainForm", "press Alt+R", "see Option", "type abc", "press Enter",
                                "the error box says 'abc' is not a valid integer value", "press Enter",
                                "the box says 50", "press Enter", "OptionApp goes", "see MainForm",
                                "close MainForm", "the program ends with 0"});
    const std::string Log = Driver.Compositor().CompositorLog();
    EXPECT_EQ(Log.find("meta_window_set_stack_position_no_sync"), std::string::npos) << Log;
}

INSTANTIATE_TEST_SUITE_P(Desktops, MutterWindows, testing::Values(e2e::Desktop::Mutter, e2e::Desktop::Shell),
                         [](const testing::TestParamInfo<e2e::Desktop>& Info) {
                             return e2e::NameOf(Info.param);
                         });

} // namespace
