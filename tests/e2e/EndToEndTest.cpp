// The real program on a real X server, driven through XTEST as a user would, without a window
// manager and under each one a Debian desktop runs.
#include "ProgramOnDisplay.h"

#include "ExpectedBox.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <unistd.h>

namespace {

class EndToEnd : public e2e::ProgramOnDisplay
{
};

TEST_P(EndToEnd, TypicalRoad)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = OpenDialog();
    X.Type("42");
    X.Key("Return");
    EXPECT_TRUE(X.WaitForNoWindow("Option"));
    ExpectBox("42");
    CloseAndExpectZero();
    (void)Dialog;
}

TEST_P(EndToEnd, EscAndCancelKeepThePreset)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    OpenDialog();
    X.Type("77");
    X.Key("Escape");
    ExpectBox("50");
    Window Dialog = OpenDialog();
    X.Type("77");
    // The Cancel button, through Tab, Tab and Space as the keyboard reaches it.
    X.Key("Tab");
    X.Key("Tab");
    X.Key("space");
    ExpectBox("50");
    CloseAndExpectZero();
    (void)Dialog;
}

TEST_P(EndToEnd, LettersShowAnErrorThenThePreset)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    OpenDialog();
    X.Type("abc");
    X.Key("Return");
    ExpectBox("'abc' is not a valid integer value", vcl::MessageKind::Error);
    ExpectBox("50");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, TextPastedFromAnotherClientBecomesTheOption)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    e2e::Process Clip({"xclip", "-selection", "clipboard"}, Server.Name(), "-13");
    ASSERT_TRUE(X.WaitForNewSelectionOwner("CLIPBOARD", None));
    ASSERT_TRUE(X.WaitForSelectionText("CLIPBOARD", "-13"));
    OpenDialog();
    X.Key("ctrl+v");
    X.Key("Return");
    ExpectBox("-13");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, MiddleClickPastesAnotherClientsPrimarySelection)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = OpenDialog();
    X.Key("BackSpace");
    Window Ours = X.SelectionOwner("PRIMARY");
    e2e::Process Clip({"xclip", "-selection", "primary"}, Server.Name(), "-21");
    ASSERT_TRUE(X.WaitForNewSelectionOwner("PRIMARY", Ours));
    ASSERT_TRUE(X.WaitForSelectionText("PRIMARY", "-21"));
    // Inside the edit box, which the layout puts at 112,56 (121 x 21).
    X.Click(Dialog, 120, 66, 2);
    X.Key("Return");
    ExpectBox("-21");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, WindowsTellTheWindowManagerWhatTheyAre)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    EXPECT_EQ(X.Property(Main, "WM_NAME", "STRING"), "MainForm");
    EXPECT_EQ(X.Property(Main, "WM_CLASS", "STRING"), std::string("OptionApp\0OptionApp\0", 20));
    EXPECT_FALSE(X.Cardinals(Main, "_NET_WM_PID", "CARDINAL").empty());
    std::vector<long> Icon = X.Cardinals(Main, "_NET_WM_ICON", "CARDINAL");
    ASSERT_GE(Icon.size(), 2u + 32 * 32);
    EXPECT_EQ(Icon[0], 32);
    EXPECT_EQ(Icon[1], 32);
    std::vector<std::string> Protocols = X.AtomNames(Main, "WM_PROTOCOLS");
    EXPECT_NE(std::find(Protocols.begin(), Protocols.end(), "WM_DELETE_WINDOW"), Protocols.end());
    EXPECT_NE(std::find(Protocols.begin(), Protocols.end(), "_NET_WM_PING"), Protocols.end());

    Window Dialog = OpenDialog();
    EXPECT_EQ(X.AtomNames(Dialog, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    std::vector<std::string> State = X.AtomNames(Dialog, "_NET_WM_STATE");
    EXPECT_NE(std::find(State.begin(), State.end(), "_NET_WM_STATE_MODAL"), State.end());
    Window Owner = None;
    XGetTransientForHint(X.Connection(), Dialog, &Owner);
    EXPECT_EQ(Owner, Main);
    XSizeHints Hints{};
    long Supplied = 0;
    XGetWMNormalHints(X.Connection(), Dialog, &Hints, &Supplied);
    EXPECT_TRUE(Hints.flags & PMinSize);
    EXPECT_TRUE(Hints.flags & PMaxSize);
    EXPECT_EQ(Hints.min_width, 289);
    EXPECT_EQ(Hints.max_width, 289);
    EXPECT_EQ(Hints.min_height, 160);
    EXPECT_EQ(Hints.max_height, 160);
    EXPECT_EQ(X.Size(Dialog), (std::pair<int, int>{289, 160}));
    EXPECT_FALSE(X.Cardinals(Dialog, "_NET_WM_ICON", "CARDINAL").empty());
    std::vector<long> Motif = X.Cardinals(Dialog, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
    ASSERT_GE(Motif.size(), 2u);
    EXPECT_EQ(Motif[0] & 1, 1) << "functions given";
    EXPECT_EQ(Motif[1], 4) << "move only: no close, minimise or maximise";
    X.Key("Escape");
    // A message box is of fixed size too, and may be closed.
    const Window Box = X.WaitForWindow("OptionApp");
    ASSERT_NE(Box, None);
    XSizeHints BoxHints{};
    XGetWMNormalHints(X.Connection(), Box, &BoxHints, &Supplied);
    EXPECT_TRUE((BoxHints.flags & PMinSize) && (BoxHints.flags & PMaxSize));
    EXPECT_EQ(BoxHints.min_width, BoxHints.max_width);
    EXPECT_EQ(BoxHints.min_height, BoxHints.max_height);
    const std::vector<long> BoxMotif = X.Cardinals(Box, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
    ASSERT_GE(BoxMotif.size(), 2u);
    EXPECT_EQ(BoxMotif[1], 4 | 32) << "move and close only";
    ExpectBox("50");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, CloseRequestOnTheDialogCancelsItAndOnTheBoxDismissesIt)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = OpenDialog();
    X.Type("9");
    X.RequestClose(Dialog);
    const Window Box = X.WaitForWindow("OptionApp");
    ASSERT_NE(Box, None);
    EXPECT_EQ(X.WaitForPixels(Box, e2e::RenderMessageBox("50", vcl::MessageKind::Information)).Pixels,
              e2e::RenderMessageBox("50", vcl::MessageKind::Information).Pixels);
    X.RequestClose(Box);
    EXPECT_TRUE(X.WaitForUnmapped(Box));
    ASSERT_NE(OpenDialog(), None) << "the main window did not come back";
    X.Key("Escape");
    ExpectBox("50");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, MainWindowIgnoresInputWhileTheDialogIsUp)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = OpenDialog();
    // A click on Run Option and a close request to the main window do nothing now, and the
    // dialog keeps, or gets back, the focus.
    X.Click(Main, 440, 68);
    X.RequestClose(Main);
    EXPECT_TRUE(X.WaitForFocus(Dialog));
    // The keys that follow go on into the same dialog: 9 replaces the selected preset there,
    // where a second dialog would have had its own.
    X.Type("9");
    X.Key("Return");
    ExpectBox("9");
    // The main window has the focus back and opens one dialog, as it does at first.
    ASSERT_NE(OpenDialog(), None);
    X.Key("Escape");
    ExpectBox("50");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, LostServerEndsTheProgramPromptlyWithOneLine)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    OpenDialog();
    X.Abandon();
    Server.Kill();
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 1);
    EXPECT_EQ(App.ErrorOutput(), "OptionApp: lost the connection to the X server\n");
}

INSTANTIATE_TEST_SUITE_P(Display, EndToEnd, testing::ValuesIn(e2e::EveryDisplay()), e2e::DisplayName);

} // namespace
