// The real program on a real X server, driven through XTEST as a user would, with and
// without a window manager.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <unistd.h>

namespace {

class EndToEnd : public testing::TestWithParam<bool>
{
protected:
    EndToEnd() : Server(GetParam()), X(Server.Name()), App({OPTIONAPP_PATH}, Server.Name())
    {
        Main = X.WaitForWindow("MainForm");
    }

    ~EndToEnd() override
    {
        if (App.Pid() > 0) App.Wait(0);
    }

    // The dialog, opened with Alt+R as a user would.
    Window OpenDialog() { return User.OpenDialog(Main); }

    // The message box's pixels equal the in-memory rendering of a box with this text.
    void ExpectBox(const std::string& Text, vcl::MessageKind Kind = vcl::MessageKind::Information)
    {
        User.ExpectBox(Text, Kind);
    }

    void CloseAndExpectZero()
    {
        X.RequestClose(Main);
        EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
    }

    e2e::XServer Server;
    e2e::XClient X;
    e2e::RealUser User{X};
    e2e::Process App;
    Window Main = None;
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
    ExpectBox("50");
    CloseAndExpectZero();
}

TEST_P(EndToEnd, CloseRequestOnTheDialogCancelsIt)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = OpenDialog();
    X.Type("9");
    X.RequestClose(Dialog);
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
    X.Key("Escape");
    ExpectBox("50");
    EXPECT_EQ(X.WaitForWindow("Option", 300), None) << "a second dialog opened";
    CloseAndExpectZero();
}

TEST_P(EndToEnd, LostServerEndsTheProgramPromptlyWithOneLine)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    OpenDialog();
    X.Abandon();
    Server.Kill();
    EXPECT_EQ(App.Wait(1000), 1);
    EXPECT_EQ(App.ErrorOutput(), "OptionApp: lost the connection to the X server\n");
}

INSTANTIATE_TEST_SUITE_P(Display, EndToEnd, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

} // namespace
