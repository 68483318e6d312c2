// The edit box's context menu and its undo in the real program on a real X server, under each
// window manager and without one: where the menu opens, that it holds the pointer, how it closes,
// and what its items do with another client's clipboard.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "ExpectedMenu.h"
#include "ProgramOnDisplay.h"
#include "ShownMenu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// The edit box's middle in the dialog, as its layout puts it (at 112,56, 121 x 21).
constexpr int EditX = 150;
constexpr int EditY = 66;

class ContextMenu : public e2e::ProgramOnDisplay
{
protected:
    e2e::Placed WaitForMenu() { return e2e::WaitForMenu(X); }
    bool WaitForNoMenu() { return e2e::WaitForNoMenu(X); }

    std::pair<int, int> Pointer()
    {
        Window Root, Child;
        int RootX = 0, RootY = 0, WinX, WinY;
        unsigned Mask;
        XQueryPointer(X.Connection(), DefaultRootWindow(X.Connection()), &Root, &Child, &RootX, &RootY, &WinX,
                      &WinY, &Mask);
        return {RootX, RootY};
    }

    // Whether another client could take the pointer now.
    bool PointerIsFree()
    {
        ::Display* Dpy = X.Connection();
        const int Granted = XGrabPointer(Dpy, DefaultRootWindow(Dpy), False, ButtonPressMask, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
        if (Granted == GrabSuccess) XUngrabPointer(Dpy, CurrentTime);
        X.Sync();
        return Granted == GrabSuccess;
    }

    void MoveTo(Window W, int Left, int Top)
    {
        XMoveWindow(X.Connection(), W, Left, Top);
        X.Sync();
        X.WaitUntil([&] {
            Window Child;
            int RootX = 0, RootY = 0;
            XTranslateCoordinates(X.Connection(), W, DefaultRootWindow(X.Connection()), 0, 0, &RootX, &RootY,
                                  &Child);
            return RootX >= Left && RootY >= Top;
        });
    }
};

TEST_P(ContextMenu, OpensAtThePointerHoldsItAndClosesOnAClickElsewhere)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = User.OpenDialog(Main);
    X.Click(Dialog, EditX, EditY, 3);
    const e2e::Placed Menu = WaitForMenu();
    ASSERT_NE(Menu.Handle, None) << "a right click opened no menu";
    const auto [PointerX, PointerY] = Pointer();
    EXPECT_EQ(Menu.Where.x, PointerX);
    EXPECT_EQ(Menu.Where.y, PointerY);
    const vcl::PixelBuffer Expected = e2e::RenderEditMenu("50");
    vcl::PixelBuffer Seen;
    X.WaitUntil([&] { return (Seen = X.Pixels(Menu.Handle)).Pixels == Expected.Pixels; });
    EXPECT_EQ(Seen.Width, Expected.Width);
    EXPECT_EQ(Seen.Height, Expected.Height);
    EXPECT_TRUE(Seen.Pixels == Expected.Pixels) << "the menu looks other than in memory";
    EXPECT_FALSE(PointerIsFree()) << "the open menu holds the pointer";
    X.Click(Dialog, 5, 5);
    EXPECT_TRUE(WaitForNoMenu()) << "a click outside left the menu open";
    EXPECT_TRUE(X.WaitUntil([&] { return PointerIsFree(); }));
    X.Key("Return");
    User.ExpectBox("50");
    CloseAndExpectZero();
}

// The dialog is moved partly off the screen, which several window managers (IceWM, Fluxbox,
// Metacity, Mutter, KWin) refuse, keeping it on the screen.
class ContextMenuNearTheCorner : public ContextMenu
{
};

TEST_P(ContextMenuNearTheCorner, StaysOnTheScreenNearItsBottomRightCorner)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    Window Dialog = User.OpenDialog(Main);
    ::Display* Dpy = X.Connection();
    const int ScreenWidth = DisplayWidth(Dpy, DefaultScreen(Dpy));
    const int ScreenHeight = DisplayHeight(Dpy, DefaultScreen(Dpy));
    MoveTo(Dialog, ScreenWidth - EditX - 20, ScreenHeight - EditY - 20);
    X.Click(Dialog, EditX, EditY, 3);
    const e2e::Placed Menu = WaitForMenu();
    ASSERT_NE(Menu.Handle, None) << "a right click opened no menu";
    const auto [PointerX, PointerY] = Pointer();
    EXPECT_EQ(Menu.Where.x + Menu.Where.width, PointerX) << "left of the pointer";
    EXPECT_EQ(Menu.Where.y + Menu.Where.height, PointerY) << "above the pointer";
    EXPECT_GE(Menu.Where.x, 0);
    EXPECT_GE(Menu.Where.y, 0);
    X.Key("Escape");
    EXPECT_TRUE(WaitForNoMenu()) << "Esc left the menu open";
    X.Type("7");
    X.Key("Return");
    User.ExpectBox("7");
    CloseAndExpectZero();
}

TEST_P(ContextMenu, PasteTakesAnotherClientsClipboard)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    e2e::Process Clip({"xclip", "-selection", "clipboard"}, Server.Name(), "-13");
    ASSERT_TRUE(X.WaitForNewSelectionOwner("CLIPBOARD", None));
    Window Dialog = User.OpenDialog(Main);
    X.Click(Dialog, EditX, EditY, 3);
    ASSERT_NE(WaitForMenu().Handle, None) << "a right click opened no menu";
    X.Key("p");
    EXPECT_TRUE(WaitForNoMenu());
    X.Key("Return");
    User.ExpectBox("-13");
    CloseAndExpectZero();
}

TEST_P(ContextMenu, TheMenuKeyAndShiftF10OpenItAndUndoTogglesTheLastEdit)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    User.OpenDialog(Main);
    X.Key("Menu");
    ASSERT_NE(WaitForMenu().Handle, None) << "the Menu key opened no menu";
    X.Key("Escape");
    ASSERT_TRUE(WaitForNoMenu());
    X.Type("42");
    X.Key("ctrl+z");
    X.Key("shift+F10");
    ASSERT_NE(WaitForMenu().Handle, None) << "Shift+F10 opened no menu";
    X.Key("u");
    EXPECT_TRUE(WaitForNoMenu());
    X.Key("Return");
    User.ExpectBox("42");
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, ContextMenu, testing::ValuesIn(e2e::EveryDisplay()), e2e::DisplayName);
INSTANTIATE_TEST_SUITE_P(Display, ContextMenuNearTheCorner,
                         testing::Values(e2e::WindowManager::Openbox, e2e::WindowManager::Without),
                         e2e::DisplayName);

} // namespace
