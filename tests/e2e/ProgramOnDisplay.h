// The real program on its own X server, under the window manager the test is given (or none),
// with a user at its screen. Test suites of the end-to-end matrix derive from it.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "WindowManagers.h"
#include "XClient.h"
#include "XServer.h"

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

class ProgramOnDisplay : public testing::TestWithParam<WindowManager>
{
protected:
    ProgramOnDisplay() : Server(GetParam()), X(Server.Name()), App({OPTIONAPP_PATH}, Server.Name())
    {
        Main = X.WaitForWindow("MainForm");
    }

    ~ProgramOnDisplay() override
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
        EXPECT_EQ(App.Wait(GenerousMilliseconds), 0) << App.ErrorOutput();
    }

    XServer Server;
    XClient X;
    RealUser User{X};
    Process App;
    Window Main = None;
};

// No window manager first, then every one.
inline std::vector<WindowManager> EveryDisplay()
{
    std::vector<WindowManager> All{WindowManager::Without};
    for (WindowManager Manager : AllWindowManagers()) All.push_back(Manager);
    return All;
}

// Names the manager in the messages of a failed test.
inline void PrintTo(WindowManager Manager, std::ostream* Out)
{
    *Out << NameOf(Manager);
}

inline std::string DisplayName(const testing::TestParamInfo<WindowManager>& Info)
{
    return NameOf(Info.param);
}

} // namespace e2e
