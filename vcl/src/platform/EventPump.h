// The loop each real display's NextEvent runs, one shape for all: the events the system has
// are read and handed out one at a time, in order; with none queued, work that has come due is
// done; then the display waits for input until its next due work or the caller's deadline,
// and returns without an event once the deadline has passed or a watched descriptor was
// served. (The in-memory display's waits are its user's, on its own clock.)
#pragma once

#include "platform/Display.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace vcl {

using PumpClock = std::chrono::steady_clock;

// What a display's wait ended with.
struct WaitOutcome
{
    bool Input = false;         // its connection has something to read, or a signal cut it short
    bool WatchesServed = false; // a watched descriptor was readable and served
};

struct PumpSteps
{
    // Reads what the system has and queues the events it makes.
    std::function<void()> ReadPending;
    // Does work that has come due; whether it did any, so that the queue is looked at again.
    std::function<bool()> DoDueWork = [] { return false; };
    // When work next comes due; none: nothing is waiting.
    std::function<std::optional<PumpClock::time_point>()> NextDue = [] { return std::nullopt; };
    // Waits for input until Wake (none: for as long as it takes).
    std::function<WaitOutcome(std::optional<PumpClock::time_point> Wake)> WaitUntil;
};

std::optional<Event> PumpNextEvent(std::deque<Event>& Queue, std::optional<std::chrono::milliseconds> Timeout,
                                   const PumpSteps& Steps);

} // namespace vcl
