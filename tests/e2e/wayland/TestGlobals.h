// The globals a test client needs, bound from the compositor's registry in one round trip.
#pragma once

#include <map>
#include <string>
#include <wayland-client.h>

namespace e2e {

// Each interface's proxy is stored where its entry points (at the lower of the versions the
// compositor offers and the client knows, the first seat only); false unless the compositor
// offered all of them.
template <typename... Proxies>
bool BindGlobals(wl_display* Display, std::pair<const wl_interface*, Proxies**>... Wanted)
{
    std::map<std::string, std::pair<const wl_interface*, void**>> Slots;
    ((Slots[Wanted.first->name] = {Wanted.first, reinterpret_cast<void**>(Wanted.second)}), ...);
    static const wl_registry_listener Listener{
        .global =
            [](void* Data, wl_registry* Registry, std::uint32_t Name, const char* Interface,
               std::uint32_t Version) {
                auto& Found = *static_cast<decltype(Slots)*>(Data);
                const auto Slot = Found.find(Interface);
                if (Slot == Found.end() || *Slot->second.second) return;
                const auto Known = static_cast<std::uint32_t>(Slot->second.first->version);
                *Slot->second.second =
                    wl_registry_bind(Registry, Name, Slot->second.first, Version < Known ? Version : Known);
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry* Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &Listener, &Slots);
    wl_display_roundtrip(Display);
    wl_registry_destroy(Registry);
    return (*Wanted.second && ...);
}

} // namespace e2e
