// What X11 alone says of the real program's windows, and how the program ends when the server
// goes, without a window manager and under each one a Debian desktop runs. The user's road is in
// the scenario table (tests/scenarios), which X11ScenariosTest.cpp runs here.
#include "ProgramOnDisplay.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// The value of a key of the desktop entry the build made for the program, empty when missing.
std::string DesktopEntryValue(const std::string& Key)
{
    std::ifstream Entry(DESKTOP_ENTRY_PATH);
    for (std::string Line; std::getline(Entry, Line);)
        if (Line.starts_with(Key + "=")) return Line.substr(Key.size() + 1);
    return {};
}

class EndToEnd : public e2e::ProgramOnDisplay
{
};

TEST_P(EndToEnd, WindowsTellTheWindowManagerWhatTheyAre)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    EXPECT_EQ(X.Property(Main, "WM_NAME", "STRING"), "MainForm");
    const std::string InstanceAndClass = X.Property(Main, "WM_CLASS", "STRING");
    EXPECT_EQ(InstanceAndClass, std::string("OptionApp\0OptionApp\0", 20));
    // Docks and task switchers find the desktop entry, and so the icon, by the windows' class.
    EXPECT_EQ(DesktopEntryValue("StartupWMClass") + '\0',
              InstanceAndClass.substr(InstanceAndClass.find('\0') + 1));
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
