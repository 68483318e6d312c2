/*
 * Asks the compositor for the logical size of each output, waits one round trip for the answers,
 * and returns the largest scale that mode and logical size give. Both loops walk the same map in
 * the same order, so an index into the vector means the same output in each.
 */
#include "platform/linux/wayland/WaylandOutputScale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vcl {

std::optional<WaylandScale> ScaleOfOutputs(wl_display* Display, zxdg_output_manager_v1* Manager,
                                           const std::map<wl_output*, TSize>& Modes)
{
    static const zxdg_output_v1_listener Listener{
        .logical_position = [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) {},
        .logical_size =
            [](void* Data, zxdg_output_v1*, std::int32_t Width, std::int32_t Height) {
                *static_cast<TSize*>(Data) = {Width, Height};
            },
        .done = [](void*, zxdg_output_v1*) {},
        .name = [](void*, zxdg_output_v1*, const char*) {},
        .description = [](void*, zxdg_output_v1*, const char*) {},
    };
    // Full length from the start: the listeners keep pointers to the sizes in it, which growing
    // would move.
    std::vector<std::pair<zxdg_output_v1*, TSize>> Logical(Modes.size());
    std::size_t Next = 0;
    for (const auto& [Output, Mode] : Modes) {
        auto& [Asked, Size] = Logical[Next++];
        Asked = zxdg_output_manager_v1_get_xdg_output(Manager, Output);
        zxdg_output_v1_add_listener(Asked, &Listener, &Size);
    }
    const bool Answered = wl_display_roundtrip(Display) >= 0;
    std::optional<WaylandScale> Densest;
    Next = 0;
    for (const auto& [Output, Mode] : Modes) {
        auto& [Asked, Size] = Logical[Next++];
        // Destroyed before any skip, so a failed round trip leaves no object behind.
        zxdg_output_v1_destroy(Asked);
        if (!Answered || Size.cx <= 0 || Size.cy <= 0) continue;
        // The longer sides, whichever way the output is turned.
        const WaylandScale Scale =
            WaylandScale::OfOutput(std::max(Mode.cx, Mode.cy), std::max(Size.cx, Size.cy));
        // A mode 3840 long shown as 2560 units gives 180 (1.5), which replaces a 120 from another
        // output.
        if (!Densest || Scale.Fraction > Densest->Fraction) Densest = Scale;
    }
    return Densest;
}

} // namespace vcl
