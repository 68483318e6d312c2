// Other descriptors a display's wait serves beside its own connection, such as a bus.
#pragma once

#include <functional>

namespace vcl {

class DisplayWatches
{
public:
    virtual ~DisplayWatches() = default;

    // When Fd has something to read, NextEvent calls Ready and returns without an event, so
    // that the loop looks at its timers again. Only NextEvent's wait serves it. False when
    // the display cannot watch Fd.
    virtual bool WatchDescriptor(int Fd, std::function<void()> Ready) = 0;
    virtual void StopWatching(int Fd) = 0;
};

} // namespace vcl
