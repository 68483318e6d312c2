// Keyboard layouts switched while the program runs: the next key types in the new layout, and
// Alt with the key where R is on a US keyboard still presses the button whose mnemonic is R.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct LayoutCase
{
    const char* Name;
    std::vector<std::string> Layout; // setxkbmap's arguments
    int Group;                       // the XKB group locked after it
    std::string Typed;               // what the R key types there
    friend void PrintTo(const LayoutCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

const LayoutCase Layouts[] = {
    {"Russian", {"-layout", "ru"}, 0, "\xD0\xBA"}, // к
    {"Greek", {"-layout", "gr"}, 0, "\xCF\x81"},   // ρ
    {"Arabic", {"-layout", "ara"}, 0, "\xD9\x82"}, // ق
    {"SecondGroupRussian", {"-layout", "us,ru"}, 1, "\xD0\xBA"},
};

class KeyboardLayout : public testing::TestWithParam<LayoutCase>
{
protected:
    // The keys by their place, as the US layout the server starts with names them.
    void SetUp() override
    {
        R = XKeysymToKeycode(X.Connection(), XK_r);
        Alt = XKeysymToKeycode(X.Connection(), XK_Alt_L);
        Enter = XKeysymToKeycode(X.Connection(), XK_Return);
    }

    void Press(std::initializer_list<KeyCode> Chord)
    {
        for (KeyCode Code : Chord) XTestFakeKeyEvent(X.Connection(), Code, True, CurrentTime);
        for (auto It = std::rbegin(Chord); It != std::rend(Chord); ++It)
            XTestFakeKeyEvent(X.Connection(), *It, False, CurrentTime);
        X.Sync();
    }

    e2e::XServer Server{false};
    e2e::XClient X{Server.Name()};
    e2e::RealUser User{X};
    KeyCode R = 0, Alt = 0, Enter = 0;
};

TEST_P(KeyboardLayout, TheNextKeyTypesInTheNewLayoutAndAltRStillPressesTheButton)
{
    const LayoutCase& Case = GetParam();
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), "", {"LANG=C.UTF-8"});
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_TRUE(X.WaitForFocus(Main));
    std::vector<std::string> Command{"setxkbmap", "-display", Server.Name()};
    Command.insert(Command.end(), Case.Layout.begin(), Case.Layout.end());
    ASSERT_EQ(e2e::Process(Command, Server.Name()).Wait(20000), 0);
    if (Case.Group > 0) XkbLockGroup(X.Connection(), XkbUseCoreKbd, static_cast<unsigned>(Case.Group));
    X.Sync();

    Press({Alt, R});
    ASSERT_NE(X.WaitForWindow("Option"), None) << "Alt+R did not press the button";
    Press({R});
    Press({Enter});
    User.ExpectBox("'" + Case.Typed + "' is not a valid integer value", vcl::MessageKind::Error);
    User.ExpectBox("50");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardLayout, testing::ValuesIn(Layouts),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
