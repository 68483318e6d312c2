// Thousands of commands in a row on the in-memory display, each checked as it goes: the heap
// does not grow with them after the first hundred. In the sanitizer build the leak
// checker looks at the end of the process, once fontconfig has let go of what it keeps where
// no checker sees it; a leak then fails the test program.
#include "HeapInUse.h"
#include "LongUseCount.h"
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The user's side: one command after another, with the value, an error or a cancel in turn.
class CommandLoop
{
public:
    CommandLoop(vcl::HeadlessDisplay& Display, int Commands) : FDisplay(Display), FCommands(Commands)
    {
        FHeap.reserve(static_cast<std::size_t>(Commands) + 1);
    }

    bool NextMove()
    {
        TForm* Active = test::UserSession::ActiveForm();
        if (!Active) return Fail("no window has the focus");
        if (FBoxes.empty()) return AtMainWindow(Active);
        if (dynamic_cast<TOptionForm*>(Active)) return InDialog();
        return AtBox(Active);
    }

    int Done() const { return FDone; }
    const std::vector<std::size_t>& Heap() const { return FHeap; }

private:
    bool AtMainWindow(TForm* Active)
    {
        if (Active != Application->MainForm()) return Fail("the main window is not back");
        FHeap.push_back(longuse::HeapInUse());
        if (FDone == FCommands) {
            FDisplay.RequestClose(Active->Window()->Surface);
            return true;
        }
        FDisplay.PressKey('R', vcl::ModAlt, "r");
        FBoxes = Expected(FDone);
        FEntered = false;
        return true;
    }

    bool InDialog()
    {
        if (FEntered) return Fail("the dialog is still up");
        FEntered = true;
        switch (FDone % 10) {
        case 3:
            FDisplay.Type("x" + std::to_string(FDone));
            break;
        case 7:
            FDisplay.PressKey(VK_ESCAPE, 0, "\x1b");
            return true;
        default:
            FDisplay.Type(std::to_string(Value(FDone)));
            break;
        }
        FDisplay.PressKey(VK_RETURN, 0, "\r");
        return true;
    }

    bool AtBox(TForm* Active)
    {
        if (test::UserSession::MessageText(Active) != FBoxes.front())
            return Fail("box: " + test::UserSession::MessageText(Active).value_or("(none)") + ", expected " +
                        FBoxes.front());
        FBoxes.erase(FBoxes.begin());
        if (FBoxes.empty()) ++FDone;
        FDisplay.PressKey(VK_RETURN, 0, "\r");
        return true;
    }

    static int Value(int Command) { return Command * 7919 % 100000 - 50000; }

    static std::vector<std::string> Expected(int Command)
    {
        if (Command % 10 == 3)
            return {"'x" + std::to_string(Command) + "' is not a valid integer value", "50"};
        if (Command % 10 == 7) return {"50"};
        return {std::to_string(Value(Command))};
    }

    bool Fail(const std::string& What)
    {
        ADD_FAILURE() << "command " << FDone + 1 << ": " << What;
        return false;
    }

    vcl::HeadlessDisplay& FDisplay;
    int FCommands;
    int FDone = 0;
    bool FEntered = false;
    std::vector<std::string> FBoxes;
    std::vector<std::size_t> FHeap;
};

constexpr int WarmUp = 100;

TEST(LongUse, CommandsInMemoryLeaveTheHeapAsItWas)
{
    const int Commands = longuse::CommandCount("LONGUSE_IN_MEMORY_COMMANDS", 2000);
    ASSERT_GT(Commands, WarmUp);
    auto Display = std::make_unique<vcl::HeadlessDisplay>();
    CommandLoop Loop(*Display, Commands);
    Display->SetUser([&] { return Loop.NextMove(); });
    ASSERT_EQ(vcl::RunProgram(std::move(Display)), 0);
    ASSERT_EQ(Loop.Done(), Commands);
    const std::size_t AfterWarmUp = Loop.Heap()[WarmUp];
    const std::size_t AtEnd = Loop.Heap().back();
    std::cout << "in-memory display: " << Commands << " commands; heap in use after " << WarmUp << ": "
              << AfterWarmUp << " bytes, after " << Commands << ": " << AtEnd << " bytes\n";
    // A block kept by every command, or by one in a few dozen, would pass a byte a command; a
    // cache that fills once in a while stays below.
    EXPECT_LT(AtEnd, AfterWarmUp + static_cast<std::size_t>(Commands - WarmUp)) << "the heap grows with use";
}

} // namespace
