// Where KWin puts the program's windows: the dialog and the boxes centred over the window the
// program names as their parent, wherever the user put that one.
#include "KWinCompositor.h"
#include "SwaySession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

namespace {

struct Placement
{
    const char* Keys;   // what the user types with the window below active
    const char* Comes;  // the window that comes
    const char* Parent; // the window it is centred over
};

// The road: the dialog over the main window, the error box over the dialog, then the box
// with the preset over the main window once the dialog has gone.
const Placement Road[] = {
    {"key alt+r", "Option", "MainForm"},
    {"type abc\nkey Return", "OptionApp", "Option"},
    {"key Return", "OptionApp", "MainForm"},
};

// KWin 5.27 puts the centre of a window it places over its parent a pixel or a pixel and a
// half below and right of the parent's.
constexpr double Near = 2;

// The window so captioned once it is the active one; nothing after a generous time.
std::optional<e2e::KWinWindow> AwaitActive(e2e::KWinCompositor& KWin, const std::string& Caption)
{
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < GiveUpAt) {
        for (const e2e::KWinWindow& W : KWin.Windows())
            if (W.Active && W.Caption == Caption) return W;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

TEST(KWinPlacement, TheDialogAndTheBoxesAreCentredOverTheirParent)
{
    if (!e2e::OnPath("kwin_wayland")) GTEST_SKIP() << "needs kwin_wayland";
    e2e::KWinCompositor KWin("KWinPlacement", "1");
    ASSERT_TRUE(KWin.Started()) << "KWin or its fake input did not start, see " << KWin.Directory();
    KWin.StartProgram();
    ASSERT_TRUE(AwaitActive(KWin, "MainForm")) << KWin.ProgramErrors();
    // Away from the output's centre, where KWin puts a window that has no parent.
    ASSERT_TRUE(KWin.MoveWindow("MainForm", 40, 60));
    for (const Placement& P : Road) {
        SCOPED_TRACE(P.Keys);
        const std::optional<e2e::KWinWindow> Parent = KWin.FindWindow(P.Parent);
        ASSERT_TRUE(Parent) << "no " << P.Parent;
        std::istringstream Lines(P.Keys);
        for (std::string Line; std::getline(Lines, Line);) ASSERT_TRUE(KWin.Do(Line));
        const std::optional<e2e::KWinWindow> Came = AwaitActive(KWin, P.Comes);
        ASSERT_TRUE(Came) << P.Comes << " never came: " << KWin.ProgramErrors();
        EXPECT_NEAR(Came->X + Came->Width / 2, Parent->X + Parent->Width / 2, Near)
            << P.Comes << " over " << P.Parent;
        EXPECT_NEAR(Came->Y + Came->Height / 2, Parent->Y + Parent->Height / 2, Near)
            << P.Comes << " over " << P.Parent;
    }
}

} // namespace
