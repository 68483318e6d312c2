// What a long text costs once the accessibility bridge is registered: the dialog's box holds
// 32,767 characters (the user's limit) and the user presses three Backspaces and types three
// digits, with and without the bridge's work at each turn of the loop (the change tracker,
// which compares the tree with how it was and finds what happened to the text). Then what
// the calls a client makes most on such a box cost: an insert, and the offset at a point
// outside the text. Prints the times and the ratio of the keys with the bridge to without;
// the keys should cost at most twice as much with it.
#include "HeadlessProgram.h"
#include "accessibility/AccessibleText.h"
#include "accessibility/ChangeTracker.h"
#include "forms/LoopObserver.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The bridge's work at each turn once it is registered, without a bus to send it on.
class TrackingObserver : public vcl::LoopObserver
{
public:
    void LoopTurn() override { Events += Tracker.Changes().size(); }

    vcl::a11y::ChangeTracker Tracker;
    std::size_t Events = 0;
};

double Seconds(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

struct Figures
{
    double Without = 0;
    double With = 0;
    double Insert = 0;
    double Outside = 0;
    int Found = 0;
};

// The box that has the focus in the dialog, with the longest text the user can give it.
TEdit& LongTextBox()
{
    auto* Box = dynamic_cast<TEdit*>(Screen->ActiveForm()->ActiveControl());
    Box->SetText(std::string(TEdit::DefaultMaxLength, '7'));
    return *Box;
}

// Three Backspaces and three digits at the end of the text, Rounds times; the time they take
// is added to Total.
void AddKeys(std::vector<std::function<void()>>& Moves, vcl::HeadlessDisplay& D, int Rounds, double& Total)
{
    auto Started = std::make_shared<Clock::time_point>();
    Moves.push_back([Started] { *Started = Clock::now(); });
    for (int I = 0; I < Rounds; ++I) {
        for (int K = 0; K < 3; ++K) Moves.push_back([&D] { D.PressKey(VK_BACK, 0, ""); });
        for (const char* Digit : {"1", "2", "3"}) Moves.push_back([&D, Digit] { D.Type(Digit); });
    }
    Moves.push_back([Started, &Total] { Total = Seconds(*Started); });
}

// What a client's calls cost on the box: an insert, and the offset at a point outside it.
void TimeCalls(TEdit& Box, Figures& Out)
{
    Box.SetText(std::string(TEdit::DefaultMaxLength - 1, '7'));
    auto Start = Clock::now();
    vcl::a11y::ReplaceCharacters(Box, 100, 100, "9");
    Out.Insert = Seconds(Start);
    const TRect Extents = vcl::a11y::RangeExtents(Box, 0, -1);
    Start = Clock::now();
    Out.Found = vcl::a11y::OffsetAtPoint(Box, {Extents.Left - 10, Extents.Top - 10});
    Out.Outside = Seconds(Start);
}

} // namespace

int main()
{
    constexpr int Rounds = 200;
    bench::HeadlessProgram Program;
    Program.ShowMainForm();
    vcl::HeadlessDisplay& D = Program.Display();
    TrackingObserver Bridge;
    Figures Out;
    TEdit* Box = nullptr;
    std::vector<std::function<void()>> Moves = {
        [&] { D.PressKey('R', vcl::ModAlt, "r"); },
        [&] {
            Box = &LongTextBox();
            D.PressKey(VK_END, 0, "");
        },
    };
    AddKeys(Moves, D, Rounds, Out.Without);
    Moves.push_back([&] {
        vcl::SetLoopObserver(&Bridge);
        Bridge.Tracker.Changes();
    });
    AddKeys(Moves, D, Rounds, Out.With);
    Moves.push_back([&] {
        TimeCalls(*Box, Out);
        vcl::SetLoopObserver(nullptr);
        D.PressKey(VK_ESCAPE, 0, "\x1b");
    });
    // The message that follows the dialog, dismissed.
    Moves.push_back([&] { D.PressKey(VK_RETURN, 0, "\r"); });
    Program.Perform(Moves);

    constexpr double Milli = 1000;
    std::printf("| measure (box of %d characters) | ms |\n|---|---|\n", TEdit::DefaultMaxLength);
    std::printf("| 3 Backspaces and 3 digits, no bridge (mean of %d) | %.3f |\n", Rounds,
                Milli * Out.Without / Rounds);
    std::printf("| 3 Backspaces and 3 digits, bridge registered (mean of %d) | %.3f |\n", Rounds,
                Milli * Out.With / Rounds);
    std::printf("| one insert from the bus | %.3f |\n", Milli * Out.Insert);
    std::printf("| offset at a point outside the text (answer %d) | %.3f |\n", Out.Found,
                Milli * Out.Outside);
    std::printf("\nkeys with the bridge / without: %.2f (at most 2 wanted); %zu events told\n",
                Out.With / Out.Without, Bridge.Events);
    return Out.With <= 2 * Out.Without ? 0 : 1;
}
