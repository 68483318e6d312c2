// Peers the program waits on that hold their place but answer nothing, stopped with SIGSTOP:
// the session bus, the accessibility bus (its launcher and daemon), the registry and the window
// manager, each stopped before the program starts or in the middle of the road. The program
// never waits on one of them without a time limit: it answers the pings of a window manager
// within a second all along, and the road completes (a stopped window manager maps nothing:
// the road completes once it goes on).
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "AccessibilityBus.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace {

using Part = e2e::AccessibilityBus::Part;

constexpr std::size_t LongText = 300;

enum class When
{
    AtStartUp,
    MidRoad,
};

struct StoppedCase
{
    const char* Name;
    std::optional<Part> BusPart; // none: the window manager
    When At;
};

void PrintTo(const StoppedCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

constexpr StoppedCase Cases[] = {
    {"SessionBusAtStartUp", Part::SessionBus, When::AtStartUp},
    {"SessionBusMidRoad", Part::SessionBus, When::MidRoad},
    {"AccessibilityBusAtStartUp", Part::AccessibilityBus, When::AtStartUp},
    {"AccessibilityBusMidRoad", Part::AccessibilityBus, When::MidRoad},
    {"RegistryAtStartUp", Part::Registry, When::AtStartUp},
    {"RegistryMidRoad", Part::Registry, When::MidRoad},
    {"WindowManagerAtStartUp", std::nullopt, When::AtStartUp},
    {"WindowManagerMidRoad", std::nullopt, When::MidRoad},
};

class StoppedPeer : public testing::TestWithParam<StoppedCase>
{
protected:
    StoppedPeer() : Server(e2e::WindowManager::Openbox), Bus(Server.Name(), false), X(Server.Name()), User(X)
    {
    }

    ~StoppedPeer() override { Continue(); }

    void Stop() { Signal(SIGSTOP); }
    void Continue() { Signal(SIGCONT); }

    void ExpectPromptAnswers(Window W)
    {
        const int Longest = X.LongestPing(W, 2000);
        std::cout << GetParam().Name << ": longest answer to a ping " << Longest << " ms\n";
        EXPECT_GE(Longest, 0) << "the program stopped answering pings";
        EXPECT_LE(Longest, 1000);
    }

    e2e::XServer Server;
    e2e::AccessibilityBus Bus;
    e2e::XClient X;
    e2e::RealUser User;

private:
    void Signal(int Number)
    {
        if (GetParam().BusPart)
            Bus.Signal(*GetParam().BusPart, Number);
        else
            Server.SignalWindowManager(Number);
    }
};

TEST_P(StoppedPeer, TheProgramAnswersPingsAndTheRoadCompletes)
{
    const bool Manager = !GetParam().BusPart;
    if (GetParam().At == When::AtStartUp) Stop();
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), {}, Bus.Environment());
    const Window Main = X.WaitForTopLevel("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    if (GetParam().At == When::AtStartUp) {
        ExpectPromptAnswers(Main);
        if (Manager) Continue();
    }
    ASSERT_EQ(X.WaitForWindow("MainForm"), Main);
    const Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    if (GetParam().At == When::MidRoad) {
        // Each key is a few events for the bus: a long text fills the socket of a bus that
        // reads nothing.
        Stop();
        X.Type(std::string(LongText, '1'));
        ExpectPromptAnswers(Dialog);
        if (Manager) Continue();
        X.Key("ctrl+a");
    }
    X.Type("42");
    X.Key("Return");
    User.ExpectBox("42");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Peers, StoppedPeer, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StoppedCase>& Info) { return Info.param.Name; });

} // namespace
