/*
 * Takes the CLIPBOARD selection and serves it from a thread by the INCR protocol. Answer announces
 * a transfer in pieces, and from then on each deletion of a property by the requestor makes
 * NextPiece write the same block again. No empty piece is written, which is what would mark the
 * end.
 */
#include "EndlessClipboard.h"

#include <X11/Xatom.h>

#include <poll.h>
#include <stdexcept>

namespace e2e {
namespace {

// As big as a piece of a real transfer.
const std::string Piece(64 * 1024, '7');

} // namespace

EndlessClipboard::EndlessClipboard(const std::string& DisplayName)
    : FDisplay(XOpenDisplay(DisplayName.c_str()))
{
    if (!FDisplay) throw std::runtime_error("cannot connect to " + DisplayName);
    FWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
    FIncr = XInternAtom(FDisplay, "INCR", False);
    XSetSelectionOwner(FDisplay, XInternAtom(FDisplay, "CLIPBOARD", False), FWindow, CurrentTime);
    XSync(FDisplay, False);
    // Started last, when the window and atom are set; from here the connection belongs to the
    // thread until the destructor has joined it.
    FServer = std::thread([this] { Serve(); });
}

EndlessClipboard::~EndlessClipboard()
{
    FStop = true;
    FServer.join();
    XCloseDisplay(FDisplay);
}

void EndlessClipboard::Serve()
{
    pollfd Connection{ConnectionNumber(FDisplay), POLLIN, 0};
    while (!FStop) {
        // Xlib may already hold events in its queue, which poll on the socket would not show. The
        // 20 ms limit lets the loop notice FStop.
        if (XPending(FDisplay) == 0) {
            poll(&Connection, 1, 20);
            continue;
        }
        XEvent E;
        XNextEvent(FDisplay, &E);
        if (E.type == SelectionRequest) Answer(E.xselectionrequest);
        if (E.type == PropertyNotify && E.xproperty.state == PropertyDelete) NextPiece(E.xproperty);
    }
}

// The text comes in pieces, INCR says, and the pieces follow as the requestor deletes them.
void EndlessClipboard::Answer(const XSelectionRequestEvent& Request)
{
    // Selected before the property is written, so that its deletion, the signal for the first
    // piece, cannot be missed.
    XSelectInput(FDisplay, Request.requestor, PropertyChangeMask);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    const long Size = 1L << 30;
    XChangeProperty(FDisplay, Request.requestor, Request.property, FIncr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&Size), 1);
    XEvent Reply{};
    Reply.xselection.type = SelectionNotify;
    Reply.xselection.requestor = Request.requestor;
    Reply.xselection.selection = Request.selection;
    Reply.xselection.target = Request.target;
    Reply.xselection.property = Request.property;
    Reply.xselection.time = Request.time;
    XSendEvent(FDisplay, Request.requestor, False, NoEventMask, &Reply);
    XFlush(FDisplay);
}

void EndlessClipboard::NextPiece(const XPropertyEvent& Taken)
{
    XChangeProperty(FDisplay, Taken.window, Taken.atom, XInternAtom(FDisplay, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(Piece.data()),
                    static_cast<int>(Piece.size()));
    XFlush(FDisplay);
    ++FPieces;
}

} // namespace e2e
