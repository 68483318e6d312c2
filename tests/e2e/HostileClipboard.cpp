/*
 * Owns the CLIPBOARD selection and answers requests for it from a thread, either with one very
 * large property or with an incremental transfer that has no last piece. The constructor finishes
 * its own Xlib calls before the thread starts; from then on only the thread uses the connection,
 * until the destructor has joined it. Serve hands requests to Answer and property deletions to
 * NextPiece, and the counters are atomic because other threads read them.
 */
#include "HostileClipboard.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <stdexcept>

namespace e2e {
namespace {

// As big as a piece of a real transfer.
const std::string Piece(64 * 1024, '7');

} // namespace

HostileClipboard::HostileClipboard(const std::string& DisplayName, Kind Behaviour, std::size_t OversizedBytes)
    : FDisplay(XOpenDisplay(DisplayName.c_str())), FKind(Behaviour), FOversizedBytes(OversizedBytes)
{
    if (!FDisplay) throw std::runtime_error("cannot connect to " + DisplayName);
    FWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
    FIncr = XInternAtom(FDisplay, "INCR", False);
    XSetSelectionOwner(FDisplay, XInternAtom(FDisplay, "CLIPBOARD", False), FWindow, CurrentTime);
    // Waits until the server has handled the ownership request, so a paste made right after
    // construction already finds this owner.
    XSync(FDisplay, False);
    FServer = std::thread([this] { Serve(); });
}

HostileClipboard::~HostileClipboard()
{
    // The thread must end before the connection it uses is closed; when idle it sees the flag
    // within about 20 ms.
    FStop = true;
    FServer.join();
    XCloseDisplay(FDisplay);
}

void HostileClipboard::Serve()
{
    pollfd Connection{ConnectionNumber(FDisplay), POLLIN, 0};
    while (!FStop) {
        // XPending comes before poll because events Xlib has already read into its queue no longer
        // make the socket readable.
        if (XPending(FDisplay) == 0) {
            poll(&Connection, 1, 20);
            continue;
        }
        XEvent E;
        XNextEvent(FDisplay, &E);
        if (E.type == SelectionRequest) Answer(E.xselectionrequest);
        // Writing a piece raises a PropertyNotify too, with state PropertyNewValue; answering only
        // deletions keeps the thread from replying to itself.
        if (E.type == PropertyNotify && E.xproperty.state == PropertyDelete) NextPiece(E.xproperty);
    }
}

// Endless: the text comes in pieces, INCR says, and the pieces follow as the requestor deletes
// them. Oversized: the text is there whole.
void HostileClipboard::Answer(const XSelectionRequestEvent& Request)
{
    const auto Asked = std::chrono::steady_clock::now();
    if (FKind == Kind::Oversized) {
        WriteOversized(Request);
    } else {
        // Watching must begin before the INCR property is written, or the requestor could delete
        // it unseen and the first piece would never follow.
        XSelectInput(FDisplay, Request.requestor, PropertyChangeMask);
        const long Size = 1L << 30;
        XChangeProperty(FDisplay, Request.requestor, Request.property, FIncr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&Size), 1);
    }
    XEvent Reply{};
    Reply.xselection.type = SelectionNotify;
    Reply.xselection.requestor = Request.requestor;
    Reply.xselection.selection = Request.selection;
    Reply.xselection.target = Request.target;
    Reply.xselection.property = Request.property;
    Reply.xselection.time = Request.time;
    XSendEvent(FDisplay, Request.requestor, False, NoEventMask, &Reply);
    XFlush(FDisplay);
    const long Took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Asked)
            .count();
    // Loading and storing separately is enough, as only this thread writes FFastest. It starts at
    // LONG_MAX, so the first answer always replaces it.
    FFastest = std::min(FFastest.load(), Took);
    ++FAnswers;
}

// A request holds what the server's largest request does: the property grows by appending,
// in as few requests as that allows, each of which the server copies the whole property for.
void HostileClipboard::WriteOversized(const XSelectionRequestEvent& Request)
{
    const long Words =
        XExtendedMaxRequestSize(FDisplay) > 0 ? XExtendedMaxRequestSize(FDisplay) : XMaxRequestSize(FDisplay);
    // Request sizes are in 4-byte words, and 1024 bytes are left for the request's header: 65535
    // words give blocks of 261116 bytes. A text of 600000 bytes then goes as 261116, 261116 and
    // 77768.
    const std::string Block(static_cast<std::size_t>(Words) * 4 - 1024, '7');
    const Atom Utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
    for (std::size_t Written = 0; Written < FOversizedBytes; Written += Block.size())
        XChangeProperty(FDisplay, Request.requestor, Request.property, Utf8, 8,
                        Written == 0 ? PropModeReplace : PropModeAppend,
                        reinterpret_cast<const unsigned char*>(Block.data()),
                        static_cast<int>(std::min(Block.size(), FOversizedBytes - Written)));
}

// A piece of length zero would end an incremental transfer; this one is always 65536 bytes, so the
// requestor is never told to stop.
void HostileClipboard::NextPiece(const XPropertyEvent& Taken)
{
    XChangeProperty(FDisplay, Taken.window, Taken.atom, XInternAtom(FDisplay, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(Piece.data()),
                    static_cast<int>(Piece.size()));
    XFlush(FDisplay);
    ++FPieces;
}

} // namespace e2e
