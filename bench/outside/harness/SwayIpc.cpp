/*
 * Speaks sway's IPC over a blocking stream socket, taking messages apart in FBuffer because a read
 * may end anywhere within one. Send frames a request, AwaitReply blocks for the next message, and
 * ReadEvents drains what has arrived and keeps the window events. Replies and events share the one
 * buffer, so after SubscribeToWindows a connection should serve ReadEvents only.
 */
#include "SwayIpc.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace outside {
namespace {

constexpr char Magic[] = "i3-ipc";
// The terminating zero is not sent: 6 bytes of magic and two 4-byte numbers make a header of 14.
constexpr size_t MagicSize = sizeof Magic - 1, HeaderSize = MagicSize + 8;
constexpr unsigned RunCommand = 0, Subscribe = 2;
// The top bit marks a message as an event and not a reply.
constexpr unsigned WindowEvent = 0x80000003u;

// The number after "Key": that follows From in sway's JSON.
long NumberAfter(const std::string& Json, size_t From, const std::string& Key)
{
    // The quotes are part of the search, so "id" does not match inside "app_id". If From is npos,
    // as when the enclosing key was missing, nothing is found and the result is 0.
    size_t At = Json.find("\"" + Key + "\":", From);
    // The 3 skips two quotes and the colon, and strtol skips the blank: "x": 12 gives 12.
    return At == std::string::npos ? 0 : std::strtol(Json.c_str() + At + Key.size() + 3, nullptr, 10);
}

std::string StringAfter(const std::string& Json, const std::string& Key)
{
    size_t At = Json.find("\"" + Key + "\":");
    if (At == std::string::npos) return {};
    // Takes the text between the next two quotes and undoes no escapes, which is enough for a
    // plain word such as "close".
    size_t Open = Json.find('"', At + Key.size() + 3);
    size_t Close = Json.find('"', Open + 1);
    return Open == std::string::npos || Close == std::string::npos ? ""
                                                                   : Json.substr(Open + 1, Close - Open - 1);
}

// The container's own id and rectangle come before its children's in the event.
SwayWindowEvent ReadWindowEvent(const std::string& Json, TimePoint At)
{
    SwayWindowEvent Event;
    Event.Change = StringAfter(Json, "change");
    size_t Container = Json.find("\"container\":");
    Event.Id = NumberAfter(Json, Container, "id");
    // Searching from the container onwards keeps x, y, width and height to the first rectangle
    // after it; "window_rect" does not match because of the opening quote.
    size_t Rect = Json.find("\"rect\":", Container);
    Event.X = static_cast<int>(NumberAfter(Json, Rect, "x"));
    Event.Y = static_cast<int>(NumberAfter(Json, Rect, "y"));
    Event.Width = static_cast<int>(NumberAfter(Json, Rect, "width"));
    Event.Height = static_cast<int>(NumberAfter(Json, Rect, "height"));
    Event.At = At;
    return Event;
}

} // namespace

SwayIpc::SwayIpc(const std::string& SocketPath)
{
    FFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // At most one byte less than the field is copied, so the zeroed structure keeps its
    // terminator.
    SocketPath.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (connect(FFd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0)
        throw std::runtime_error("cannot connect to sway's IPC: " + std::string(std::strerror(errno)));
}

SwayIpc::~SwayIpc()
{
    close(FFd);
}

void SwayIpc::Send(unsigned Type, const std::string& Payload)
{
    std::string Message(Magic, MagicSize);
    // Length first, then type, in the machine's byte order, as the protocol has it. The 10
    // characters of ["window"] make a message of 24 bytes.
    const std::uint32_t Header[2] = {static_cast<std::uint32_t>(Payload.size()), Type};
    Message.append(reinterpret_cast<const char*>(Header), sizeof Header);
    Message += Payload;
    if (write(FFd, Message.data(), Message.size()) != static_cast<ssize_t>(Message.size()))
        throw std::runtime_error("sway's IPC went away");
}

std::optional<std::pair<unsigned, std::string>> SwayIpc::TakeMessage()
{
    if (FBuffer.size() < HeaderSize) return std::nullopt;
    std::uint32_t Header[2];
    // Copied out because the numbers start at offset 6, which is not aligned for them.
    std::memcpy(Header, FBuffer.data() + MagicSize, sizeof Header);
    // An incomplete message stays in the buffer untouched until more bytes are appended.
    if (FBuffer.size() < HeaderSize + Header[0]) return std::nullopt;
    std::pair<unsigned, std::string> Message{Header[1], FBuffer.substr(HeaderSize, Header[0])};
    FBuffer.erase(0, HeaderSize + Header[0]);
    return Message;
}

std::pair<unsigned, std::string> SwayIpc::AwaitReply()
{
    TimePoint Deadline = MillisecondsFromNow(10000);
    for (;;) {
        // The buffer is tried before the socket, since an earlier read may have brought the
        // message already. Its type is not checked: whatever comes next counts as the reply.
        if (auto Message = TakeMessage()) return *Message;
        int Left = static_cast<int>(MillisecondsBetween(Clock::now(), Deadline));
        pollfd Readable{FFd, POLLIN, 0};
        char Chunk[4096];
        // The deadline covers the whole reply, not a single read. Time running out and a closed
        // connection both end up as a count of 0.
        ssize_t Count = Left > 0 && poll(&Readable, 1, Left) == 1 ? read(FFd, Chunk, sizeof Chunk) : 0;
        if (Count <= 0) throw std::runtime_error("sway's IPC did not answer");
        FBuffer.append(Chunk, static_cast<size_t>(Count));
    }
}

bool SwayIpc::Command(const std::string& Text)
{
    Send(RunCommand, Text);
    // The text must match to the blank after the colon; one successful result in the reply is
    // enough.
    return AwaitReply().second.find("\"success\": true") != std::string::npos;
}

void SwayIpc::SubscribeToWindows()
{
    Send(Subscribe, "[\"window\"]");
    if (AwaitReply().second.find("true") == std::string::npos)
        throw std::runtime_error("sway refused the window events");
}

std::deque<SwayWindowEvent> SwayIpc::ReadEvents()
{
    char Chunk[16384];
    for (;;) {
        pollfd Readable{FFd, POLLIN, 0};
        if (poll(&Readable, 1, 0) != 1) break;
        ssize_t Count = read(FFd, Chunk, sizeof Chunk);
        if (Count <= 0) throw std::runtime_error("sway's IPC went away");
        FBuffer.append(Chunk, static_cast<size_t>(Count));
    }
    // All events of one call get the same time, taken after the socket was drained.
    TimePoint Now = Clock::now();
    std::deque<SwayWindowEvent> Events;
    while (auto Message = TakeMessage())
        if (Message->first == WindowEvent) Events.push_back(ReadWindowEvent(Message->second, Now));
    return Events;
}

} // namespace outside
