// Input methods through text-input-unstable-v3: switched on for a window while a text box of
// it has the focus, told where that box's caret is, and the input method's pre-edit and
// committed text handed back as the layer's Compose and Text events.
#pragma once

#include "platform/Display.h"
#include "text-input-unstable-v3-client.h"

#include <functional>
#include <map>
#include <string>
#include <wayland-client.h>

namespace vcl {

class WaylandTextInput
{
public:
    // Where the events for a surface go.
    using Sink = std::function<void(wl_surface*, Event)>;

    explicit WaylandTextInput(Sink Post) : FPost(std::move(Post)) {}
    ~WaylandTextInput();
    WaylandTextInput(const WaylandTextInput&) = delete;
    WaylandTextInput& operator=(const WaylandTextInput&) = delete;

    // The seat's text input, when the compositor has the manager.
    void Attach(zwp_text_input_manager_v3* Manager, wl_seat* Seat);
    // The caret of the text box that has the focus in Surface, in the surface's coordinates:
    // the input method works for it while the surface has the keyboard.
    void SetCaret(wl_surface* Surface, const TRect& Caret);
    // Surface's text box lost the focus, or Surface is gone.
    void End(wl_surface* Surface);

private:
    struct Pending
    {
        std::string Preedit;
        std::int32_t CursorBegin = 0;
        std::int32_t CursorEnd = 0;
        std::string Commit;
    };

    void OnEnter(wl_surface* Surface);
    void OnLeave();
    void OnDone();
    // Enables, moves or disables the text input as the focused surface's box asks.
    void Update();
    void Show(const Composition& Now);

    Sink FPost;
    zwp_text_input_v3* FInput = nullptr;
    wl_surface* FEntered = nullptr;
    bool FEnabled = false;
    TRect FToldCaret;
    std::map<wl_surface*, TRect> FCarets;
    Pending FPending;
    Composition FShown;
};

} // namespace vcl
