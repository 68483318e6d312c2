// The real program against a client of the accessibility bus that means no good: numbers at
// the ends of what each argument holds, edits larger than the box takes, and the focus asked
// for a window that cannot take it. The program answers every call and goes on with the road.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "AccessibilityBus.h"
#include "HostileBusClient.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <chrono>
#include <climits>
#include <iostream>
#include <thread>

namespace {

using Object = e2e::HostileBusClient::Object;

constexpr const char* Text = "org.a11y.atspi.Text";
constexpr int Limit = 32767;

class HostileBus : public testing::Test
{
protected:
    HostileBus()
        : Server(e2e::WindowManager::Without), Bus(Server.Name(), false), X(Server.Name()), User(X),
          App({OPTIONAPP_PATH}, Server.Name(), {}, Bus.Environment()), Client(Bus.AccessibilityAddress())
    {
        Main = X.WaitForWindow("MainForm");
    }

    // The object of that name and interface, once the program has published it.
    std::optional<Object> Await(const std::string& Name, const std::string& Interface)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            if (std::optional<Object> Found = Client.Find(Name, Interface)) return Found;
            if (std::chrono::steady_clock::now() > Deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Types over the box's whole text, confirms the dialog and expects the box of Value.
    void ReplaceConfirmAndExpect(const std::string& Typed, const std::string& Value)
    {
        X.Key("ctrl+a");
        X.Type(Typed);
        X.Key("Return");
        User.ExpectBox(Value);
    }

    void CloseAndExpectZero()
    {
        X.RequestClose(Main);
        EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
    }

    e2e::XServer Server;
    e2e::AccessibilityBus Bus;
    e2e::XClient X;
    e2e::RealUser User;
    e2e::Process App;
    e2e::HostileBusClient Client;
    Window Main = None;
};

TEST_F(HostileBus, ExtremeNumbersInEveryArgumentAreAnsweredAndTheRoadGoesOn)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    const std::optional<Object> Box = Await("Option", Text);
    ASSERT_TRUE(Box) << "the program's box did not come on the bus";
    e2e::HostileBusClient::Burst All;
    for (const Object& Target : Client.Objects()) {
        if (Target.Bus != Box->Bus) continue;
        const e2e::HostileBusClient::Burst Done = Client.ExtremeCalls(Target);
        All.Sent += Done.Sent;
        All.Answered += Done.Answered;
    }
    std::cout << "hostile bus client: " << All.Answered << " of " << All.Sent << " calls answered\n";
    EXPECT_GT(All.Sent, 500);
    EXPECT_EQ(All.Answered, All.Sent) << App.ErrorOutput();
    ReplaceConfirmAndExpect("8", "8");
    CloseAndExpectZero();
}

// Each edit, and what the box then holds and says of it.
struct Edit
{
    const char* What;
    bool Replaces; // SetTextContents, or InsertText at Position
    int Position;
    std::string Inserted;
    bool Taken;
    int CountAfter;
};

TEST_F(HostileBus, EditsFromTheBusKeepTheBoxsLimitAndAreOneStepOfItsUndo)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    const std::optional<Object> Box = Await("Option", "org.a11y.atspi.EditableText");
    ASSERT_TRUE(Box);
    const Edit Edits[] = {
        {"a text past the limit", true, 0, std::string(40000, '1'), false, Limit},
        {"an insert into a full box", false, 0, "3", false, Limit},
        {"a text one short of the limit", true, 0, std::string(Limit - 1, '4'), true, Limit - 1},
        {"an insert past the limit, at an offset past the end", false, INT_MAX, std::string(40000, '2'),
         false, Limit},
        {"a text one short of the limit again", true, 0, std::string(Limit - 1, '4'), true, Limit - 1},
        {"an insert that just fits, at an offset before the start", false, INT_MIN, "5", true, Limit},
        {"a short text", true, 0, "12", true, 2},
        {"another short text", true, 0, "60", true, 2},
    };
    for (const Edit& E : Edits) {
        const std::optional<bool> Answer = E.Replaces ? Client.SetTextContents(*Box, E.Inserted)
                                                      : Client.InsertText(*Box, E.Position, E.Inserted);
        EXPECT_EQ(Answer, std::optional<bool>(E.Taken)) << E.What;
        EXPECT_EQ(Client.CharacterCount(*Box), std::optional<int>(E.CountAfter)) << E.What;
    }
    // The last edit is one step of the box's undo: the user's Undo puts back the one before.
    X.Key("ctrl+z");
    X.Key("Return");
    User.ExpectBox("12");
    CloseAndExpectZero();
}

TEST_F(HostileBus, TheMainWindowBehindTheDialogCannotTakeTheFocus)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    const std::optional<Object> Frame = Await("MainForm", "org.a11y.atspi.Component");
    ASSERT_TRUE(Frame);
    EXPECT_EQ(Client.GrabFocus(*Frame), std::optional<bool>(false));
    EXPECT_TRUE(X.WaitForActive(Dialog));
    ReplaceConfirmAndExpect("9", "9");
    CloseAndExpectZero();
}

} // namespace
