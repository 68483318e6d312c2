// A monkey at the in-memory display: random keys, typed and committed text, clicks anywhere,
// close requests, focus changes, clipboard contents and time passing, against the real
// application. After every event the invariants are checked. Closing the main window ends
// the program, with 0; the monkey then starts it again until its events are spent.
//
// MONKEY_EVENTS sets how many events (10,000 here; tests/monkey/run sends 100,000), and
// MONKEY_SEED the seed, which every run prints so that a failure can be replayed.
#include "MonkeyMoves.h"
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <regex>
#include <set>

namespace {

struct Figures
{
    long Events = 0;
    int Runs = 0;
    int Dialogs = 0;
    int ValueBoxes = 0;
    int ErrorBoxes = 0;
};

long FromEnvironment(const char* Name, long Default)
{
    const char* Value = std::getenv(Name);
    return Value ? std::atol(Value) : Default;
}

// The application's state as the user sees it, checked whenever the program waits.
class Invariants
{
public:
    explicit Invariants(Figures& Counts) : FCounts(Counts) {}

    // Surfaces are numbered afresh on each program's display.
    void NewProgram() { FSeen.clear(); }

    // Empty while everything holds; otherwise what does not.
    std::string Check(const vcl::HeadlessDisplay& Display)
    {
        int Dialogs = 0;
        std::vector<TForm*> Up;
        for (int I = 0; I < Screen->FormCount(); ++I) {
            TForm* Form = Screen->Forms(I);
            if (dynamic_cast<TOptionForm*>(Form)) ++Dialogs;
            if (Form != Application->MainForm() && Form->Visible()) Up.push_back(Form);
        }
        if (Dialogs > 1) return std::to_string(Dialogs) + " option dialogs exist";
        TForm* Main = Application->MainForm();
        if (Main->Enabled() != Up.empty())
            return Up.empty() ? "the main window is disabled with nothing up"
                              : "the main window is enabled under a dialog or box";
        if (Up.empty() && Screen->FormCount() != 1) return "a dialog or box outlived its command";
        if (std::string Usable = CheckOneUsableWindow(Display, Up); !Usable.empty()) return Usable;
        for (TForm* Form : Up)
            if (std::string Seen = See(*Form); !Seen.empty()) return Seen;
        return {};
    }

private:
    // Exactly one window takes input, the top one, and it has the keyboard focus.
    static std::string CheckOneUsableWindow(const vcl::HeadlessDisplay& Display,
                                            const std::vector<TForm*>& Up)
    {
        TForm* Usable = Up.empty() ? Application->MainForm() : nullptr;
        for (TForm* Form : Up) {
            if (!Form->Enabled()) continue;
            if (Usable) return "two windows take input";
            Usable = Form;
        }
        if (!Usable) return "no window takes input";
        if (Display.Focused() != Usable->Window()->Surface) return "the window that takes input has no focus";
        return {};
    }

    // A window seen for the first time: a dialog is counted, a box's text read.
    std::string See(const TForm& Form)
    {
        if (!FSeen.insert(Form.Window()->Surface).second) return {};
        if (dynamic_cast<const TOptionForm*>(&Form)) {
            ++FCounts.Dialogs;
            return {};
        }
        std::optional<std::string> Text = test::UserSession::MessageText(&Form);
        if (!Text) return "a window that is neither the dialog nor a box: " + std::string(Form.Caption());
        std::replace(Text->begin(), Text->end(), '\n', ' ');
        static const std::regex Decimal("0|-?[1-9][0-9]*");
        static const std::regex ConversionError("'.*' is not a valid integer value");
        if (std::regex_match(*Text, Decimal)) {
            ++FCounts.ValueBoxes;
        } else if (std::regex_match(*Text, ConversionError)) {
            ++FCounts.ErrorBoxes;
        } else {
            return "a box says: " + *Text;
        }
        return {};
    }

    Figures& FCounts;
    std::set<vcl::SurfaceId> FSeen;
};

class Monkey
{
public:
    Monkey(std::uint64_t Seed, long Budget) : FMoves(Seed), FBudget(Budget), FInvariants(FCounts) {}

    // Runs the program until the main window is closed; false once the events are spent.
    bool RunProgram()
    {
        auto Owned = std::make_unique<vcl::HeadlessDisplay>();
        FDisplay = Owned.get();
        FDisplay->SetUser([this] { return NextMove(); });
        FWindDownMoves = 0;
        FInvariants.NewProgram();
        ++FCounts.Runs;
        EXPECT_EQ(vcl::RunProgram(std::move(Owned)), 0) << Replay();
        return !FFailed && FCounts.Events < FBudget;
    }

    const Figures& Counts() const { return FCounts; }
    bool Failed() const { return FFailed; }

private:
    bool NextMove()
    {
        if (std::string Broken = FFailed ? "" : FInvariants.Check(*FDisplay); !Broken.empty()) {
            ADD_FAILURE() << Broken << "\n" << Replay();
            FFailed = true;
        }
        if (FFailed || FCounts.Events >= FBudget) return WindDown();
        Remember(FMoves.Send(*FDisplay));
        ++FCounts.Events;
        return true;
    }

    // Dismisses whatever is up, then closes the main window.
    bool WindDown()
    {
        TForm* Active = test::UserSession::ActiveForm();
        if (Active == Application->MainForm() && Screen->FormCount() == 1)
            FDisplay->RequestClose(Active->Window()->Surface);
        else
            FDisplay->PressKey(VK_ESCAPE, 0, "\x1b");
        return ++FWindDownMoves < 100;
    }

    void Remember(std::string Move)
    {
        FRecent.push_back(std::to_string(FCounts.Events + 1) + ": " + std::move(Move));
        if (FRecent.size() > 12) FRecent.pop_front();
    }

    std::string Replay() const
    {
        std::string Text = "seed " + std::to_string(FMoves.Seed()) + ", after event " +
                           std::to_string(FCounts.Events) + "; the last events:";
        for (const std::string& Move : FRecent) Text += "\n  " + Move;
        return Text;
    }

    monkey::MonkeyMoves FMoves;
    long FBudget;
    Figures FCounts;
    Invariants FInvariants;
    vcl::HeadlessDisplay* FDisplay = nullptr;
    std::deque<std::string> FRecent;
    int FWindDownMoves = 0;
    bool FFailed = false;
};

TEST(Monkey, RandomEventsBreakNothing)
{
    const auto Seed = static_cast<std::uint64_t>(FromEnvironment("MONKEY_SEED", 20261222));
    const long Events = FromEnvironment("MONKEY_EVENTS", 10000);
    std::cout << "monkey: seed " << Seed << " (MONKEY_SEED replays it), " << Events << " events\n";
    Monkey Player(Seed, Events);
    while (Player.RunProgram()) {
    }
    const Figures& Counts = Player.Counts();
    std::cout << "monkey: " << Counts.Events << " events sent over " << Counts.Runs << " program runs; "
              << Counts.Dialogs << " dialogs opened, " << Counts.ValueBoxes << " value boxes, "
              << Counts.ErrorBoxes << " error boxes\n";
    EXPECT_EQ(Counts.Events, Events);
    EXPECT_EQ(Counts.ValueBoxes, Counts.Dialogs) << "every dialog ends with one box of its value";
}

} // namespace
