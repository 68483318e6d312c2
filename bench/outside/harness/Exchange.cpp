#include "Exchange.h"

#include "Child.h"

#include <stdexcept>

namespace outside {
namespace {

// Every program types through the input method a plain installation gives it: no input
// method server named by XMODIFIERS, and GTK's own simple one. Another package on the machine
// must not change the figures (fcitx5's GTK module claims every locale and costs GTK 6 ms
// and 2 MB in the dialog).
const std::vector<std::string> PlainInput = {"XMODIFIERS", "GTK_IM_MODULE=gtk-im-context-simple"};

struct StepFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Run
{
public:
    Run(Desktop& On, const Program& Measured, const PrivateHome& Home, const RunSettings& Settings)
        : FDesktop(On), FProgram(Measured), FHome(Home), FSettings(Settings)
    {
    }

    RunResult Go()
    {
        RunResult Result;
        FDesktop.Forget();
        const std::vector<std::string> Settings = ProgramSettings(FDesktop, FHome);
        TimePoint Started = Clock::now();
        Child Measured(FProgram.Command, Settings, FHome.LogFile(FProgram.Label));
        try {
            SeenWindow Main = Await("the main window");
            Result.MainMapped = MillisecondsBetween(Started, Main.Mapped);
            Result.MainDrawn = MillisecondsBetween(Started, Main.Drawn);
            if (FProgram.Form == Shape::Exchange) {
                TimePoint Asked = TypeInto(Main, Key::AltR);
                SeenWindow Dialog = Await("the dialog after Alt+R");
                Result.DialogMapped = MillisecondsBetween(Asked, Dialog.Mapped);
                Result.DialogDrawn = MillisecondsBetween(Asked, Dialog.Drawn);
                Result.PeakKilobytes = Measured.PeakResidentKilobytes();
                TypeInto(Dialog, Key::Escape);
                SeenWindow Box = Await("the message box after Esc");
                TypeInto(Box, Key::Return);
                if (!FDesktop.AwaitGone(Box, Deadline()))
                    throw StepFailed("the message box stayed after Enter");
                FDesktop.RequestClose(Main);
            } else {
                Result.PeakKilobytes = Measured.PeakResidentKilobytes();
                TypeInto(Main, Key::Return);
            }
            std::optional<int> Exit = Measured.Wait(Deadline());
            if (!Exit) throw StepFailed("the program did not end");
            if (*Exit != 0) throw StepFailed("exit code " + std::to_string(*Exit));
            Result.MaxResidentKilobytes = Measured.MaxResidentKilobytes();
            Result.Ok = true;
        } catch (const StepFailed& Failed) {
            Result.Failure = Failed.what();
        }
        return Result;
    }

private:
    TimePoint Deadline() const { return MillisecondsFromNow(FSettings.StepMilliseconds); }

    SeenWindow Await(const std::string& What)
    {
        std::optional<SeenWindow> Seen = FDesktop.AwaitNewWindow(FSettings.QuietMilliseconds, Deadline());
        if (!Seen) throw StepFailed(What + " did not appear");
        return *Seen;
    }

    // Without a window manager nothing gives a new window the keyboard: the user clicks it.
    // Returns the moment just before the key went out: were the harness held up after sending
    // it, a time taken later would leave part of the program's answer out.
    TimePoint TypeInto(const SeenWindow& Window, Key Pressed)
    {
        if (!FDesktop.Managed()) FDesktop.Focus(Window);
        TimePoint Sent = Clock::now();
        FDesktop.Type(Pressed);
        return Sent;
    }

    Desktop& FDesktop;
    const Program& FProgram;
    const PrivateHome& FHome;
    const RunSettings& FSettings;
};

} // namespace

std::vector<std::string> ProgramSettings(const Desktop& On, const PrivateHome& Home)
{
    std::vector<std::string> Settings = Home.Settings();
    Settings.insert(Settings.end(), PlainInput.begin(), PlainInput.end());
    for (const std::string& Setting : On.Settings()) Settings.push_back(Setting);
    return Settings;
}

RunResult MeasureRun(Desktop& On, const Program& Measured, const PrivateHome& Home,
                     const RunSettings& Settings)
{
    return Run(On, Measured, Home, Settings).Go();
}

} // namespace outside
