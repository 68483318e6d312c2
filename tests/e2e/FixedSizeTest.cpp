// Windows of a fixed size keep it: a window manager that maximises one, puts it in full screen
// or resizes it is asked to leave that state, and the window's pixels stay at its own size
// meanwhile. A resizable window's pixels are bounded whatever size another client gives it.
#include "ProgramOnDisplay.h"

#include "ExpectedBox.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::pair<int, int> DialogSize{289, 160};
// What a window the size of the screen costs at most: its pixels, the shared image they
// travel through, and room for the text engine's caches.
constexpr long AllowedGrowthKilobytes = 64 * 1024;

// Asks the window manager, as a pager or a keyboard shortcut does, to add the states to W.
void RequestStates(e2e::XClient& X, Window W, const char* First, const char* Second = nullptr)
{
    ::Display* Dpy = X.Connection();
    XEvent Request{};
    Request.xclient.type = ClientMessage;
    Request.xclient.window = W;
    Request.xclient.message_type = XInternAtom(Dpy, "_NET_WM_STATE", False);
    Request.xclient.format = 32;
    Request.xclient.data.l[0] = 1;
    Request.xclient.data.l[1] = static_cast<long>(XInternAtom(Dpy, First, False));
    Request.xclient.data.l[2] = Second ? static_cast<long>(XInternAtom(Dpy, Second, False)) : 0;
    Request.xclient.data.l[3] = 2;
    XSendEvent(Dpy, DefaultRootWindow(Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &Request);
    X.Sync();
}

bool HasState(e2e::XClient& X, Window W, const std::string& State)
{
    const std::vector<std::string> States = X.AtomNames(W, "_NET_WM_STATE");
    return std::find(States.begin(), States.end(), State) != States.end();
}

class FixedSize : public e2e::ProgramOnDisplay
{
protected:
    // Asks for the states, then for the window to be kept above, which every manager grants:
    // once it is, the manager has handled the first request too. The window is then back at
    // its size, with none of the states.
    void ExpectStatesLeft(Window W, std::pair<int, int> Size, const char* First, const char* Second = nullptr)
    {
        RequestStates(X, W, First, Second);
        RequestStates(X, W, "_NET_WM_STATE_ABOVE");
        ASSERT_TRUE(X.WaitUntil([&] { return HasState(X, W, "_NET_WM_STATE_ABOVE"); }))
            << "the manager took no requests";
        EXPECT_TRUE(X.WaitUntil([&] {
            return X.Size(W) == Size && !HasState(X, W, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   !HasState(X, W, "_NET_WM_STATE_MAXIMIZED_HORZ") &&
                   !HasState(X, W, "_NET_WM_STATE_FULLSCREEN");
        })) << First
            << ": " << X.Size(W).first << " x " << X.Size(W).second;
    }
};

TEST_P(FixedSize, DialogAndBoxLeaveMaximisedAndFullScreen)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const Window Dialog = OpenDialog();
    ASSERT_NE(Dialog, None);
    ExpectStatesLeft(Dialog, DialogSize, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ExpectStatesLeft(Dialog, DialogSize, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(X.WaitForFocus(Dialog));
    X.Type("7");
    X.Key("Return");
    const Window Box = X.WaitForWindow("OptionApp");
    ASSERT_NE(Box, None);
    const vcl::PixelBuffer Expected = e2e::RenderMessageBox("7", vcl::MessageKind::Information);
    const std::pair<int, int> BoxSize{Expected.Width, Expected.Height};
    ExpectStatesLeft(Box, BoxSize, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ExpectStatesLeft(Box, BoxSize, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_EQ(X.WaitForPixels(Box, Expected).Pixels, Expected.Pixels) << "the box's picture changed";
    ASSERT_TRUE(X.WaitForFocus(Box));
    X.Key("Return");
    EXPECT_TRUE(X.WaitForUnmapped(Box));
    CloseAndExpectZero();
}

// What each manager lets the user do with the dialog, by its own account: no manager offers to
// resize or maximise it; some offer closing or minimising although the Motif hints allow
// neither (the README's table has what each draws on the title bar).
TEST_P(FixedSize, NoManagerOffersToResizeOrMaximiseTheDialog)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const Window Dialog = OpenDialog();
    ASSERT_NE(Dialog, None);
    const std::map<e2e::WindowManager, std::set<std::string>> CloseAndMinimise{
        {e2e::WindowManager::Openbox, {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE"}},
        {e2e::WindowManager::Xfwm4, {"_NET_WM_ACTION_CLOSE"}},
        {e2e::WindowManager::Metacity, {}},
        {e2e::WindowManager::IceWM, {}},
        {e2e::WindowManager::Fluxbox, {}},
        {e2e::WindowManager::KWin, {"_NET_WM_ACTION_MINIMIZE"}},
        {e2e::WindowManager::Mutter, {}},
    };
    std::set<std::string> Offered;
    for (const std::string& Action : X.AtomNames(Dialog, "_NET_WM_ALLOWED_ACTIONS")) {
        EXPECT_NE(Action, "_NET_WM_ACTION_RESIZE");
        EXPECT_NE(Action, "_NET_WM_ACTION_MAXIMIZE_HORZ");
        EXPECT_NE(Action, "_NET_WM_ACTION_MAXIMIZE_VERT");
        if (Action == "_NET_WM_ACTION_CLOSE" || Action == "_NET_WM_ACTION_MINIMIZE") Offered.insert(Action);
    }
    EXPECT_EQ(Offered, CloseAndMinimise.at(GetParam()));
    X.Key("Escape");
    ExpectBox("50");
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, FixedSize, testing::ValuesIn(e2e::AllWindowManagers()), e2e::DisplayName);

// Without a window manager any client can resize any window, as far as the server allows.
TEST(FixedSizeWithoutManager, HugeResizesFromAnotherClientCostNoMemory)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    e2e::RealUser User(X);
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const long Before = App.ResidentKilobytes();

    XResizeWindow(X.Connection(), Main, 30000, 30000);
    X.Sync();
    // The program handles the resize before the key that follows it.
    const Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    EXPECT_LT(App.ResidentKilobytes(), Before + AllowedGrowthKilobytes) << "after the main window's resize";

    XResizeWindow(X.Connection(), Dialog, 30000, 30000);
    X.Sync();
    EXPECT_TRUE(X.WaitUntil([&] { return X.Size(Dialog) == DialogSize; }))
        << "the dialog kept the size it was given";
    X.Type("7");
    X.Key("Return");
    User.ExpectBox("7");
    EXPECT_LT(App.ResidentKilobytes(), Before + AllowedGrowthKilobytes) << "after the dialog's resize";
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 0) << App.ErrorOutput();
}

} // namespace
