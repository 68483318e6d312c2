// What task bars and icon boxes show for the program's windows: the main window is named
// after the application there, while its title bar shows its own caption.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

namespace {

class TaskBarName : public testing::TestWithParam<bool>
{
protected:
    TaskBarName() : Server(GetParam()), X(Server.Name()), App({OPTIONAPP_PATH}, Server.Name())
    {
        Main = X.WaitForWindow("MainForm");
    }

    e2e::XServer Server;
    e2e::XClient X;
    e2e::RealUser User{X};
    e2e::Process App;
    Window Main = None;
};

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
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Display, TaskBarName, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

} // namespace
