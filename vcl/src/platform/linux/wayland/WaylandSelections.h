// The clipboard (wl_data_device) and the primary selection (primary-selection-unstable-v1):
// offering our text to other clients and reading theirs, with the same types, limits and
// time-outs as the X display.
#pragma once

#include "primary-selection-unstable-v1-client.h"

#include <map>
#include <optional>
#include <string>
#include <vector>
#include <wayland-client.h>

namespace vcl {

class WaylandSelections
{
public:
    enum Which
    {
        Clipboard,
        Primary
    };

    explicit WaylandSelections(wl_display* Display) : FDisplay(Display) {}
    ~WaylandSelections();
    WaylandSelections(const WaylandSelections&) = delete;
    WaylandSelections& operator=(const WaylandSelections&) = delete;

    // The seat's devices, for whichever managers the compositor has.
    void Attach(wl_seat* Seat, wl_data_device_manager* DataManager,
                zwp_primary_selection_device_manager_v1* PrimaryManager);

    // Offers Text from the input event Serial on; an empty text gives the selection up.
    void Offer(Which Selection, const std::string& Text, std::uint32_t Serial);
    // Our own text while we own the selection, else the owner's as UTF-8; nothing when there
    // is no owner, it has no text, or it does not answer in time.
    std::optional<std::string> Fetch(Which Selection);

private:
    struct Channel
    {
        std::string Ours;
        void* Source = nullptr;
        void* Current = nullptr;
        std::map<void*, std::vector<std::string>> Types;
    };

    static void OnDataOffer(void* Data, wl_data_device*, wl_data_offer* Offer);
    static void OnSelection(void* Data, wl_data_device*, wl_data_offer* Offer);
    static void OnPrimaryOffer(void* Data, zwp_primary_selection_device_v1*,
                               zwp_primary_selection_offer_v1* Offer);
    static void OnPrimarySelection(void* Data, zwp_primary_selection_device_v1*,
                                   zwp_primary_selection_offer_v1* Offer);
    void TakeCurrent(Channel& C, void* Offer);
    void DestroyOffer(Which Selection, void* Offer);
    void DestroySource(Which Selection);
    std::optional<std::string> Receive(Which Selection, const std::string& Type);

    wl_display* FDisplay;
    wl_data_device_manager* FDataManager = nullptr;
    zwp_primary_selection_device_manager_v1* FPrimaryManager = nullptr;
    wl_data_device* FDataDevice = nullptr;
    zwp_primary_selection_device_v1* FPrimaryDevice = nullptr;
    Channel FChannels[2];
};

} // namespace vcl
