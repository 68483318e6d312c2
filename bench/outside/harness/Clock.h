// The one clock every measurement reads: monotonic, so that a change of the wall clock
// during a run moves nothing.
#pragma once

#include <chrono>

namespace outside {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

inline double MillisecondsBetween(TimePoint From, TimePoint To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

inline TimePoint MillisecondsFromNow(int Milliseconds)
{
    return Clock::now() + std::chrono::milliseconds(Milliseconds);
}

} // namespace outside
