// A clipboard owner on the program's server that answers every request for its text with an
// incremental transfer that never ends: each piece the requestor takes is followed by another.
// It serves from a thread of its own, on its own connection, until it goes.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class EndlessClipboard
{
public:
    explicit EndlessClipboard(const std::string& DisplayName);
    ~EndlessClipboard();
    EndlessClipboard(const EndlessClipboard&) = delete;
    EndlessClipboard& operator=(const EndlessClipboard&) = delete;

    // The pieces handed out so far.
    long Pieces() const { return FPieces; }

private:
    void Serve();
    void Answer(const XSelectionRequestEvent& Request);
    void NextPiece(const XPropertyEvent& Taken);

    ::Display* FDisplay;
    Window FWindow;
    Atom FIncr;
    std::atomic<bool> FStop = false;
    std::atomic<long> FPieces = 0;
    std::thread FServer;
};

} // namespace e2e
