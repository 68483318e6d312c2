// The CLIPBOARD and PRIMARY selections: offering our text to other clients and asking
// theirs for its text. Selections are owned by a small unmapped window of our own.
#pragma once

#include "platform/linux/x11/X11Atoms.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vcl {

class X11Selections
{
public:
    // Handles the X events that arrive until Deadline, or until at least one has arrived;
    // false when the deadline passed with none.
    using EventPump = std::function<bool(std::chrono::steady_clock::time_point Deadline)>;

    X11Selections(::Display* Dpy, const X11Atoms& Atoms, Window Owner);

    // Offers Text as Selection from time When on; an empty text gives the selection up.
    void Offer(Atom Selection, const std::string& Text, Time When);
    // Our own text while we own Selection, else the owner's converted to UTF-8; nothing when
    // there is no owner, it has no text, or it does not answer within a second.
    std::optional<std::string> Fetch(Atom Selection, Time When, const EventPump& Pump);
    // Leaves our clipboard text with a clipboard manager, if one runs, before we exit.
    void HandOverClipboard(Time When, const EventPump& Pump);

    // Takes the events the selections are about; false for any other event.
    bool Handle(const XEvent& E);

private:
    struct Owned
    {
        std::string Text;
        Time Since = CurrentTime;
    };
    // A conversion we asked for and its answer, which may come in pieces (INCR).
    struct Transfer
    {
        Atom Selection = None;
        Atom Target = None;
        bool Done = false;
        bool Incremental = false;
        Atom Type = None;
        std::string Data;
        std::chrono::steady_clock::time_point Deadline;
        // However its owner goes on, the transfer ends then.
        std::chrono::steady_clock::time_point GiveUpAt;
    };

    std::optional<Transfer> Convert(Atom Selection, Atom Target, Time When, const EventPump& Pump);
    void OnNotify(const XSelectionEvent& Notify);
    void OnPropertyChange(const XPropertyEvent& Change);
    // The next piece is due within the answer time, but never after the transfer's end.
    void AwaitNextPiece();
    // Reads and deletes the transfer property; false when it could not be read.
    bool TakeTransferProperty(Atom& Type, std::string& Data, std::size_t Room);
    std::string ToUtf8(Atom Type, const std::string& Data) const;

    void OnRequest(const XSelectionRequestEvent& Request);
    bool Answer(Window Requestor, Atom Target, Atom Property, const Owned& Text);
    bool AnswerMultiple(Window Requestor, Atom Property, const Owned& Text);
    bool Fits(std::size_t Bytes) const;

    ::Display* FDisplay;
    const X11Atoms& FAtoms;
    Window FOwner;
    std::map<Atom, Owned> FOwned;
    std::optional<Transfer> FTransfer;
};

} // namespace vcl
