/*
 * Keeps one channel for the clipboard and one for the primary selection, each with our text and
 * source and the offers of other clients. Attach must come first, since it makes the devices whose
 * events fill the channels: an offer is announced, its types are noted, and the selection event
 * makes it current. Offer publishes our text through a source whose handler writes it to whoever
 * asks, while Fetch returns that text directly or reads the current offer through a pipe. Both
 * directions block the calling thread, so each is bound by time-outs.
 */
#include "platform/linux/wayland/WaylandSelections.h"

#include "platform/linux/SelectionTransfer.h"
#include "system/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vcl {
namespace {

using Clock = std::chrono::steady_clock;

// A text that outgrows this gets the room of the largest at once, which the system gives in
// pages only as they are written: the buffer never doubles past the cap.
constexpr std::size_t GrowingBytes = 1024 * 1024;

// In order of preference: Fetch reads the first of these that the owner lists, whatever order the
// owner named them in.
constexpr const char* Utf8Types[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT"};
// Asked for last, when no type above is on offer, because its bytes must be converted to UTF-8.
constexpr const char* Latin1Type = "STRING";

// Time left as poll wants it. A deadline already past gives 0, which only checks the descriptor,
// where a negative number would wait without end; the upper bound keeps the value within an int.
int MillisecondsUntil(Clock::time_point Deadline)
{
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(Left, 0, 60'000));
}

// Writes Text to Fd and closes it; a reader that does not take it in time loses the rest.
void Send(const std::string& Text, int Fd)
{
    // With a blocking descriptor, write would hang on a full pipe for as long as the reader
    // pauses, and the deadline would never be looked at.
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) | O_NONBLOCK);
    const auto GiveUpAt = Clock::now() + SelectionTransferTimeOut;
    std::size_t Sent = 0;
    while (Sent < Text.size()) {
        const ssize_t Written = write(Fd, Text.data() + Sent, Text.size() - Sent);
        if (Written > 0) {
            Sent += static_cast<std::size_t>(Written);
            continue;
        }
        // A full pipe or an interrupted call goes on to wait for room; any other error, such as a
        // reader that closed its end, gives up the rest.
        if (Written < 0 && errno != EAGAIN && errno != EINTR) break;
        pollfd Wait{.fd = Fd, .events = POLLOUT, .revents = 0};
        if (poll(&Wait, 1, MillisecondsUntil(GiveUpAt)) <= 0) break;
    }
    close(Fd);
}

// What comes through Fd until its end; nothing when it stops answering or never ends.
std::optional<std::string> ReadAll(int Fd)
{
    const auto GiveUpAt = Clock::now() + SelectionTransferTimeOut;
    std::string Data;
    char Piece[65536];
    for (;;) {
        pollfd Wait{.fd = Fd, .events = POLLIN, .revents = 0};
        // Two limits at once: each piece must arrive within the answer time, and the whole within
        // the transfer time. An owner that trickles single bytes passes the first but is stopped
        // by the second.
        const auto Deadline = std::min(Clock::now() + SelectionAnswerTimeOut, GiveUpAt);
        if (poll(&Wait, 1, MillisecondsUntil(Deadline)) <= 0) return std::nullopt;
        const ssize_t Got = read(Fd, Piece, sizeof Piece);
        // End of file is the only way to return data, so a text cut short by an error or a
        // time-out is never taken for a whole one.
        if (Got == 0) return Data;
        if (Got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return std::nullopt;
        }
        // Tested before appending, so Data never holds more than the cap; a longer text is refused
        // as a whole rather than truncated.
        if (Data.size() + static_cast<std::size_t>(Got) > MaxTransferBytes) return std::nullopt;
        if (Data.size() + static_cast<std::size_t>(Got) > GrowingBytes) Data.reserve(MaxTransferBytes);
        Data.append(Piece, static_cast<std::size_t>(Got));
    }
}

// Shared by both kinds of offer: Data is the Types map of the channel, and the offer's pointer is
// the key.
template <typename OfferType> void NoteType(void* Data, OfferType* Offer, const char* Type)
{
    (*static_cast<std::map<void*, std::vector<std::string>>*>(Data))[Offer].push_back(Type);
}

const wl_data_offer_listener DataOfferListener{
    .offer = NoteType<wl_data_offer>,
    .source_actions = [](void*, wl_data_offer*, std::uint32_t) {},
    .action = [](void*, wl_data_offer*, std::uint32_t) {},
};

const zwp_primary_selection_offer_v1_listener PrimaryOfferListener{
    .offer = NoteType<zwp_primary_selection_offer_v1>};

} // namespace

// Sources and offers go before the devices they belong to. The offers' map is only walked, not
// erased from, so the loop stays valid.
WaylandSelections::~WaylandSelections()
{
    for (const Which Selection : {Clipboard, Primary}) {
        DestroySource(Selection);
        for (auto& [Offer, Types] : FChannels[Selection].Types) DestroyOffer(Selection, Offer);
    }
    if (FDataDevice) wl_data_device_destroy(FDataDevice);
    if (FPrimaryDevice) zwp_primary_selection_device_v1_destroy(FPrimaryDevice);
}

// The types follow as events on the new offer, so its listener has to be attached here, before
// this handler returns.
void WaylandSelections::OnDataOffer(void* Data, wl_data_device*, wl_data_offer* Offer)
{
    auto* Self = static_cast<WaylandSelections*>(Data);
    // Makes an empty list, so that an offer that never names a type is still known and gets
    // destroyed later.
    Self->FChannels[Clipboard].Types[Offer];
    wl_data_offer_add_listener(Offer, &DataOfferListener, &Self->FChannels[Clipboard].Types);
}

// Offer is null when nobody owns the clipboard.
void WaylandSelections::OnSelection(void* Data, wl_data_device*, wl_data_offer* Offer)
{
    static_cast<WaylandSelections*>(Data)->TakeCurrent(
        static_cast<WaylandSelections*>(Data)->FChannels[Clipboard], Offer);
}

void WaylandSelections::OnPrimaryOffer(void* Data, zwp_primary_selection_device_v1*,
                                       zwp_primary_selection_offer_v1* Offer)
{
    auto* Self = static_cast<WaylandSelections*>(Data);
    Self->FChannels[Primary].Types[Offer];
    zwp_primary_selection_offer_v1_add_listener(Offer, &PrimaryOfferListener,
                                                &Self->FChannels[Primary].Types);
}

void WaylandSelections::OnPrimarySelection(void* Data, zwp_primary_selection_device_v1*,
                                           zwp_primary_selection_offer_v1* Offer)
{
    static_cast<WaylandSelections*>(Data)->TakeCurrent(
        static_cast<WaylandSelections*>(Data)->FChannels[Primary], Offer);
}

// The offer now selected replaces the one before; offers of drags and drops are not kept.
void WaylandSelections::TakeCurrent(Channel& C, void* Offer)
{
    // The channel's address tells which protocol its untyped pointers belong to.
    const Which Selection = &C == &FChannels[Clipboard] ? Clipboard : Primary;
    // With a null Offer no key matches, so all kept offers are destroyed and Current becomes null,
    // which Fetch reports as nothing to read.
    for (auto It = C.Types.begin(); It != C.Types.end();) {
        if (It->first == Offer) {
            ++It;
            continue;
        }
        DestroyOffer(Selection, It->first);
        It = C.Types.erase(It);
    }
    C.Current = Offer;
}

// The pointers are stored without their type, so Selection must be the channel the offer came
// from.
void WaylandSelections::DestroyOffer(Which Selection, void* Offer)
{
    if (Selection == Clipboard)
        wl_data_offer_destroy(static_cast<wl_data_offer*>(Offer));
    else
        zwp_primary_selection_offer_v1_destroy(static_cast<zwp_primary_selection_offer_v1*>(Offer));
}

void WaylandSelections::DestroySource(Which Selection)
{
    // A reference, so that clearing it below clears the channel's own field: a second call does
    // nothing, and Fetch no longer takes us for the owner.
    void*& Source = FChannels[Selection].Source;
    if (!Source) return;
    if (Selection == Clipboard)
        wl_data_source_destroy(static_cast<wl_data_source*>(Source));
    else
        zwp_primary_selection_source_v1_destroy(static_cast<zwp_primary_selection_source_v1*>(Source));
    Source = nullptr;
}

// May be called again: a device that exists is kept, and one is made only where it is missing and
// its manager is given. The listeners hold this object's address, so it must stay in place while
// the devices live.
void WaylandSelections::Attach(wl_seat* Seat, wl_data_device_manager* DataManager,
                               zwp_primary_selection_device_manager_v1* PrimaryManager)
{
    // Static because libwayland keeps the pointer to the listener rather than a copy of it.
    static const wl_data_device_listener DataListener{
        .data_offer = OnDataOffer,
        .enter = [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                    wl_data_offer*) {},
        .leave = [](void*, wl_data_device*) {},
        .motion = [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
        .drop = [](void*, wl_data_device*) {},
        .selection = OnSelection,
    };
    static const zwp_primary_selection_device_v1_listener PrimaryListener{
        .data_offer = OnPrimaryOffer,
        .selection = OnPrimarySelection,
    };
    FDataManager = DataManager;
    FPrimaryManager = PrimaryManager;
    if (DataManager && !FDataDevice) {
        FDataDevice = wl_data_device_manager_get_data_device(DataManager, Seat);
        wl_data_device_add_listener(FDataDevice, &DataListener, this);
    }
    if (PrimaryManager && !FPrimaryDevice) {
        FPrimaryDevice = zwp_primary_selection_device_manager_v1_get_device(PrimaryManager, Seat);
        zwp_primary_selection_device_v1_add_listener(FPrimaryDevice, &PrimaryListener, this);
    }
}

void WaylandSelections::Offer(Which Selection, const std::string& Text, std::uint32_t Serial)
{
    Channel& C = FChannels[Selection];
    // Read before DestroySource clears the field it depends on.
    const bool Owned = C.Source != nullptr;
    DestroySource(Selection);
    // Stored even without a device, but Source then stays null and Fetch does not return it.
    C.Ours = Text;
    if (Selection == Clipboard && FDataDevice) {
        if (Text.empty()) {
            // Only an owner clears the selection; otherwise an empty text here could wipe what
            // another client has put there.
            if (Owned) wl_data_device_set_selection(FDataDevice, nullptr, Serial);
            return;
        }
        // The handlers get the channel as their data. Send reads Ours when a request arrives, not
        // when the offer is made, so the text must stay in the channel as long as the source does.
        static const wl_data_source_listener Listener{
            .target = [](void*, wl_data_source*, const char*) {},
            .send = [](void* Data, wl_data_source*, const char*,
                       std::int32_t Fd) { Send(static_cast<Channel*>(Data)->Ours, Fd); },
            .cancelled =
                [](void* Data, wl_data_source* Source) {
                    // Another source has taken over. Clearing the field keeps DestroySource from
                    // destroying this one twice and turns Fetch to the new owner's offer.
                    wl_data_source_destroy(Source);
                    static_cast<Channel*>(Data)->Source = nullptr;
                },
            .dnd_drop_performed = [](void*, wl_data_source*) {},
            .dnd_finished = [](void*, wl_data_source*) {},
            .action = [](void*, wl_data_source*, std::uint32_t) {},
        };
        wl_data_source* Source = wl_data_device_manager_create_data_source(FDataManager);
        for (const char* Type : Utf8Types) wl_data_source_offer(Source, Type);
        wl_data_source_offer(Source, Latin1Type);
        // Types and listener are in place before the selection is set, so the source is complete
        // once other clients can ask for it.
        wl_data_source_add_listener(Source, &Listener, &C);
        wl_data_device_set_selection(FDataDevice, Source, Serial);
        C.Source = Source;
    } else if (Selection == Primary && FPrimaryDevice) {
        if (Text.empty()) {
            // As for the clipboard, cleared only if it was ours.
            if (Owned) zwp_primary_selection_device_v1_set_selection(FPrimaryDevice, nullptr, Serial);
            return;
        }
        static const zwp_primary_selection_source_v1_listener Listener{
            .send = [](void* Data, zwp_primary_selection_source_v1*, const char*,
                       std::int32_t Fd) { Send(static_cast<Channel*>(Data)->Ours, Fd); },
            .cancelled =
                [](void* Data, zwp_primary_selection_source_v1* Source) {
                    zwp_primary_selection_source_v1_destroy(Source);
                    static_cast<Channel*>(Data)->Source = nullptr;
                },
        };
        auto* Source = zwp_primary_selection_device_manager_v1_create_source(FPrimaryManager);
        for (const char* Type : Utf8Types) zwp_primary_selection_source_v1_offer(Source, Type);
        zwp_primary_selection_source_v1_offer(Source, Latin1Type);
        zwp_primary_selection_source_v1_add_listener(Source, &Listener, &C);
        zwp_primary_selection_device_v1_set_selection(FPrimaryDevice, Source, Serial);
        C.Source = Source;
    }
}

std::optional<std::string> WaylandSelections::Fetch(Which Selection)
{
    Channel& C = FChannels[Selection];
    // Not merely a shortcut: reading our own offer through a pipe would wait for a send event that
    // this same thread must dispatch, and so run into the time-out.
    if (C.Source) return C.Ours;
    if (!C.Current) return std::nullopt;
    const std::vector<std::string>& Types = C.Types[C.Current];
    // An owner listing TEXT and then UTF8_STRING is read as UTF8_STRING.
    for (const char* Type : Utf8Types)
        if (std::find(Types.begin(), Types.end(), Type) != Types.end()) return Receive(Selection, Type);
    if (std::find(Types.begin(), Types.end(), Latin1Type) != Types.end()) {
        std::optional<std::string> Latin1 = Receive(Selection, Latin1Type);
        // The byte E9 (é) becomes the two bytes C3 A9; a failed read stays nothing instead of
        // becoming an empty text.
        return Latin1 ? std::optional(Latin1ToUtf8(*Latin1)) : std::nullopt;
    }
    return std::nullopt;
}

// Needs a current offer, which Fetch has checked. The owner writes into one end of a pipe while
// this thread reads the other.
std::optional<std::string> WaylandSelections::Receive(Which Selection, const std::string& Type)
{
    int Pipe[2];
    // Close-on-exec, since a program started meanwhile would inherit the writing end and hold back
    // the end of file.
    if (pipe2(Pipe, O_CLOEXEC) != 0) return std::nullopt;
    void* Offer = FChannels[Selection].Current;
    if (Selection == Clipboard)
        wl_data_offer_receive(static_cast<wl_data_offer*>(Offer), Type.c_str(), Pipe[1]);
    else
        zwp_primary_selection_offer_v1_receive(static_cast<zwp_primary_selection_offer_v1*>(Offer),
                                               Type.c_str(), Pipe[1]);
    // The request carries its own duplicate of the descriptor. Ours must be closed before reading,
    // or the pipe would keep a writer and ReadAll would never see its end.
    close(Pipe[1]);
    // ReadAll does not touch the connection, so an unsent request would leave it waiting for an
    // owner that was never asked.
    wl_display_flush(FDisplay);
    std::optional<std::string> Text = ReadAll(Pipe[0]);
    close(Pipe[0]);
    return Text;
}

} // namespace vcl
