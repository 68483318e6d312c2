/*
 * Drives one program through many identical dialog exchanges and gathers the time of each and the
 * resident memory at chosen counts. MeasureCommands builds a Commands object, which starts the
 * program, then calls Next once per command and End last. Every step goes through Attempt, so the
 * first failure is recorded in the result and turns all later steps into no-ops. CommandsTable
 * collects such results by label and works out the medians only when printing.
 */
#include "Commands.h"

#include "Child.h"
#include "Summary.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace outside {
namespace {

// Attempt catches only this type. Other errors, such as a Child that cannot be started, leave
// through the caller.
struct StepFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// After the first command and every power of ten, and after the last.
bool IsReading(int Done, int Count)
{
    // Power stops at the first power of ten not below Done: 10 stays a reading, 50 stops at 100
    // and is none. With a Count of 250 the readings fall after 1, 10, 100 and 250.
    int Power = 1;
    while (Power < Done) Power *= 10;
    return Power == Done || Done == Count;
}

// One program, started and kept running while the commands go on.
class Commands
{
public:
    Commands(Desktop& On, const Program& Measured, const PrivateHome& Home, const RunSettings& Settings)
        : FDesktop(On), FSettings(Settings)
    {
        FResult.Label = Measured.Label;
        // Forget has to come before the start, or a window the program opens quickly could be
        // forgotten with the old ones.
        FDesktop.Forget();
        FRunning = std::make_unique<Child>(Measured.Command, ProgramSettings(On, Home),
                                           Home.LogFile(Measured.Label));
        // Only the main window is awaited with the quiet time, so the first command begins on a
        // window that has finished drawing.
        Attempt([&] { FMain = Await("the main window", Settings.QuietMilliseconds); });
    }

    // The next command, unless one failed before.
    void Next(int Count)
    {
        Attempt([&] {
            // Once throws before anything is stored, so a failed command leaves neither a time nor
            // a memory reading.
            FResult.Milliseconds.push_back(Once());
            const int Done = static_cast<int>(FResult.Milliseconds.size());
            if (IsReading(Done, Count)) FResult.Resident.emplace_back(Done, FRunning->ResidentKilobytes());
        });
    }

    CommandsResult End()
    {
        // Skipped after an earlier failure. The program is then still running and is ended by
        // Child's destructor when this object goes.
        Attempt([&] {
            FDesktop.RequestClose(FMain);
            std::optional<int> Exit = FRunning->Wait(Deadline());
            if (!Exit) throw StepFailed("the program did not end");
            if (*Exit != 0) throw StepFailed("exit code " + std::to_string(*Exit));
            FResult.Ok = true;
        });
        return FResult;
    }

private:
    template <typename Step> void Attempt(Step Go)
    {
        // The first failure is kept, with the number of finished commands, for example "the dialog
        // after Alt+R did not appear after 12 commands".
        if (!FResult.Failure.empty()) return;
        try {
            Go();
        } catch (const StepFailed& Failed) {
            FResult.Failure =
                Failed.what() + (" after " + std::to_string(FResult.Milliseconds.size()) + " commands");
        }
    }

    // From Alt+R on the main window until the message box is gone. Each window is given the
    // keyboard before its keys, also under a window manager, which may move the focus later
    // than the keys come: they would go to the window before it.
    double Once()
    {
        // The main window gets the keyboard before the clock is read, so this focusing is not
        // timed; the two later Focus calls are part of the command's time.
        FDesktop.Focus(FMain);
        const TimePoint Asked = Clock::now();
        FDesktop.Type(Key::AltR);
        const SeenWindow Dialog = Await("the dialog after Alt+R");
        FDesktop.Focus(Dialog);
        FDesktop.TypeDigits("42");
        FDesktop.Type(Key::Return);
        const SeenWindow Box = Await("the message box after Enter");
        FDesktop.Focus(Box);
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

    // Counted from the moment of the call, so each wait gets the full step time, not a share of
    // one limit for the whole command.
    TimePoint Deadline() const { return MillisecondsFromNow(FSettings.StepMilliseconds); }

    Desktop& FDesktop;
    const RunSettings& FSettings;
    std::unique_ptr<Child> FRunning;
    SeenWindow FMain;
    CommandsResult FResult;
};

// The first From to To of each run's commands (counted from the end when negative).
std::vector<double> Slices(const std::vector<std::vector<double>>& Runs, long From, long To)
{
    std::vector<double> Taken;
    for (const std::vector<double>& Run : Runs) {
        const long Size = static_cast<long>(Run.size());
        // Both ends are clamped to the run. From -100 in a run of 250 begins at 150; in a run of
        // 40 it gives -60, which becomes 0, so the whole run is taken. A To of LONG_MAX means up
        // to the end.
        const long Begin = std::clamp(From < 0 ? Size + From : From, 0L, Size);
        const long End = std::clamp(To < 0 ? Size + To : To, Begin, Size);
        Taken.insert(Taken.end(), Run.begin() + Begin, Run.begin() + End);
    }
    return Taken;
}

} // namespace

CommandsResult MeasureCommands(Desktop& On, const Program& Measured, const PrivateHome& Home,
                               const RunSettings& Settings, int Count)
{
    Commands User(On, Measured, Home, Settings);
    for (int Done = 0; Done < Count; ++Done) User.Next(Count);
    return User.End();
}

void CommandsTable::Add(const CommandsResult& Run)
{
    // The times of failed runs count too: the commands finished before the failure go into the
    // figures, and only the "runs ok" column tells the difference.
    Figures& F = FFigures[Run.Label];
    F.Runs.push_back(Run.Milliseconds);
    for (const auto& [Done, Kilobytes] : Run.Resident)
        F.ResidentMebibytes[Done].push_back(static_cast<double>(Kilobytes) / 1024);
    if (Run.Ok) ++F.Ok;
}

void CommandsTable::Print(std::ostream& Out) const
{
    auto All = [](const Figures& F) { return Slices(F.Runs, 0, LONG_MAX); };
    const auto Floor = FFigures.find(FFloor);
    const Spread FloorSpread = Floor == FFigures.end() ? Spread{} : SpreadOf(All(Floor->second));
    Out << "| program | runs ok | commands | per command ms | first 10 | last 100 | median /floor | VmRSS "
           "MiB "
           "after commands (median of the runs) |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    // Rows follow the order of the labels given, not the map's alphabetical one, and a label
    // without runs gets no row.
    for (const std::string& Label : FLabels) {
        const auto Found = FFigures.find(Label);
        if (Found == FFigures.end()) continue;
        const Figures& F = Found->second;
        const Spread Each = SpreadOf(All(F));
        std::string Resident;
        for (const auto& [Done, Mebibytes] : F.ResidentMebibytes)
            Resident += (Resident.empty() ? "" : ", ") + std::to_string(Done) + ": " +
                        Format("%.1f", SpreadOf(Mebibytes).Median);
        // The ratio stays blank for the floor itself, when either side has no figures, and when
        // the floor's median is 0, which cannot divide.
        const bool Divided = FloorSpread.Known && Each.Known && Label != FFloor && FloorSpread.Median > 0;
        Out << "| " << Label << " | " << F.Ok << "/" << F.Runs.size() << " | " << All(F).size() << " | "
            << Cell(Each, "%.2f") << " | " << Cell(SpreadOf(Slices(F.Runs, 0, 10)), "%.2f") << " | "
            << Cell(SpreadOf(Slices(F.Runs, -100, LONG_MAX)), "%.2f") << " | "
            << (Divided ? Format("%.2f", Each.Median / FloorSpread.Median) : "") << " | "
            << (Resident.empty() ? "n/a" : Resident) << " |\n";
    }
}

} // namespace outside
