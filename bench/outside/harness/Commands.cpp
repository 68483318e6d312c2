#include "Commands.h"

#include "Child.h"
#include "Summary.h"

#include <algorithm>
#include <stdexcept>

namespace outside {
namespace {

struct StepFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// After the first command and every power of ten, and after the last.
bool IsReading(int Done, int Count)
{
    int Power = 1;
    while (Power < Done) Power *= 10;
    return Power == Done || Done == Count;
}

class Commands
{
public:
    Commands(Desktop& On, const RunSettings& Settings) : FDesktop(On), FSettings(Settings) {}

    // One command, from Alt+R on the main window until the message box is gone; returns
    // its milliseconds.
    double Once(const SeenWindow& Main)
    {
        FocusUnmanaged(FDesktop, Main);
        const TimePoint Asked = Clock::now();
        FDesktop.Type(Key::AltR);
        const SeenWindow Dialog = Await("the dialog after Alt+R");
        FocusUnmanaged(FDesktop, Dialog);
        FDesktop.TypeDigits("42");
        FDesktop.Type(Key::Return);
        const SeenWindow Box = Await("the message box after Enter");
        FocusUnmanaged(FDesktop, Box);
        FDesktop.Type(Key::Return);
        if (!FDesktop.AwaitGone(Box, Deadline())) throw StepFailed("the message box stayed after Enter");
        return MillisecondsBetween(Asked, Clock::now());
    }

    SeenWindow Await(const std::string& What, int QuietMilliseconds = 0)
    {
        std::optional<SeenWindow> Seen = FDesktop.AwaitNewWindow(QuietMilliseconds, Deadline());
        if (!Seen) throw StepFailed(What + " did not appear");
        return *Seen;
    }

private:
    TimePoint Deadline() const { return MillisecondsFromNow(FSettings.StepMilliseconds); }

    Desktop& FDesktop;
    const RunSettings& FSettings;
};

std::string ResidentCells(const CommandsResult& R)
{
    std::string Cells;
    for (const auto& [Done, Kilobytes] : R.Resident)
        Cells += (Cells.empty() ? "" : ", ") + std::to_string(Done) + ": " +
                 Format("%.1f", static_cast<double>(Kilobytes) / 1024);
    return Cells.empty() ? "n/a" : Cells;
}

std::vector<double> Slice(const std::vector<double>& All, size_t From, size_t To)
{
    From = std::min(From, All.size());
    To = std::min(To, All.size());
    return {All.begin() + static_cast<long>(From), All.begin() + static_cast<long>(To)};
}

} // namespace

CommandsResult MeasureCommands(Desktop& On, const Program& Measured, const PrivateHome& Home,
                               const RunSettings& Settings, int Count)
{
    CommandsResult Result;
    Result.Label = Measured.Label;
    On.Forget();
    Child Running(Measured.Command, ProgramSettings(On, Home), Home.LogFile(Measured.Label));
    Commands User(On, Settings);
    try {
        const SeenWindow Main = User.Await("the main window", Settings.QuietMilliseconds);
        for (int Done = 1; Done <= Count; ++Done) {
            Result.Milliseconds.push_back(User.Once(Main));
            if (IsReading(Done, Count)) Result.Resident.emplace_back(Done, Running.ResidentKilobytes());
        }
        On.RequestClose(Main);
        std::optional<int> Exit = Running.Wait(MillisecondsFromNow(Settings.StepMilliseconds));
        if (!Exit) throw StepFailed("the program did not end");
        if (*Exit != 0) throw StepFailed("exit code " + std::to_string(*Exit));
        Result.Ok = true;
    } catch (const StepFailed& Failed) {
        Result.Failure =
            Failed.what() + (" after " + std::to_string(Result.Milliseconds.size()) + " commands");
    }
    return Result;
}

void PrintCommands(std::ostream& Out, const std::vector<CommandsResult>& Results, const std::string& Floor)
{
    const auto FloorResult = std::find_if(Results.begin(), Results.end(),
                                          [&](const CommandsResult& R) { return R.Label == Floor; });
    const Spread FloorSpread = FloorResult == Results.end() ? Spread{} : SpreadOf(FloorResult->Milliseconds);
    Out << "| program | commands done | per command ms | first 10 | last 100 | median /floor | VmRSS MiB "
           "after "
           "commands |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const CommandsResult& R : Results) {
        const std::vector<double>& All = R.Milliseconds;
        const Spread Each = SpreadOf(All);
        const bool Divided = FloorSpread.Known && Each.Known && &R != &*FloorResult;
        Out << "| " << R.Label << " | " << All.size() << (R.Ok ? "" : " (" + R.Failure + ")") << " | "
            << Cell(Each, "%.2f") << " | " << Cell(SpreadOf(Slice(All, 0, 10)), "%.2f") << " | "
            << Cell(SpreadOf(Slice(All, All.size() - std::min<size_t>(All.size(), 100), All.size())), "%.2f")
            << " | " << (Divided ? Format("%.2f", Each.Median / FloorSpread.Median) : "") << " | "
            << ResidentCells(R) << " |\n";
    }
}

} // namespace outside
