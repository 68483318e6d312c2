/*
 * Drives a private sway session and times when windows appear, finish drawing and vanish. Pump is
 * the only place that waits: it reads window events and screen changes and hands them to the
 * Handle methods, which update the shared maps and queues. The Await methods call Pump until those
 * show what they look for or the deadline passes. While FWatched names a window, Watch moves
 * FLastChange along with the changes inside its area.
 */
#include "WaylandDesktop.h"

#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace outside {
namespace {

// How far back changes are kept for a window that AwaitNewWindow has yet to take up.
constexpr auto RecentTime = std::chrono::seconds(2);

} // namespace

bool WaylandDesktop::Area::Meets(const ScreenChange& C) const
{
    // Both rectangles exclude their far edge: an area at X 100 with Width 50 does not meet a
    // change starting at 150.
    return C.X < X + Width && X < C.X + C.Width && C.Y < Y + Height && Y < C.Y + C.Height;
}

// Two connections to the same socket: a command takes the next message as its reply, which on the
// subscribed connection could be a window event.
WaylandDesktop::WaylandDesktop(const PrivateHome& Home, const std::string& InputClient, int Hertz)
    : FSession(Home, Hertz), FEvents(FSession.Ipc()), FCommands(FSession.Ipc()),
      FScreen(FSession.Runtime(), FSession.Socket())
{
    FEvents.SubscribeToWindows();
    std::vector<std::string> KeyboardSettings = Settings();
    FKeyboard =
        std::make_unique<Child>(std::vector<std::string>{InputClient, std::to_string(SwaySession::Width),
                                                         std::to_string(SwaySession::Height)},
                                KeyboardSettings, Home.LogFile("virtual-input"), -1, true);
    // The input client must report "ok" before a key can be typed.
    if (FKeyboard->ReadLine(MillisecondsFromNow(20000)) != "ok")
        throw std::runtime_error("the virtual keyboard did not start; see " + Home.LogFile("virtual-input"));
}

std::vector<std::string> WaylandDesktop::Settings() const
{
    return {"WAYLAND_DISPLAY=" + FSession.Socket(), "XDG_RUNTIME_DIR=" + FSession.Runtime(), "DISPLAY",
            "VCL_DISPLAY=wayland", "GDK_BACKEND=wayland"};
}

void WaylandDesktop::Forget()
{
    // A deadline already reached makes Pump collect what is waiting without blocking, so that
    // these leftovers are cleared too and not taken for the next program's.
    Pump(Clock::now());
    FMapped.clear();
    FGone.clear();
    FAreas.clear();
    FRecent.clear();
}

// Returns true as soon as anything has arrived, related to the caller's wait or not, and false
// only once the deadline has passed; callers therefore test their own condition again.
bool WaylandDesktop::Pump(TimePoint Deadline)
{
    for (;;) {
        FScreen.PrepareToWait();
        TimePoint Now = Clock::now();
        // The added 1 keeps the timeout above zero while time remains, so the last fraction of a
        // millisecond is slept through and not spun away.
        int Left = Now >= Deadline ? 0 : static_cast<int>(MillisecondsBetween(Now, Deadline)) + 1;
        pollfd Readable[2] = {{FEvents.Fd(), POLLIN, 0}, {FScreen.Fd(), POLLIN, 0}};
        poll(Readable, 2, Left);
        // Window events first: a frame that shows a window comes after its map.
        std::deque<SwayWindowEvent> Events = FEvents.ReadEvents();
        std::deque<ScreenChange> Changes = FScreen.Take(Readable[1].revents & POLLIN);
        // Areas have to be up to date before the changes are tested against them.
        for (const SwayWindowEvent& Event : Events) Handle(Event);
        for (const ScreenChange& Change : Changes) Handle(Change);
        if (!Events.empty() || !Changes.empty() || Clock::now() >= Deadline)
            return !Events.empty() || !Changes.empty();
    }
}

void WaylandDesktop::Handle(const SwayWindowEvent& Event)
{
    if (Event.Change == "close") {
        FGone.insert(Event.Id);
        FAreas.erase(Event.Id);
        return;
    }
    // Any event but "close" refreshes the rectangle, so a moved window is watched at its new
    // place.
    FAreas[Event.Id] = {Event.X, Event.Y, Event.Width, Event.Height};
    if (Event.Change == "new") {
        FMapped.push_back(Event);
        // An id that is mapped again no longer counts as gone.
        FGone.erase(Event.Id);
    }
}

void WaylandDesktop::Handle(const ScreenChange& Change)
{
    // Age is measured against the newest change's own time, not against the present.
    FRecent.push_back(Change);
    while (!FRecent.empty() && FRecent.front().Shown < Change.Shown - RecentTime) FRecent.pop_front();
    Watch(Change);
}

void WaylandDesktop::Watch(const ScreenChange& Change)
{
    if (FWatched && FAreas[*FWatched].Meets(Change)) FLastChange = std::max(FLastChange, Change.Shown);
}

std::optional<SeenWindow> WaylandDesktop::AwaitNewWindow(int QuietMilliseconds, TimePoint Deadline)
{
    while (FMapped.empty())
        if (!Pump(Deadline) && Clock::now() >= Deadline) return std::nullopt;
    SeenWindow Seen;
    Seen.Client = Seen.Shown = static_cast<unsigned long>(FMapped.front().Id);
    Seen.Mapped = FMapped.front().At;
    FMapped.pop_front();
    FWatched = static_cast<long>(Seen.Shown);
    FLastChange = Seen.Mapped;
    // Frames may have shown the window before this call, so recent changes are replayed. With the
    // map at 100 ms, a change at 90 leaves FLastChange at 100 and one at 130 moves it to 130.
    for (const ScreenChange& Change : FRecent) Watch(Change);
    // Each Pump may push FLastChange further, which starts the quiet time anew.
    const bool Settled =
        AwaitQuiet(FLastChange, QuietMilliseconds, Deadline, [this](TimePoint Until) { Pump(Until); });
    // Cleared before either return, so that later changes leave FLastChange alone.
    FWatched.reset();
    if (!Settled) return std::nullopt;
    Seen.Drawn = FLastChange;
    return Seen;
}

bool WaylandDesktop::AwaitGone(const SeenWindow& Window, TimePoint Deadline)
{
    // Ids stay in FGone, so a window that closed before this call is reported at once, unless
    // Forget came between.
    while (!FGone.contains(static_cast<long>(Window.Shown)))
        if (!Pump(Deadline) && Clock::now() >= Deadline) return false;
    return true;
}

void WaylandDesktop::Focus(const SeenWindow& Window)
{
    FCommands.Command("[con_id=" + std::to_string(Window.Shown) + "] focus");
}

void WaylandDesktop::Type(Key Pressed)
{
    // Any key other than these two is typed as Return.
    const char* Chord = Pressed == Key::AltR     ? "key alt+r"
                        : Pressed == Key::Escape ? "key Escape"
                                                 : "key Return";
    if (FKeyboard->Ask(Chord, MillisecondsFromNow(10000)) != "ok")
        throw std::runtime_error("the virtual keyboard did not type");
}

void WaylandDesktop::TypeDigits(const std::string& Digits)
{
    if (FKeyboard->Ask("type " + Digits, MillisecondsFromNow(10000)) != "ok")
        throw std::runtime_error("the virtual keyboard did not type");
}

void WaylandDesktop::RequestClose(const SeenWindow& Window)
{
    // Only a request: the window counts as gone when its "close" event arrives, which AwaitGone
    // waits for.
    FCommands.Command("[con_id=" + std::to_string(Window.Shown) + "] kill");
}

} // namespace outside
