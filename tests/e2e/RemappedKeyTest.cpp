// Characters the keyboard layout lacks arrive as typing tools, remote-desktop servers and
// on-screen keyboards send them: the tool binds the character to a spare keycode, presses
// that key, and restores the map right after. Each key reads as it was when it was pressed,
// the first one included, although the program opens its input method on that key.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <X11/extensions/XTest.h>

#include <unistd.h>

namespace {

// The highest keycode the server's map leaves without a keysym, as xdotool picks it.
KeyCode SpareKeycode(::Display* Dpy)
{
    int Low = 0, High = 0, PerCode = 0;
    XDisplayKeycodes(Dpy, &Low, &High);
    KeySym* Map = XGetKeyboardMapping(Dpy, static_cast<KeyCode>(Low), High - Low + 1, &PerCode);
    KeyCode Spare = 0;
    for (int Code = High; Code >= Low && Spare == 0; --Code) {
        const KeySym* Row = Map + static_cast<std::ptrdiff_t>(Code - Low) * PerCode;
        if (std::all_of(Row, Row + PerCode, [](KeySym S) { return S == NoSymbol; }))
            Spare = static_cast<KeyCode>(Code);
    }
    XFree(Map);
    return Spare;
}

// Types each character as xdotool type does with its default delay of 12 ms a character:
// bind, press, half the delay, restore the map, release, the other half.
void TypeThroughSpareKey(::Display* Dpy, KeyCode Spare, std::initializer_list<char32_t> Characters)
{
    // The sanitizer build answers each key several times slower; the tool's pace follows it.
    constexpr useconds_t HalfDelay = 6000 * E2E_PROGRAM_SLOWDOWN;
    for (char32_t C : Characters) {
        KeySym Sym = C < 0x100 ? C : 0x01000000 | C;
        XChangeKeyboardMapping(Dpy, Spare, 1, &Sym, 1);
        XSync(Dpy, False);
        XTestFakeKeyEvent(Dpy, Spare, True, CurrentTime);
        XFlush(Dpy);
        usleep(HalfDelay);
        KeySym Nothing = NoSymbol;
        XChangeKeyboardMapping(Dpy, Spare, 1, &Nothing, 1);
        XTestFakeKeyEvent(Dpy, Spare, False, CurrentTime);
        XSync(Dpy, False);
        usleep(HalfDelay);
    }
}

TEST(RemappedKeys, EveryCharacterArrivesTheFirstIncluded)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::RealUser User(X);
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), {}, {"LC_ALL=C.UTF-8"});
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    const KeyCode Spare = SpareKeycode(X.Connection());
    ASSERT_NE(Spare, 0);
    // A minus sign, a Cyrillic and a Greek letter and a Latin-1 one, all of the interface font's:
    // a character drawn from a fallback font first loads that font, which keeps the program
    // from the keys that come meanwhile for longer than a typing tool waits (the fallback
    // fonts' own tests type and paste those).
    TypeThroughSpareKey(X.Connection(), Spare, {U'\u2212', U'\u0416', U'\u03BB', U'\u00E9'});
    X.Key("Return");
    User.ExpectBox("'\u2212\u0416\u03BB\u00E9' is not a valid integer value", vcl::MessageKind::Error);
    X.Key("Return");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
