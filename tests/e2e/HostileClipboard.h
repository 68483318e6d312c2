// A clipboard owner on the program's server that gives more than anyone should take. Endless
// answers every request for its text with an incremental transfer that never ends: each piece
// the requestor takes is followed by another. Oversized writes the whole text at once, as one
// property of the given size, before it answers. It serves from a thread of its own, on its own
// connection, until it goes.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>

namespace e2e {

class HostileClipboard
{
public:
    enum class Kind
    {
        Endless,
        Oversized,
    };
    HostileClipboard(const std::string& DisplayName, Kind Behaviour, std::size_t OversizedBytes = 0);
    ~HostileClipboard();
    HostileClipboard(const HostileClipboard&) = delete;
    HostileClipboard& operator=(const HostileClipboard&) = delete;

    // The requests answered and the pieces handed out so far, and the shortest time an answer
    // took from its request (an oversized text is written first), in milliseconds.
    long Answers() const { return FAnswers; }
    long FastestAnswerMilliseconds() const { return FFastest; }
    long Pieces() const { return FPieces; }

private:
    void Serve();
    void Answer(const XSelectionRequestEvent& Request);
    void WriteOversized(const XSelectionRequestEvent& Request);
    void NextPiece(const XPropertyEvent& Taken);

    ::Display* FDisplay;
    Window FWindow;
    Atom FIncr;
    Kind FKind;
    std::size_t FOversizedBytes;
    std::atomic<bool> FStop = false;
    std::atomic<long> FAnswers = 0;
    std::atomic<long> FFastest = LONG_MAX;
    std::atomic<long> FPieces = 0;
    std::thread FServer;
};

} // namespace e2e
