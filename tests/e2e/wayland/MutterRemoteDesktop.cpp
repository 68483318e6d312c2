/*
 * Opens a D-Bus connection of its own and does all session setup in the constructor, so the object
 * is either ready or useless once built. CreateSessions stores the object paths of the remote
 * session and the stream, then WaitForNode starts the session and takes the node number from a
 * signal. The input methods send blocking calls to those paths. A setup step that fails ends the
 * setup early without throwing and leaves FNode at 0, which Started() reports.
 */
#include "MutterRemoteDesktop.h"

#include <chrono>
#include <systemd/sd-bus.h>

namespace e2e {
namespace {

constexpr const char* RemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* RemoteSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* ScreenCast = "org.gnome.Mutter.ScreenCast";
// Ten seconds, bounding only the wait for the node signal.
constexpr std::uint64_t WaitMicroseconds = 10 * 1000 * 1000;
// What RecordMonitor's "cursor-mode" calls a stream without the pointer: the pictures are the
// windows' pixels alone.
constexpr std::uint32_t CursorHidden = 0;

// The object path a method answered with, or nothing.
std::string PathOf(sd_bus_message* Reply)
{
    const char* Path = nullptr;
    // A failed call leaves Reply null, which gives an empty path here. The text read belongs to
    // the message, so it is copied out before the caller releases that.
    if (!Reply || sd_bus_message_read(Reply, "o", &Path) < 0 || !Path) return {};
    return Path;
}

} // namespace

MutterRemoteDesktop::MutterRemoteDesktop(const std::string& Address, const std::string& Connector)
{
    if (sd_bus_new(&FBus) < 0) return;
    // Being a bus client makes sd-bus register with the daemon, and must be set before the start.
    if (sd_bus_set_address(FBus, Address.c_str()) < 0 || sd_bus_set_bus_client(FBus, true) < 0 ||
        sd_bus_start(FBus) < 0)
        return;
    if (CreateSessions(Connector)) WaitForNode();
}

// mutter ends the sessions when this connection goes.
MutterRemoteDesktop::~MutterRemoteDesktop()
{
    if (FBus) sd_bus_flush_close_unref(FBus);
}

bool MutterRemoteDesktop::CreateSessions(const std::string& Connector)
{
    sd_bus_message* Reply = nullptr;
    sd_bus_call_method(FBus, RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop, "CreateSession",
                       nullptr, &Reply, "");
    FRemoteSession = PathOf(Reply);
    // The unref returns null, so no released message is left in Reply for the next call.
    Reply = sd_bus_message_unref(Reply);
    char* Id = nullptr;
    if (FRemoteSession.empty() || sd_bus_get_property_string(FBus, RemoteDesktop, FRemoteSession.c_str(),
                                                             RemoteSession, "SessionId", nullptr, &Id) < 0)
        return false;
    // The 1 counts the dictionary's entries; key, variant type and value follow. Id is ours to
    // free, but only after this call has used it.
    sd_bus_call_method(FBus, ScreenCast, "/org/gnome/Mutter/ScreenCast", ScreenCast, "CreateSession", nullptr,
                       &Reply, "a{sv}", 1, "remote-desktop-session-id", "s", Id);
    free(Id);
    const std::string CastSession = PathOf(Reply);
    Reply = sd_bus_message_unref(Reply);
    if (CastSession.empty()) return false;
    sd_bus_call_method(FBus, ScreenCast, CastSession.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                       "RecordMonitor", nullptr, &Reply, "sa{sv}", Connector.c_str(), 1, "cursor-mode", "u",
                       CursorHidden);
    FStream = PathOf(Reply);
    sd_bus_message_unref(Reply);
    return !FStream.empty();
}

// The stream names its node once the sessions have started.
void MutterRemoteDesktop::WaitForNode()
{
    const auto Added = [](sd_bus_message* Signal, void* Data, sd_bus_error*) {
        sd_bus_message_read(Signal, "u", &static_cast<MutterRemoteDesktop*>(Data)->FNode);
        return 0;
    };
    sd_bus_slot* Slot = nullptr;
    // Subscribed before Start, so a signal sent at once is queued and not missed.
    if (sd_bus_match_signal(FBus, &Slot, nullptr, FStream.c_str(), "org.gnome.Mutter.ScreenCast.Stream",
                            "PipeWireStreamAdded", Added, this) < 0)
        return;
    if (sd_bus_call_method(FBus, RemoteDesktop, FRemoteSession.c_str(), RemoteSession, "Start", nullptr,
                           nullptr, "") >= 0) {
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::microseconds(WaitMicroseconds);
        // Added runs inside sd_bus_process. A result of 0 means nothing is queued, so the loop
        // sleeps up to 100 ms before it looks at the deadline again.
        while (FNode == 0 && std::chrono::steady_clock::now() < GiveUpAt)
            if (sd_bus_process(FBus, nullptr) == 0) sd_bus_wait(FBus, 100 * 1000);
    }
    // Ends the subscription, whose handler holds this object's address.
    sd_bus_slot_unref(Slot);
}

bool MutterRemoteDesktop::Key(std::uint32_t Keysym, bool Pressed)
{
    return sd_bus_call_method(FBus, RemoteDesktop, FRemoteSession.c_str(), RemoteSession,
                              "NotifyKeyboardKeysym", nullptr, nullptr, "ub", Keysym, Pressed) >= 0;
}

bool MutterRemoteDesktop::MoveTo(double X, double Y)
{
    return sd_bus_call_method(FBus, RemoteDesktop, FRemoteSession.c_str(), RemoteSession,
                              "NotifyPointerMotionAbsolute", nullptr, nullptr, "sdd", FStream.c_str(), X,
                              Y) >= 0;
}

bool MutterRemoteDesktop::Button(int Code, bool Pressed)
{
    // A click takes two calls, pressed and then released.
    return sd_bus_call_method(FBus, RemoteDesktop, FRemoteSession.c_str(), RemoteSession,
                              "NotifyPointerButton", nullptr, nullptr, "ib", Code, Pressed) >= 0;
}

} // namespace e2e
