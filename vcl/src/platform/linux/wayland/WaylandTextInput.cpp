/*
 * Keeps the compositor's text input in step with the focused surface and its caret, and turns the
 * input method's answers into events. SetCaret, End and the enter and leave events change the
 * known carets or the focus and then call Update, which sends only what differs from what the
 * compositor was told. In the other direction, pre-edit and commit strings gather in FPending
 * until the done event applies them together.
 */
#include "platform/linux/wayland/WaylandTextInput.h"

#include <algorithm>

namespace vcl {
namespace {

// What the input method composes as the layer shows it: the cursor's ends (bytes; negative:
// no cursor, which puts the caret at the end) are the segment being converted.
Composition CompositionOf(const std::string& Text, std::int32_t Begin, std::int32_t End)
{
    Composition C{.Text = Text, .Caret = Text.size()};
    if (Begin < 0 || End < 0) return C;
    const auto Clamped = [&](std::int32_t Offset) {
        return std::min(static_cast<std::size_t>(Offset), Text.size());
    };
    // The caret sits at Begin even when the ends come reversed, while the segment is put in order.
    // For 6 bytes of text, Begin 3 and End 9 give caret 3 and segment 3 to 6.
    C.Caret = Clamped(Begin);
    C.SegmentStart = Clamped(std::min(Begin, End));
    C.SegmentEnd = Clamped(std::max(Begin, End));
    return C;
}

} // namespace

WaylandTextInput::~WaylandTextInput()
{
    if (FInput) zwp_text_input_v3_destroy(FInput);
}

void WaylandTextInput::Attach(zwp_text_input_manager_v3* Manager, wl_seat* Seat)
{
    if (!Manager || !Seat || FInput) return;
    static const zwp_text_input_v3_listener Listener{
        .enter = [](void* Data, zwp_text_input_v3*,
                    wl_surface* Surface) { static_cast<WaylandTextInput*>(Data)->OnEnter(Surface); },
        .leave = [](void* Data, zwp_text_input_v3*,
                    wl_surface*) { static_cast<WaylandTextInput*>(Data)->OnLeave(); },
        .preedit_string =
            [](void* Data, zwp_text_input_v3*, const char* Text, std::int32_t Begin, std::int32_t End) {
                // Only noted here: nothing is shown before the done event. A null text counts as
                // empty.
                static_cast<WaylandTextInput*>(Data)->FPending.Preedit = Text ? Text : "";
                static_cast<WaylandTextInput*>(Data)->FPending.CursorBegin = Begin;
                static_cast<WaylandTextInput*>(Data)->FPending.CursorEnd = End;
            },
        .commit_string =
            [](void* Data, zwp_text_input_v3*, const char* Text) {
                static_cast<WaylandTextInput*>(Data)->FPending.Commit = Text ? Text : "";
            },
        .delete_surrounding_text = [](void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {},
        .done = [](void* Data, zwp_text_input_v3*,
                   std::uint32_t) { static_cast<WaylandTextInput*>(Data)->OnDone(); },
    };
    FInput = zwp_text_input_manager_v3_get_text_input(Manager, Seat);
    zwp_text_input_v3_add_listener(FInput, &Listener, this);
}

void WaylandTextInput::SetCaret(wl_surface* Surface, const TRect& Caret)
{
    // Remembered for a surface without the focus too, and used once OnEnter names it.
    FCarets[Surface] = Caret;
    if (Surface == FEntered) Update();
}

void WaylandTextInput::End(wl_surface* Surface)
{
    // Erased first, so that Update finds no box and disables the input.
    FCarets.erase(Surface);
    if (Surface != FEntered) return;
    Update();
    Show({});
}

void WaylandTextInput::OnEnter(wl_surface* Surface)
{
    FEntered = Surface;
    Update();
}

// The input method is gone with the focus: whatever it was composing is no more.
void WaylandTextInput::OnLeave()
{
    // Shown while FEntered is still set, as Show posts to that surface; the other order would
    // leave the old pre-edit on screen.
    Show({});
    FEntered = nullptr;
    Update();
}

// The pre-edit, a commit first; state not sent with this done is none.
void WaylandTextInput::OnDone()
{
    Pending Now = std::move(FPending);
    // Emptied even when no surface has the focus, so nothing left over reaches the next one.
    FPending = {};
    if (!FEntered) return;
    if (!Now.Commit.empty()) {
        // The pre-edit is taken away before the text it turned into arrives, so the two never
        // stand side by side.
        Show({});
        FPost(FEntered, {.Type = Event::Kind::Text, .Text = Now.Commit});
    }
    Show(CompositionOf(Now.Preedit, Now.CursorBegin, Now.CursorEnd));
}

void WaylandTextInput::Show(const Composition& Now)
{
    // Spares the window an event when nothing changed, as when an empty pre-edit follows a commit.
    if (Now == FShown) return;
    FShown = Now;
    if (FEntered) FPost(FEntered, {.Type = Event::Kind::Compose, .Preedit = Now});
}

void WaylandTextInput::Update()
{
    if (!FInput) return;
    const auto Box = FEntered ? FCarets.find(FEntered) : FCarets.end();
    const bool Wanted = Box != FCarets.end();
    if (!Wanted && !FEnabled) return;
    // The told caret counts only while enabled: after a disable, the same rectangle is sent again.
    if (Wanted && FEnabled && Box->second == FToldCaret) return;
    if (!Wanted) {
        zwp_text_input_v3_disable(FInput);
    } else {
        // Enabling resets the input's earlier state, so content type and rectangle go out again in
        // the same commit.
        if (!FEnabled) {
            zwp_text_input_v3_enable(FInput);
            zwp_text_input_v3_set_content_type(FInput, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                               ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
        }
        const TRect& Caret = Box->second;
        zwp_text_input_v3_set_cursor_rectangle(FInput, Caret.Left, Caret.Top, Caret.Width(), Caret.Height());
        FToldCaret = Caret;
    }
    FEnabled = Wanted;
    // The requests above take effect together, and only with this commit.
    zwp_text_input_v3_commit(FInput);
}

} // namespace vcl
