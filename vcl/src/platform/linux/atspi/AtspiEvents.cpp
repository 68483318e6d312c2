/*
 * Turns the tracker's changes into the signals that screen readers listen for. Emit chooses the
 * interface, member and details by the kind of change, and the small senders below it differ in
 * the data they attach; all of them end in Send, which builds the message. Sending is best effort:
 * a signal that cannot be built or queued is dropped, and the caller is not told.
 */
#include "platform/linux/atspi/AtspiEvents.h"

#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/atspi/AtspiCodes.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <functional>

namespace vcl::atspi {
namespace {

using Kind = a11y::Change::Kind;

// Filled by position in Emit and the senders, so the order of the fields matters; details left out
// are 0. Interface and Member are not copied and must outlive the call.
struct Signal
{
    const char* Interface;
    const char* Member;
    std::string Detail;
    std::int32_t Detail1 = 0;
    std::int32_t Detail2 = 0;
};

// Sends the signal on Path, its any-data written by Data (a variant of the given type).
void Send(sd_bus* Bus, const std::string& Path, const Signal& S, const char* DataType,
          const std::function<int(sd_bus_message*)>& Data)
{
    sd_bus_message* Message = nullptr;
    if (sd_bus_message_new_signal(Bus, &Message, Path.c_str(), S.Interface, S.Member) < 0) return;
    // The body has a fixed layout: detail text, two numbers, a variant, and a dictionary that is
    // sent empty. Once a step fails the rest are skipped, and the message is released unsent.
    int R = sd_bus_message_append(Message, "sii", S.Detail.c_str(), S.Detail1, S.Detail2);
    // DataType must be exactly the type Data appends, or the append fails and the signal is not
    // sent.
    if (R >= 0) R = sd_bus_message_open_container(Message, 'v', DataType);
    if (R >= 0) R = Data(Message);
    if (R >= 0) R = sd_bus_message_close_container(Message);
    if (R >= 0) R = sd_bus_message_append(Message, "a{sv}", 0);
    if (R >= 0) sd_bus_send(Bus, Message, nullptr);
    sd_bus_message_unref(Message);
}

void SendPlain(sd_bus* Bus, const std::string& Path, const Signal& S)
{
    // Listeners expect the variant even where there is nothing to say, so a 0 fills it.
    Send(Bus, Path, S, "i", [](sd_bus_message* M) { return sd_bus_message_append(M, "i", 0); });
}

void SendText(sd_bus* Bus, const std::string& Path, const Signal& S, const std::string& Text)
{
    Send(Bus, Path, S, "s",
         [&Text](sd_bus_message* M) { return sd_bus_message_append(M, "s", Text.c_str()); });
}

// The window as a child of the application, added or removed.
void SendChildChanged(sd_bus* Bus, Bridge& Owner, const TControl* Window, bool Added)
{
    const std::vector<const TControl*> Windows = a11y::ChildrenOf(nullptr);
    const auto Found = std::ranges::find(Windows, Window);
    // The position is among the application's windows, so the second window added has index 1. A
    // removed window has no position left to report and gets -1.
    const auto Index =
        Added && Found != Windows.end() ? static_cast<std::int32_t>(Found - Windows.begin()) : -1;
    Send(Bus, RootPath,
         {"org.a11y.atspi.Event.Object", "ChildrenChanged", Added ? "add" : "remove", Index, 0}, "(so)",
         [&](sd_bus_message* M) { return Owner.AppendReference(M, Window); });
}

void SendWindow(sd_bus* Bus, Bridge& Owner, const a11y::Change& C, const char* Member)
{
    // The name is read only for a created or activated window. For the others the model is not
    // asked, as a destroyed window can no longer be looked into.
    const std::string Name =
        C.Type == Kind::WindowCreated || C.Type == Kind::WindowActivated ? a11y::NameOf(C.Source) : "";
    SendText(Bus, Owner.PathOf(C.Source), {"org.a11y.atspi.Event.Window", Member, ""}, Name);
}

} // namespace

void Emit(sd_bus* Bus, Bridge& Owner, const a11y::Change& C)
{
    // PathOf uses the pointer merely as a key, so this also works for a window that is gone, and
    // gives a path to an object not mentioned before.
    const std::string Path = Owner.PathOf(C.Source);
    const char* Object = "org.a11y.atspi.Event.Object";
    switch (C.Type) {
    case Kind::WindowCreated:
        // The application's list of children is announced as changed before the window's own
        // event, so listeners hear of the window's place in the tree first.
        SendChildChanged(Bus, Owner, C.Source, true);
        return SendWindow(Bus, Owner, C, "Create");
    case Kind::WindowDestroyed:
        SendChildChanged(Bus, Owner, C.Source, false);
        return SendWindow(Bus, Owner, C, "Destroy");
    case Kind::WindowActivated:
        return SendWindow(Bus, Owner, C, "Activate");
    case Kind::WindowDeactivated:
        return SendWindow(Bus, Owner, C, "Deactivate");
    case Kind::StateChanged:
        // The first number tells whether the state was gained or lost: a control that gets the
        // focus sends "focused" with 1, and later "focused" with 0.
        return SendPlain(Bus, Path, {Object, "StateChanged", NameOf(C.Changed), C.On ? 1 : 0});
    case Kind::NameChanged:
        return SendText(Bus, Path, {Object, "PropertyChange", "accessible-name"}, C.Text);
    case Kind::FocusGained:
        return SendPlain(Bus, Path, {"org.a11y.atspi.Event.Focus", "Focus", ""});
    case Kind::TextRemoved:
        // The numbers are where the change starts and how long it is, and the variant carries the
        // text itself, here the text that was removed.
        return SendText(Bus, Path, {Object, "TextChanged", "delete", C.Offset, C.Length}, C.Text);
    case Kind::TextInserted:
        return SendText(Bus, Path, {Object, "TextChanged", "insert", C.Offset, C.Length}, C.Text);
    case Kind::CaretMoved:
        // The caret's new offset goes in the first number.
        return SendPlain(Bus, Path, {Object, "TextCaretMoved", "", C.Offset});
    case Kind::SelectionChanged:
        return SendPlain(Bus, Path, {Object, "TextSelectionChanged", ""});
    }
}

} // namespace vcl::atspi
