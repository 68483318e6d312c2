// A connection to sway's IPC socket (the i3 protocol: "i3-ipc", the payload's length and type,
// a JSON payload). Commands wait for their reply; a connection subscribed to window events
// reads them as they come, without blocking, each stamped when it arrives.
#pragma once

#include "Clock.h"

#include <deque>
#include <optional>
#include <string>

namespace outside {

struct SwayWindowEvent
{
    // "new", "close", "focus", "floating", "move", ...
    std::string Change;
    long Id = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    TimePoint At;
};

class SwayIpc
{
public:
    explicit SwayIpc(const std::string& SocketPath);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    int Fd() const { return FFd; }
    // Runs a command such as "[con_id=4] kill"; whether sway took it.
    bool Command(const std::string& Text);
    // From now on the connection reads window events.
    void SubscribeToWindows();
    // Reads what has come without blocking and returns the window events among it.
    std::deque<SwayWindowEvent> ReadEvents();

private:
    void Send(unsigned Type, const std::string& Payload);
    // The next whole message of the buffer, if it holds one; its type and payload.
    std::optional<std::pair<unsigned, std::string>> TakeMessage();
    std::pair<unsigned, std::string> AwaitReply();

    int FFd = -1;
    std::string FBuffer;
};

} // namespace outside
