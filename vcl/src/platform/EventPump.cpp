/*
 * Hands out queued events before it does due work, and waits only when neither is left.
 */
#include "platform/EventPump.h"

namespace vcl {

std::optional<Event> PumpNextEvent(std::deque<Event>& Queue, std::optional<std::chrono::milliseconds> Timeout,
                                   const PumpSteps& Steps)
{
    std::optional<PumpClock::time_point> Deadline;
    // Fixed once, so that rounds spent on due work do not stretch the caller's time-out.
    if (Timeout) Deadline = PumpClock::now() + *Timeout;
    for (;;) {
        Steps.ReadPending();
        if (!Queue.empty()) {
            Event Next = std::move(Queue.front());
            Queue.pop_front();
            return Next;
        }
        if (Steps.DoDueWork()) continue;
        std::optional<PumpClock::time_point> Wake = Deadline;
        if (const auto Due = Steps.NextDue(); Due && (!Wake || *Due < *Wake)) Wake = Due;
        const WaitOutcome Waited = Steps.WaitUntil(Wake);
        // A wait that ended at earlier due work goes round again to do it.
        if (Waited.WatchesServed || (!Waited.Input && Wake == Deadline)) return std::nullopt;
    }
}

} // namespace vcl
