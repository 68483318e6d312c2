// The descriptors a display's wait serves beside its own connection (Display::WatchDescriptor),
// for the real displays, which all wait with poll.
#pragma once

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

namespace vcl {

class DescriptorWatches
{
public:
    void Add(int Fd, std::function<void()> Ready)
    {
        Remove(Fd);
        FWatches.push_back({Fd, std::move(Ready)});
    }
    void Remove(int Fd)
    {
        std::erase_if(FWatches, [Fd](const Watch& W) { return W.Fd == Fd; });
    }

    struct Outcome
    {
        bool OwnReady = false; // Own is readable, or a signal cut the wait short
        bool Served = false;   // a watched descriptor was readable and its Ready ran
    };
    // Waits up to Wait milliseconds (-1: no limit) until Own or, with Serve, a watched
    // descriptor is readable, and runs the Ready of each readable one.
    Outcome Wait(int Own, int Wait, bool Serve)
    {
        Polled Result = Poll(Own, Wait, Serve);
        return {Result.OwnReady, Result.RunDue()};
    }

    // The wait without running anything yet, for a display that must finish reading its own
    // connection before a Ready may use it.
    struct Polled
    {
        bool OwnReady = false;
        std::vector<std::function<void()>> Due;
        // Runs the Ready of each readable watched descriptor; whether there was one.
        bool RunDue()
        {
            for (auto& Run : Due) Run();
            return !Due.empty();
        }
    };
    Polled Poll(int Own, int Wait, bool Serve)
    {
        std::vector<pollfd> Fds{{Own, POLLIN, 0}};
        if (Serve)
            for (const Watch& W : FWatches) Fds.push_back({W.Fd, POLLIN, 0});
        const int Ready = poll(Fds.data(), Fds.size(), Wait);
        Polled Result{Ready < 0 ? errno == EINTR : (Fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0, {}};
        if (Ready <= 0) return Result;
        for (std::size_t I = 1; I < Fds.size(); ++I)
            if (Fds[I].revents) Result.Due.push_back(FWatches[I - 1].Ready);
        return Result;
    }

private:
    struct Watch
    {
        int Fd;
        std::function<void()> Ready;
    };
    std::vector<Watch> FWatches;
};

} // namespace vcl
