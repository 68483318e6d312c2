// What task bars and icon boxes show for the program's windows: the main window is named
// after the application there, while its title bar shows its own caption.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "ProgramOnDisplay.h"

namespace {

using TaskBarName = e2e::ProgramOnDisplay;

TEST_P(TaskBarName, TheMainWindowIsNamedAfterTheApplicationAndTheDialogAfterItsCaption)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    EXPECT_EQ(X.Property(Main, "WM_NAME", "STRING"), "MainForm");
    EXPECT_EQ(X.Property(Main, "_NET_WM_NAME"), "MainForm");
    EXPECT_EQ(X.Property(Main, "WM_ICON_NAME", "STRING"), "OptionApp");
    EXPECT_EQ(X.Property(Main, "_NET_WM_ICON_NAME"), "OptionApp");

    const Window Dialog = User.OpenDialog(Main);
    EXPECT_EQ(X.Property(Dialog, "WM_ICON_NAME", "STRING"), "Option");
    EXPECT_EQ(X.Property(Dialog, "_NET_WM_ICON_NAME"), "Option");
    X.Key("Escape");
    User.ExpectBox("50");
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, TaskBarName, testing::ValuesIn(e2e::EveryDisplay()), e2e::DisplayName);

} // namespace
