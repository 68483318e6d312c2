// Dead keys compose on the real display from the first one on: the locale's input method is
// opened only when a key may start composing, and that key is its first.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XServer.h"

#include <X11/keysym.h>

namespace {

// Binds the keysyms to keycodes the server's keyboard leaves free, as a layout with dead keys
// has them.
void BindToFreeKeycodes(::Display* Dpy, std::initializer_list<KeySym> Syms)
{
    int Low = 0, High = 0, PerCode = 0;
    XDisplayKeycodes(Dpy, &Low, &High);
    KeySym* Map = XGetKeyboardMapping(Dpy, static_cast<KeyCode>(Low), High - Low + 1, &PerCode);
    auto Sym = Syms.begin();
    for (int Code = High; Code >= Low && Sym != Syms.end(); --Code) {
        const KeySym* Row = Map + static_cast<std::ptrdiff_t>(Code - Low) * PerCode;
        if (std::all_of(Row, Row + PerCode, [](KeySym S) { return S == NoSymbol; })) {
            KeySym Bound = *Sym++;
            XChangeKeyboardMapping(Dpy, Code, 1, &Bound, 1);
        }
    }
    XFree(Map);
    // The program, started afterwards, reads the new map as it connects.
    XSync(Dpy, False);
}

TEST(DeadKeys, TheFirstDeadKeyComposesAndSoDoTheNext)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::RealUser User(X);
    BindToFreeKeycodes(X.Connection(), {XK_dead_acute, XK_dead_diaeresis});
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), {}, {"LC_ALL=C.UTF-8"});
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    X.Key("dead_acute");
    X.Key("e");
    X.Key("dead_diaeresis");
    X.Key("u");
    X.Key("Return");
    // The box names the composed text.
    User.ExpectBox("'\xC3\xA9\xC3\xBC' is not a valid integer value", vcl::MessageKind::Error);
    X.Key("Return");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
