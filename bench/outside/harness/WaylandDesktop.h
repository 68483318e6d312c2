// A Wayland compositor as the user sees it: a private headless sway, watched from connections
// of the harness's own. New windows and their places come from sway's window events, every
// change of the output's pixels from screen copies with damage (each stamped with the moment
// the compositor showed it), keys through a virtual keyboard (the end-to-end tests' input
// client), close requests through sway's kill, which sends the window's close event.
#pragma once

#include "Child.h"
#include "Desktop.h"
#include "ScreenCopy.h"
#include "SwayIpc.h"
#include "SwaySession.h"

#include <deque>
#include <map>
#include <memory>
#include <set>

namespace outside {

class WaylandDesktop : public Desktop
{
public:
    // InputClient is the virtual keyboard's program.
    WaylandDesktop(const PrivateHome& Home, const std::string& InputClient, int Hertz);

    std::vector<std::string> Settings() const override;
    // sway focuses each new window.
    bool Managed() const override { return true; }
    void Forget() override;
    std::optional<SeenWindow> AwaitNewWindow(int QuietMilliseconds, TimePoint Deadline) override;
    bool AwaitGone(const SeenWindow& Window, TimePoint Deadline) override;
    void Focus(const SeenWindow& Window) override;
    void Type(Key Pressed) override;
    void TypeDigits(const std::string& Digits) override;
    void RequestClose(const SeenWindow& Window) override;

private:
    struct Area
    {
        int X = 0, Y = 0, Width = 0, Height = 0;
        bool Meets(const ScreenChange& Change) const;
    };

    // Handles what has come, then waits for more until the deadline; returns whether any came.
    bool Pump(TimePoint Deadline);
    void Handle(const SwayWindowEvent& Event);
    void Handle(const ScreenChange& Change);
    // Counts a change that meets the watched window as its last.
    void Watch(const ScreenChange& Change);

    SwaySession FSession;
    SwayIpc FEvents, FCommands;
    ScreenCopy FScreen;
    std::unique_ptr<Child> FKeyboard;

    std::map<long, Area> FAreas;
    std::deque<SwayWindowEvent> FMapped;
    std::set<long> FGone;
    // The changes of the last frames: one shown before its window's map event was read counts
    // once that window is watched.
    std::deque<ScreenChange> FRecent;
    std::optional<long> FWatched;
    TimePoint FLastChange;
};

} // namespace outside
