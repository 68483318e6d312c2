// A test input method on a wlroots compositor (input-method-unstable-v2), driven line by line
// from standard input; each line is answered once the compositor has taken it:
//
//   state         -> "active" or "inactive": whether a text input of the focused window
//                    is enabled
//   preedit TEXT  -> "ok": TEXT as the pre-edit, all of it the segment being converted
//   commit TEXT   -> "ok": TEXT committed, the pre-edit ended
#include "TestGlobals.h"
#include "input-method-unstable-v2-client.h"

#include <iostream>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

struct Method
{
    wl_seat* Seat = nullptr;
    zwp_input_method_manager_v2* Manager = nullptr;
    zwp_input_method_v2* Input = nullptr;
    // Activation as the last done event left it, and the one pending until the next.
    bool Active = false;
    bool PendingActive = false;
    std::uint32_t Serial = 0;
};

void Listen(Method& M)
{
    static const zwp_input_method_v2_listener Listener{
        .activate = [](void* Data,
                       zwp_input_method_v2*) { static_cast<Method*>(Data)->PendingActive = true; },
        .deactivate = [](void* Data,
                         zwp_input_method_v2*) { static_cast<Method*>(Data)->PendingActive = false; },
        .surrounding_text = [](void*, zwp_input_method_v2*, const char*, std::uint32_t, std::uint32_t) {},
        .text_change_cause = [](void*, zwp_input_method_v2*, std::uint32_t) {},
        .content_type = [](void*, zwp_input_method_v2*, std::uint32_t, std::uint32_t) {},
        .done =
            [](void* Data, zwp_input_method_v2*) {
                auto* Self = static_cast<Method*>(Data);
                Self->Active = Self->PendingActive;
                ++Self->Serial;
            },
        .unavailable = [](void*, zwp_input_method_v2*) { std::cerr << "another input method is running\n"; },
    };
    M.Input = zwp_input_method_manager_v2_get_input_method(M.Manager, M.Seat);
    zwp_input_method_v2_add_listener(M.Input, &Listener, &M);
}

} // namespace

int main()
{
    wl_display* Display = wl_display_connect(nullptr);
    if (!Display) return 2;
    Method M;
    if (!e2e::BindGlobals(Display, std::pair{&wl_seat_interface, &M.Seat},
                          std::pair{&zwp_input_method_manager_v2_interface, &M.Manager}))
        return 2;
    Listen(M);
    wl_display_roundtrip(Display);
    std::cout << "ok" << std::endl;
    std::string Line;
    while (std::getline(std::cin, Line)) {
        std::istringstream Words(Line);
        std::string Command, Text;
        Words >> Command;
        std::getline(Words >> std::ws, Text);
        if (Command == "preedit") {
            zwp_input_method_v2_set_preedit_string(M.Input, Text.c_str(), 0,
                                                   static_cast<std::int32_t>(Text.size()));
            zwp_input_method_v2_commit(M.Input, M.Serial);
        } else if (Command == "commit") {
            zwp_input_method_v2_commit_string(M.Input, Text.c_str());
            zwp_input_method_v2_commit(M.Input, M.Serial);
        }
        if (wl_display_roundtrip(Display) < 0) return 3;
        if (Command == "state")
            std::cout << (M.Active ? "active" : "inactive") << std::endl;
        else
            std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(Display);
    return 0;
}
