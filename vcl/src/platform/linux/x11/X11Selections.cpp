#include "platform/linux/x11/X11Selections.h"

#include "platform/linux/SelectionTransfer.h"
#include "platform/linux/x11/X11Errors.h"
#include "system/Utf8.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vcl {
namespace {

// Room left in a request for everything around the property's data.
constexpr std::size_t RequestOverhead = 256;

void WriteBytes(::Display* Dpy, Window W, Atom Property, Atom Type, const std::string& Bytes)
{
    XChangeProperty(Dpy, W, Property, Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Bytes.data()), static_cast<int>(Bytes.size()));
}

// Format-32 properties go through Xlib as arrays of long, whatever the size of a long.
void WriteLongs(::Display* Dpy, Window W, Atom Property, Atom Type, const std::vector<long>& Values)
{
    XChangeProperty(Dpy, W, Property, Type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Values.data()), static_cast<int>(Values.size()));
}

} // namespace

X11Selections::X11Selections(::Display* Dpy, const X11Atoms& Atoms, Window Owner)
    : FDisplay(Dpy), FAtoms(Atoms), FOwner(Owner)
{
}

void X11Selections::Offer(Atom Selection, const std::string& Text, Time When)
{
    if (Text.empty()) {
        if (FOwned.erase(Selection) && XGetSelectionOwner(FDisplay, Selection) == FOwner)
            XSetSelectionOwner(FDisplay, Selection, None, When);
        return;
    }
    // Claimed without waiting to see whether the claim held: every selection of text makes
    // one, and each wait would be a round trip. A claim older than the owner's is dropped by
    // the server and brings no requests; a later owner takes it away with a SelectionClear.
    XSetSelectionOwner(FDisplay, Selection, FOwner, When);
    FOwned[Selection] = {Text, When};
}

std::optional<std::string> X11Selections::Fetch(Atom Selection, Time When, const EventPump& Pump)
{
    const Window Owner = XGetSelectionOwner(FDisplay, Selection);
    if (Owner == None) return std::nullopt;
    if (Owner == FOwner) {
        auto Ours = FOwned.find(Selection);
        return Ours == FOwned.end() ? std::nullopt : std::optional(Ours->second.Text);
    }
    // Owners that know no UTF8_STRING still know STRING.
    for (Atom Target : {FAtoms.Utf8String, XA_STRING}) {
        std::optional<Transfer> Answer = Convert(Selection, Target, When, Pump);
        if (!Answer) return std::nullopt;
        if (Answer->Type != None) return ToUtf8(Answer->Type, Answer->Data);
    }
    return std::nullopt;
}

std::optional<X11Selections::Transfer> X11Selections::Convert(Atom Selection, Atom Target, Time When,
                                                              const EventPump& Pump)
{
    XDeleteProperty(FDisplay, FOwner, FAtoms.Transfer);
    XConvertSelection(FDisplay, Selection, Target, FAtoms.Transfer, FOwner, When);
    FTransfer = Transfer{.Selection = Selection, .Target = Target};
    FTransfer->Deadline = std::chrono::steady_clock::now() + SelectionAnswerTimeOut;
    FTransfer->GiveUpAt = std::chrono::steady_clock::now() + SelectionTransferTimeOut;
    while (!FTransfer->Done && Pump(FTransfer->Deadline)) {
    }
    std::optional<Transfer> Result;
    if (FTransfer->Done) Result = std::move(FTransfer);
    FTransfer.reset();
    return Result;
}

bool X11Selections::Handle(const XEvent& E)
{
    switch (E.type) {
    case SelectionRequest:
        if (E.xselectionrequest.owner != FOwner) return false;
        OnRequest(E.xselectionrequest);
        return true;
    case SelectionClear:
        if (E.xselectionclear.window != FOwner) return false;
        FOwned.erase(E.xselectionclear.selection);
        return true;
    case SelectionNotify:
        if (E.xselection.requestor != FOwner) return false;
        OnNotify(E.xselection);
        return true;
    case PropertyNotify:
        if (E.xproperty.window != FOwner) return false;
        OnPropertyChange(E.xproperty);
        return true;
    default:
        return false;
    }
}

void X11Selections::OnNotify(const XSelectionEvent& Notify)
{
    // An answer to a conversion that has timed out already is dropped.
    if (!FTransfer || FTransfer->Done || FTransfer->Incremental || Notify.selection != FTransfer->Selection ||
        Notify.target != FTransfer->Target)
        return;
    // A refusal names no property; a clipboard manager's answer names none of ours.
    if (Notify.property != FAtoms.Transfer) {
        FTransfer->Done = true;
        return;
    }
    Atom Type = None;
    std::string Data;
    if (!TakeTransferProperty(Type, Data, MaxTransferBytes)) {
        FTransfer->Done = true;
        return;
    }
    if (Type == FAtoms.Incr) {
        // Deleting the property asked for the first piece; each piece comes as a new value,
        // and an empty one ends the transfer.
        FTransfer->Incremental = true;
        AwaitNextPiece();
        return;
    }
    FTransfer->Type = Type;
    FTransfer->Data = std::move(Data);
    FTransfer->Done = true;
}

void X11Selections::OnPropertyChange(const XPropertyEvent& Change)
{
    if (!FTransfer || !FTransfer->Incremental || FTransfer->Done || Change.atom != FAtoms.Transfer ||
        Change.state != PropertyNewValue)
        return;
    Atom Type = None;
    std::string Piece;
    // Too much is as good as nothing: the transfer ends at once, with nothing.
    if (!TakeTransferProperty(Type, Piece, MaxTransferBytes - FTransfer->Data.size())) {
        FTransfer->Data.clear();
        FTransfer->Done = true;
        return;
    }
    if (Piece.empty()) {
        FTransfer->Done = true;
        return;
    }
    FTransfer->Type = Type;
    FTransfer->Data += Piece;
    AwaitNextPiece();
}

void X11Selections::AwaitNextPiece()
{
    FTransfer->Deadline =
        std::min(std::chrono::steady_clock::now() + SelectionAnswerTimeOut, FTransfer->GiveUpAt);
}

bool X11Selections::TakeTransferProperty(Atom& Type, std::string& Data, std::size_t Room)
{
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Bytes = nullptr;
    // The length first, read without the data: what is over the room is refused unread.
    if (XGetWindowProperty(FDisplay, FOwner, FAtoms.Transfer, 0, 0, False, AnyPropertyType, &Type, &Format,
                           &Count, &After, &Bytes) != Success)
        return false;
    if (Bytes) XFree(Bytes);
    if (After > Room) {
        XDeleteProperty(FDisplay, FOwner, FAtoms.Transfer);
        return false;
    }
    if (XGetWindowProperty(FDisplay, FOwner, FAtoms.Transfer, 0, static_cast<long>((After + 3) / 4), True,
                           AnyPropertyType, &Type, &Format, &Count, &After, &Bytes) != Success)
        return false;
    if (Bytes && Format == 8) Data.assign(reinterpret_cast<const char*>(Bytes), Count);
    if (Bytes) XFree(Bytes);
    return Type != None;
}

std::string X11Selections::ToUtf8(Atom Type, const std::string& Data) const
{
    if (Type == FAtoms.Utf8String) return Data;
    // STRING (Latin-1) and COMPOUND_TEXT, through Xlib's own converters.
    XTextProperty Property{reinterpret_cast<unsigned char*>(const_cast<char*>(Data.data())), Type, 8,
                           static_cast<unsigned long>(Data.size())};
    char** List = nullptr;
    int Count = 0;
    std::string Text;
    if (Xutf8TextPropertyToTextList(FDisplay, &Property, &List, &Count) >= Success && List) {
        for (int I = 0; I < Count; ++I) Text += List[I];
        XFreeStringList(List);
    }
    return Text;
}

void X11Selections::OnRequest(const XSelectionRequestEvent& Request)
{
    // Requestors from before ICCCM give no property and mean the target's name.
    const Atom Property = Request.property == None ? Request.target : Request.property;
    auto Ours = FOwned.find(Request.selection);
    const bool Valid =
        Ours != FOwned.end() && (Request.time == CurrentTime || Request.time >= Ours->second.Since);

    // The requestor may be gone by now; that is its business.
    X11ErrorTrap Trap(FDisplay);
    const bool Answered = Valid && Answer(Request.requestor, Request.target, Property, Ours->second);
    XEvent Reply{};
    Reply.xselection.type = SelectionNotify;
    Reply.xselection.display = FDisplay;
    Reply.xselection.requestor = Request.requestor;
    Reply.xselection.selection = Request.selection;
    Reply.xselection.target = Request.target;
    Reply.xselection.property = Answered ? Property : None;
    Reply.xselection.time = Request.time;
    XSendEvent(FDisplay, Request.requestor, False, NoEventMask, &Reply);
}

bool X11Selections::Answer(Window Requestor, Atom Target, Atom Property, const Owned& Text)
{
    if (Target == FAtoms.Targets) {
        const std::vector<long> Targets = {
            static_cast<long>(FAtoms.Targets),   static_cast<long>(FAtoms.Multiple),
            static_cast<long>(FAtoms.Timestamp), static_cast<long>(FAtoms.Utf8String),
            static_cast<long>(XA_STRING),        static_cast<long>(FAtoms.Text)};
        WriteLongs(FDisplay, Requestor, Property, XA_ATOM, Targets);
        return true;
    }
    if (Target == FAtoms.Timestamp) {
        WriteLongs(FDisplay, Requestor, Property, XA_INTEGER, {static_cast<long>(Text.Since)});
        return true;
    }
    if (Target == FAtoms.Multiple) return AnswerMultiple(Requestor, Property, Text);
    // TEXT leaves the encoding to the owner.
    if ((Target == FAtoms.Utf8String || Target == FAtoms.Text) && Fits(Text.Text.size())) {
        WriteBytes(FDisplay, Requestor, Property, FAtoms.Utf8String, Text.Text);
        return true;
    }
    if (Target == XA_STRING && Fits(Text.Text.size())) {
        WriteBytes(FDisplay, Requestor, Property, XA_STRING, Utf8ToLatin1(Text.Text, '?'));
        return true;
    }
    return false;
}

bool X11Selections::AnswerMultiple(Window Requestor, Atom Property, const Owned& Text)
{
    // The property holds pairs of target and property; a pair that cannot be answered gets
    // None as its property.
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(FDisplay, Requestor, Property, 0, LONG_MAX / 4, False, AnyPropertyType, &Type,
                           &Format, &Count, &After, &Data) != Success)
        return false;
    std::vector<long> Pairs;
    if (Data && Format == 32) {
        const auto* Values = reinterpret_cast<const long*>(Data);
        Pairs.assign(Values, Values + (Count & ~1ul));
    }
    if (Data) XFree(Data);
    if (Pairs.empty()) return false;
    for (std::size_t I = 0; I < Pairs.size(); I += 2) {
        const auto Target = static_cast<Atom>(Pairs[I]);
        const auto Into = static_cast<Atom>(Pairs[I + 1]);
        if (Target == FAtoms.Multiple || Into == None || !Answer(Requestor, Target, Into, Text))
            Pairs[I + 1] = None;
    }
    WriteLongs(FDisplay, Requestor, Property, FAtoms.AtomPair, Pairs);
    return true;
}

bool X11Selections::Fits(std::size_t Bytes) const
{
    // Larger texts would need INCR, which this side does not send.
    const long Extended = XExtendedMaxRequestSize(FDisplay);
    const long Words = Extended > 0 ? Extended : XMaxRequestSize(FDisplay);
    return Bytes + RequestOverhead <= static_cast<std::size_t>(Words) * 4;
}

void X11Selections::HandOverClipboard(Time When, const EventPump& Pump)
{
    if (!FOwned.contains(FAtoms.Clipboard) || XGetSelectionOwner(FDisplay, FAtoms.Clipboard) != FOwner ||
        XGetSelectionOwner(FDisplay, FAtoms.ClipboardManager) == None)
        return;
    // The manager asks for our targets and their data, then tells it has them.
    XConvertSelection(FDisplay, FAtoms.ClipboardManager, FAtoms.SaveTargets, None, FOwner, When);
    FTransfer = Transfer{.Selection = FAtoms.ClipboardManager, .Target = FAtoms.SaveTargets};
    FTransfer->Deadline = std::chrono::steady_clock::now() + SelectionAnswerTimeOut;
    while (!FTransfer->Done && Pump(FTransfer->Deadline)) {
    }
    FTransfer.reset();
}

} // namespace vcl
