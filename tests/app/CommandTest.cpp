// The Run Option command as a user meets it: keys and clicks in, windows and messages out.
#include "UserSession.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Plays lists of user moves against the application and compares the windows that opened, in
// order, with the expected ones. The table rows cover what can be told from the transcript alone.
// The separate test at the end also stops between moves to look at focus, selection and which
// windows are enabled. In both, the moves are queued first and played by Run, and closing the main
// window is the last of them.
struct CommandCase
{
    const char* Name;
    // Played in order by the session; the final closing of the main window is added by the test,
    // so rows leave it out.
    std::vector<std::string> Moves;
    // One entry for each window that opens, "Option" for the dialog and "box: " with the text for
    // a message.
    std::vector<std::string> Seen;
    friend void PrintTo(const CommandCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

// Has to be defined before the table, whose rows copy it during initialisation.
const std::string BadText = "box: 'abc' is not a valid integer value";

// Each Enter answers one window. "type abc" needs three: the first presses OK, the second
// dismisses the error and the third dismisses the box with 50. A cancelled dialog is also followed
// by a box with the preset, so those rows still need a move to dismiss it.
const CommandCase Cases[] = {
    {"TypeAndClickOk", {"Alt+R", "type 77", "click OkBitBtn", "Enter"}, {"Option", "box: 77"}},
    {"OkUntouched", {"Alt+R", "click OkBitBtn", "Enter"}, {"Option", "box: 50"}},
    {"TypeThenCancel", {"Alt+R", "type 77", "click BitBtn1", "Enter"}, {"Option", "box: 50"}},
    {"TypeThenEsc", {"Alt+R", "type 77", "Esc", "Esc"}, {"Option", "box: 50"}},
    {"NegativeAndEnter", {"Alt+R", "type -5", "Enter", "Enter"}, {"Option", "box: -5"}},
    {"LettersShowErrorThenPreset",
     {"Alt+R", "type abc", "Enter", "Enter", "Enter"},
     {"Option", BadText, "box: 50"}},
    {"EmptyText",
     {"Alt+R", "Backspace", "Enter", "Enter", "Enter"},
     {"Option", "box: '' is not a valid integer value", "box: 50"}},
    {"LowestValue", {"Alt+R", "type -2147483648", "Enter", "Enter"}, {"Option", "box: -2147483648"}},
    {"HighestValue", {"Alt+R", "type 2147483647", "Enter", "Enter"}, {"Option", "box: 2147483647"}},
    {"OnePastHighest",
     {"Alt+R", "type 2147483648", "Enter", "Enter", "Enter"},
     {"Option", "box: '2147483648' is not a valid integer value", "box: 50"}},
    {"OnePastLowest",
     {"Alt+R", "type -2147483649", "Enter", "Enter", "Enter"},
     {"Option", "box: '-2147483649' is not a valid integer value", "box: 50"}},
    {"SecondCommandOpensAtPresetAgain",
     {"Alt+R", "type 77", "Enter", "Enter", "Alt+R", "Enter", "Enter"},
     {"Option", "box: 77", "Option", "box: 50"}},
    {"ClickOnRunOption", {"click RunOptionBitBtn", "type 8", "Enter", "Enter"}, {"Option", "box: 8"}},
    {"EnterOnFocusedCancelPressesCancel",
     {"Alt+R", "type 42", "Tab", "Tab", "Enter", "Enter"},
     {"Option", "box: 50"}},
    {"CloseBoxOfDialogCancels", {"Alt+R", "type 42", "close", "Enter"}, {"Option", "box: 50"}},
    {"CloseBoxOfMessageDismisses", {"Alt+R", "type 42", "Enter", "close"}, {"Option", "box: 42"}},
};

class CommandTest : public testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandTest, ShowsWhatTheUserExpects)
{
    test::UserSession Session;
    Session.Do(GetParam().Moves).Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    // Compared without joining wrapped lines, unlike in the bad input tests, so these messages
    // must each stay on one line.
    EXPECT_EQ(Session.Transcript(), GetParam().Seen);
}

INSTANTIATE_TEST_SUITE_P(Command, CommandTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CommandCase>& Info) { return Info.param.Name; });

// The dialog opens with the whole preset selected and the main window disabled; it is gone
// again, and the main window usable, once the message has been dismissed.
TEST(Command, DialogIsModalAndGoesAwayAfterTheMessage)
{
    test::UserSession Session;
    Session.Do({"Alt+R"})
        .Then([] {
            TForm* Dialog = test::UserSession::ActiveForm();
            // A failed ASSERT leaves just this lambda, which protects the lines below from a null
            // pointer; the queued moves after it are still played.
            ASSERT_NE(Dialog, nullptr);
            auto* Edit = dynamic_cast<TEdit*>(test::UserSession::Control(Dialog, "OptionEdit"));
            ASSERT_NE(Edit, nullptr);
            EXPECT_TRUE(Edit->Focused());
            // The selection is why typing in the table's rows replaces the preset.
            EXPECT_EQ(Edit->SelText(), "50");
            EXPECT_FALSE(Application->MainForm()->Enabled());
        })
        .Do({"click RunOptionBitBtn", "Esc"})
        .Then([] {
            EXPECT_EQ(test::UserSession::MessageText(test::UserSession::ActiveForm()), "50");
            // The dialog was cancelled with Esc, yet the main window stays disabled until the
            // message is dismissed as well.
            EXPECT_FALSE(Application->MainForm()->Enabled());
        })
        .Do({"Enter"})
        .Then([] {
            EXPECT_EQ(test::UserSession::ActiveForm(), Application->MainForm());
            EXPECT_TRUE(Application->MainForm()->Enabled());
            // Only the main window remains among the screen's forms, so the dialog and the message
            // are gone from the list and not merely inactive.
            EXPECT_EQ(Screen->FormCount(), 1);
        })
        .Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    // The click on the disabled main window did not open a second dialog.
    EXPECT_EQ(Session.Transcript(), (std::vector<std::string>{"Option", "box: 50"}));
}

} // namespace
