// The event side of the Wayland display: waiting on the connection, the seat's keyboard and
// pointer turned into the layer's events, and the frame's parts acting on the window.
#include "platform/linux/wayland/WaylandDisplay.h"

#include "platform/EventPump.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>

namespace vcl {
namespace {

// Milliseconds, the unit in which the compositor stamps button events.
constexpr std::uint32_t DoubleClickTime = 400;
// In logical units; ClicksOf scales it to pixels, so the tolerance looks the same on a dense
// screen.
constexpr int DoubleClickDistance = 4;
// The size at scale 1. ShowCursor multiplies it by the cursor scale, so at scale 2 the theme is
// asked for 48 pixels.
constexpr int CursorSize = 24;

// What libwayland last had to say: the compositor's message of a protocol error.
char LastLogLine[512];

// Each message overwrites the one before, and a message longer than 511 characters is cut by
// vsnprintf, which still ends it with a null.
void KeepLogLine(const char* Format, va_list Arguments)
{
    std::vsnprintf(LastLogLine, sizeof LastLogLine, Format, Arguments);
    // ConnectionFailed puts its own newline after the text. The length is tested first because an
    // empty line has no last character to look at.
    if (const std::size_t Length = std::strlen(LastLogLine); Length && LastLogLine[Length - 1] == '\n')
        LastLogLine[Length - 1] = '\0';
}

// The number goes into the posted event and also picks the button's bit in FButtonsDown. Zero
// makes OnButton drop the button altogether.
int ButtonNumber(std::uint32_t Button)
{
    switch (Button) {
    case BTN_LEFT:
        return 1;
    case BTN_MIDDLE:
        return 2;
    case BTN_RIGHT:
        return 3;
    default:
        return 0;
    }
}

// ShowCursor compares the returned pointers, not the text, so each result must be a literal that
// lives as long as the program. The caption, the boxes and the client area all share the plain
// arrow.
const char* CursorName(FramePart Part)
{
    switch (Part) {
    case FramePart::Left:
        return "left_side";
    case FramePart::Right:
        return "right_side";
    case FramePart::Top:
        return "top_side";
    case FramePart::Bottom:
        return "bottom_side";
    case FramePart::TopLeft:
        return "top_left_corner";
    case FramePart::TopRight:
        return "top_right_corner";
    case FramePart::BottomLeft:
        return "bottom_left_corner";
    case FramePart::BottomRight:
        return "bottom_right_corner";
    default:
        return "left_ptr";
    }
}

// An empty result tells OnFramePress that the part does not resize the window.
std::optional<xdg_toplevel_resize_edge> ResizeEdge(FramePart Part)
{
    switch (Part) {
    case FramePart::Left:
        return XDG_TOPLEVEL_RESIZE_EDGE_LEFT;
    case FramePart::Right:
        return XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
    case FramePart::Top:
        return XDG_TOPLEVEL_RESIZE_EDGE_TOP;
    case FramePart::Bottom:
        return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
    case FramePart::TopLeft:
        return XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT;
    case FramePart::TopRight:
        return XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT;
    case FramePart::BottomLeft:
        return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT;
    case FramePart::BottomRight:
        return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT;
    default:
        return std::nullopt;
    }
}

// The cast drops the fraction of a millisecond, so one is added to keep poll from waking just
// before the deadline: 2.4 ms left gives 3. A deadline passed by a whole millisecond or more gives
// 0. The upper bound of one hour keeps the value within an int; a longer wait is simply taken in
// pieces.
int MillisecondsUntil(std::chrono::steady_clock::time_point Deadline)
{
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now())
            .count();
    return static_cast<int>(std::clamp<long long>(Left + 1, 0, 3'600'000));
}

} // namespace

// Until this has run LastLogLine stays empty, and a protocol error would be reported without the
// compositor's text.
void KeepWaylandLog()
{
    wl_log_set_handler_client(KeepLogLine);
}

// Blocks until the compositor has answered everything sent so far. Listeners run inside this call,
// so state they set can be read once it returns; on failure it does not return.
void WaylandDisplay::Roundtrip()
{
    if (wl_display_roundtrip(FDisplay) < 0) ConnectionFailed();
}

// Nothing may touch the connection any more, and static destructors must not run into it
// either: the process ends here, with one line.
void WaylandDisplay::ConnectionFailed()
{
    const char* Name = program_invocation_short_name;
    // EPROTO means the compositor itself rejected a request and named the object concerned. Other
    // errors come from the connection, and there is nothing more to tell about them.
    if (wl_display_get_error(FDisplay) == EPROTO) {
        const wl_interface* Interface = nullptr;
        std::uint32_t Object = 0;
        const std::uint32_t Code = wl_display_get_protocol_error(FDisplay, &Interface, &Object);
        std::fprintf(stderr, "%s: Wayland protocol error %u on %s@%u: %s\n", Name, Code,
                     Interface ? Interface->name : "an unknown interface", Object, LastLogLine);
    } else {
        std::fprintf(stderr, "%s: lost the connection to the Wayland compositor\n", Name);
    }
    // _exit does not flush stdio's buffers.
    std::fflush(stderr);
    _exit(1);
}

// Key repeats and idle work are announced by no message from the compositor, so they are handed to
// the pump as due work, and their times limit how long it may sleep.
std::optional<Event> WaylandDisplay::NextEvent(std::optional<std::chrono::milliseconds> Timeout)
{
    return PumpNextEvent(FQueue, Timeout,
                         {
                             .ReadPending =
                                 [this] {
                                     if (wl_display_dispatch_pending(FDisplay) < 0) ConnectionFailed();
                                 },
                             .DoDueWork =
                                 [this] {
                                     // A due repeat is posted first and ends this step; idle work
                                     // gets its turn on a call where no repeat comes out.
                                     if (std::optional<WaylandKeyPress> Repeated =
                                             FKeyboard.Repeat(Clock::now())) {
                                         PostKey(*Repeated);
                                         return true;
                                     }
                                     return DoIdleWorkIfDue();
                                 },
                             .NextDue =
                                 [this] {
                                     const std::optional<Clock::time_point> Repeat = FKeyboard.NextRepeat();
                                     // With one of the two times missing the other is the answer,
                                     // and with both missing the result is empty, which
                                     // WaitForInput takes as a wait without limit.
                                     if (!Repeat || !FIdleWorkDue) return Repeat ? Repeat : FIdleWorkDue;
                                     return std::optional(std::min(*Repeat, *FIdleWorkDue));
                                 },
                             .WaitUntil =
                                 [this](std::optional<Clock::time_point> Wake) {
                                     const DescriptorWatches::Outcome Waited = WaitForInput(Wake);
                                     return WaitOutcome{Waited.OwnReady, Waited.Served};
                                 },
                         });
}

// The watched descriptors are served once the connection's read is done or given up: a
// Ready may use the connection itself.
DescriptorWatches::Outcome WaylandDisplay::WaitForInput(std::optional<Clock::time_point> Deadline)
{
    // Preparing fails as long as events already read are still queued, so they are dispatched
    // until it succeeds. From then on this thread has announced a read and must either read or
    // cancel before it leaves.
    while (wl_display_prepare_read(FDisplay) != 0)
        if (wl_display_dispatch_pending(FDisplay) < 0) ConnectionFailed();
    const int Fd = wl_display_get_fd(FDisplay);
    // Requests have to be out before the sleep, or the compositor could not answer them. EAGAIN
    // means that the socket's buffer is full: wait until it takes more, then flush the rest.
    while (wl_display_flush(FDisplay) < 0) {
        pollfd Writable{.fd = Fd, .events = POLLOUT, .revents = 0};
        if (errno != EAGAIN || poll(&Writable, 1, -1) < 0) {
            wl_display_cancel_read(FDisplay);
            ConnectionFailed();
        }
    }
    // A signal counts as the connection's readiness: reading then finds nothing, and the
    // caller looks at the clock again.
    DescriptorWatches::Polled Waited = FWatches.Poll(Fd, Deadline ? MillisecondsUntil(*Deadline) : -1, true);
    // The announced read is given back here; left open, it would hold up other readers of the
    // connection.
    if (!Waited.OwnReady) {
        wl_display_cancel_read(FDisplay);
    } else {
        // Reading merely sorts the messages into queues; the dispatch after it is what calls the
        // listeners, and through them fills FQueue.
        if (wl_display_read_events(FDisplay) < 0) ConnectionFailed();
        if (wl_display_dispatch_pending(FDisplay) < 0) ConnectionFailed();
    }
    return {Waited.OwnReady, Waited.RunDue()};
}

void WaylandDisplay::Post(Event E)
{
    FQueue.push_back(std::move(E));
}

// Fills in the surface's Id from its Wayland handle. An event for a handle the display does not
// know is dropped.
void WaylandDisplay::PostTo(wl_surface* Handle, Event E)
{
    const Surface* S = FindHandle(Handle);
    if (!S) return;
    E.Surface = S->Id;
    Post(std::move(E));
}

// The listener tables are static because libwayland keeps the pointer to them and not a copy. The
// display itself travels along as Data, which is how the captureless lambdas reach it.
void WaylandDisplay::ListenToSeat()
{
    static const wl_keyboard_listener Keys{
        .keymap =
            [](void* Data, wl_keyboard*, std::uint32_t Format, std::int32_t Fd, std::uint32_t Size) {
                // The descriptor belongs to the receiver of this event: KeepKeymap takes it over,
                // and for a format that cannot be read it is closed here so that it does not leak.
                if (Format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                    static_cast<WaylandDisplay*>(Data)->KeepKeymap(Fd, Size);
                else
                    close(Fd);
            },
        .enter =
            [](void* Data, wl_keyboard*, std::uint32_t Serial, wl_surface* Handle, wl_array*) {
                auto* Self = static_cast<WaylandDisplay*>(Data);
                Self->FLastSerial = Serial;
                Self->FKeyboardFocus = Handle;
                if (Surface* S = Self->FindHandle(Handle))
                    Self->Post({.Type = Event::Kind::FocusIn, .Surface = S->Id});
            },
        .leave =
            [](void* Data, wl_keyboard*, std::uint32_t, wl_surface* Handle) {
                auto* Self = static_cast<WaylandDisplay*>(Data);
                // Stops a key still held from repeating after the focus has gone.
                Self->FKeyboard.Leave();
                // The focus is cleared before the surface is looked up, so it goes even when the
                // surface is no longer known and no FocusOut can be posted.
                if (Self->FKeyboardFocus == Handle) Self->FKeyboardFocus = nullptr;
                if (Surface* S = Self->FindHandle(Handle))
                    Self->Post({.Type = Event::Kind::FocusOut, .Surface = S->Id});
            },
        .key =
            [](void* Data, wl_keyboard*, std::uint32_t Serial, std::uint32_t, std::uint32_t Key,
               std::uint32_t State) {
                static_cast<WaylandDisplay*>(Data)->OnKey(Serial, Key,
                                                          State == WL_KEYBOARD_KEY_STATE_PRESSED);
            },
        .modifiers =
            [](void* Data, wl_keyboard*, std::uint32_t, std::uint32_t Depressed, std::uint32_t Latched,
               std::uint32_t Locked, std::uint32_t Group) {
                static_cast<WaylandDisplay*>(Data)->SetModifierMask(Depressed, Latched, Locked, Group);
            },
        .repeat_info =
            [](void* Data, wl_keyboard*, std::int32_t Rate, std::int32_t Delay) {
                static_cast<WaylandDisplay*>(Data)->FKeyboard.SetRepeat(Rate, Delay);
            },
    };
    // Events that are not used still get an empty function, since libwayland aborts the program
    // when a listener entry is null.
    static const wl_pointer_listener Pointer{
        .enter =
            [](void* Data, wl_pointer*, std::uint32_t Serial, wl_surface* Handle, wl_fixed_t X,
               wl_fixed_t Y) { static_cast<WaylandDisplay*>(Data)->OnPointerEnter(Serial, Handle, X, Y); },
        .leave =
            [](void* Data, wl_pointer*, std::uint32_t, wl_surface*) {
                auto* Self = static_cast<WaylandDisplay*>(Data);
                Self->FPointerSurface = nullptr;
                // Client stands for no box pressed. A box pressed before the pointer left
                // therefore does not act when the button is let go after it returns.
                Self->FBoxPressed = FramePart::Client;
            },
        .motion = [](void* Data, wl_pointer*, std::uint32_t, wl_fixed_t X,
                     wl_fixed_t Y) { static_cast<WaylandDisplay*>(Data)->OnPointerMotion(X, Y); },
        .button =
            [](void* Data, wl_pointer*, std::uint32_t Serial, std::uint32_t Time, std::uint32_t Button,
               std::uint32_t State) {
                static_cast<WaylandDisplay*>(Data)->OnButton(Serial, Time, Button,
                                                             State == WL_POINTER_BUTTON_STATE_PRESSED);
            },
        .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
        .frame = [](void*, wl_pointer*) {},
        .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
        .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
        .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    };
    static const wl_seat_listener Devices{
        .capabilities =
            [](void* Data, wl_seat* Seat, std::uint32_t Capabilities) {
                auto* Self = static_cast<WaylandDisplay*>(Data);
                // The seat may announce its capabilities again at any time; the test for an
                // existing device keeps a second one from being created and every event from
                // arriving twice.
                if ((Capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !Self->FKeyboardDevice) {
                    Self->FKeyboardDevice = wl_seat_get_keyboard(Seat);
                    wl_keyboard_add_listener(Self->FKeyboardDevice, &Keys, Self);
                }
                if ((Capabilities & WL_SEAT_CAPABILITY_POINTER) && !Self->FPointer) {
                    Self->FPointer = wl_seat_get_pointer(Seat);
                    wl_pointer_add_listener(Self->FPointer, &Pointer, Self);
                }
            },
        .name = [](void*, wl_seat*, const char*) {},
    };
    wl_seat_add_listener(FSeat, &Devices, this);
}

// A release posts no event and just ends the key's repeat. A press may come before the idle work
// has run, so the keymap is compiled here if it is still waiting. The repeat is timed by the local
// clock, the one NextEvent compares it with, and not by the compositor's timestamp.
void WaylandDisplay::OnKey(std::uint32_t Serial, std::uint32_t Code, bool Pressed)
{
    if (!Pressed) {
        FKeyboard.Release(Code);
        return;
    }
    FLastSerial = Serial;
    ReadKeymap();
    if (std::optional<WaylandKeyPress> Press = FKeyboard.Press(Code, Clock::now())) PostKey(*Press);
}

// Serves fresh presses and repeats alike. A press that has neither a key nor text has nothing to
// tell a window and is dropped.
void WaylandDisplay::PostKey(const WaylandKeyPress& Press)
{
    const Surface* S = FindHandle(FKeyboardFocus);
    if (!S || (Press.Key == 0 && Press.Text.empty())) return;
    Post({.Type = Event::Kind::Key,
          .Surface = S->Id,
          .Key = Press.Key,
          .Modifiers = Press.Modifiers,
          .Text = Press.Text});
}

void WaylandDisplay::OnPointerEnter(std::uint32_t Serial, wl_surface* Handle, wl_fixed_t X, wl_fixed_t Y)
{
    // Setting the cursor takes the serial of the latest enter. The compositor does not keep the
    // cursor from one enter to the next, so forgetting the shown name makes ShowCursor set it
    // again.
    FPointerSerial = Serial;
    FPointerSurface = Handle;
    FCursorShown = nullptr;
    OnPointerMotion(X, Y);
}

void WaylandDisplay::OnPointerMotion(wl_fixed_t X, wl_fixed_t Y)
{
    // While a button is held, the surface it was pressed on gets the motion, wherever the pointer
    // is.
    Surface* S = FindHandle(FCapture ? FCapture : FPointerSurface);
    if (!S) return;
    // Wayland gives logical coordinates in fixed point; they are kept as pixels of the picture.
    // Button events carry no position, so OnButton relies on this value.
    FPointerAt = {S->Scale.PixelAt(wl_fixed_to_double(X)), S->Scale.PixelAt(wl_fixed_to_double(Y))};
    // A captured drag counts as the client's even over the frame, so it neither changes the cursor
    // nor stops reporting motion there.
    const FramePart Part = FCapture || !S->OwnFrame
                               ? FramePart::Client
                               : FFrames.Hit(S->Look, S->Scale.PixelsPerInch(),
                                             {S->Picture.Width, S->Picture.Height}, FPointerAt);
    ShowCursor(Part);
    if (Part != FramePart::Client) return;
    // The posted position is relative to the client area: with an offset of (8, 30), a pointer at
    // (100, 50) is reported as (92, 20).
    const TPoint At = FrameOffset(*S);
    Post({.Type = Event::Kind::MouseMove,
          .Surface = S->Id,
          .Modifiers = HeldModifiers(),
          .X = FPointerAt.X - At.X,
          .Y = FPointerAt.Y - At.Y});
}

void WaylandDisplay::OnButton(std::uint32_t Serial, std::uint32_t Time, std::uint32_t Button, bool Pressed)
{
    const int Number = ButtonNumber(Button);
    Surface* S = FindHandle(FCapture ? FCapture : FPointerSurface);
    if (!S || Number == 0) return;
    if (Pressed) FLastSerial = Serial;
    // Number 1 gives the value 2 and number 3 the value 8; bit 0 stays unused because number 0 has
    // already been turned away.
    const unsigned Bit = 1u << Number;
    const FramePart Part = FCapture || !S->OwnFrame
                               ? FramePart::Client
                               : FFrames.Hit(S->Look, S->Scale.PixelsPerInch(),
                                             {S->Picture.Width, S->Picture.Height}, FPointerAt);
    if (Part != FramePart::Client) {
        // Other buttons do nothing on the frame, and no press or release there reaches the client
        // as a mouse event.
        if (Number == 1 && Pressed) OnFramePress(*S, Part, Serial);
        if (Number == 1 && !Pressed) OnFrameRelease(*S, Part);
        return;
    }
    const TPoint At = FrameOffset(*S);
    Event E{.Surface = S->Id,
            .Modifiers = HeldModifiers(),
            .X = FPointerAt.X - At.X,
            .Y = FPointerAt.Y - At.Y,
            .Button = Number};
    if (Pressed) {
        // Capture lasts until the last button is up. Left then right makes FButtonsDown 2, then
        // 10; letting go of left leaves 8 and the capture, and letting go of right ends both. The
        // capture must be set before ClicksOf, which reads it as the surface pressed.
        FButtonsDown |= Bit;
        FCapture = S->Handle;
        E.Type = Event::Kind::MouseDown;
        E.Clicks = ClicksOf(Button, Time, FPointerAt, S->Scale);
    } else {
        // The press of this button was never posted, for instance because it fell on the frame, so
        // its release is not posted either.
        if (!(FButtonsDown & Bit)) return;
        FButtonsDown &= ~Bit;
        if (!FButtonsDown) FCapture = nullptr;
        E.Type = Event::Kind::MouseUp;
    }
    Post(std::move(E));
}

// The timestamps are unsigned and may wrap: a press at 4294967290 followed by one at 100 still
// counts as 106 ms apart. EndedDouble keeps a double click from serving as the first half of
// another, so four quick presses count 1, 2, 1, 2. Distance is measured on each axis by itself.
int WaylandDisplay::ClicksOf(std::uint32_t Button, std::uint32_t Time, TPoint At, WaylandScale Scale)
{
    const int Distance = Scale.ToPixels(DoubleClickDistance);
    const bool Double = FLastPress.Handle == FCapture && FLastPress.Button == Button &&
                        !FLastPress.EndedDouble && Time - FLastPress.When <= DoubleClickTime &&
                        std::abs(At.X - FLastPress.At.X) <= Distance &&
                        std::abs(At.Y - FLastPress.At.Y) <= Distance;
    FLastPress = {FCapture, Button, Time, At, Double};
    return Double ? 2 : 1;
}

// Moving and resizing are handed over to the compositor, which accepts them with the serial of the
// press that started them. A box is just remembered here, for OnFrameRelease to act on.
void WaylandDisplay::OnFramePress(Surface& S, FramePart Part, std::uint32_t Serial)
{
    if (Part == FramePart::Caption) {
        xdg_toplevel_move(S.Toplevel, FSeat, Serial);
    } else if (const auto Edge = ResizeEdge(Part)) {
        xdg_toplevel_resize(S.Toplevel, FSeat, Serial, *Edge);
    } else if (Part != FramePart::Border) {
        FBoxPressed = Part;
    }
}

// A box acts when the button is let go over the box it was pressed on.
void WaylandDisplay::OnFrameRelease(Surface& S, FramePart Part)
{
    const FramePart Pressed = FBoxPressed;
    // Cleared before anything is decided, so a press is used up by the first release whether or
    // not it hits its box.
    FBoxPressed = FramePart::Client;
    if (Part != Pressed || !S.Toplevel) return;
    switch (Part) {
    case FramePart::Close:
        // The window is not closed here; the event leaves that to whoever receives it.
        Post({.Type = Event::Kind::Close, .Surface = S.Id});
        break;
    case FramePart::Minimize:
        if (S.Look.MinimizeBox) xdg_toplevel_set_minimized(S.Toplevel);
        break;
    case FramePart::Maximize:
        if (!S.Look.MaximizeBox) break;
        // This is a request, and S.Maximized is left alone.
        if (S.Maximized)
            xdg_toplevel_unset_maximized(S.Toplevel);
        else
            xdg_toplevel_set_maximized(S.Toplevel);
        break;
    case FramePart::SystemMenu:
        // The menu's place is wanted in logical coordinates, so the stored pixels are turned back.
        xdg_toplevel_show_window_menu(S.Toplevel, FSeat, FLastSerial, S.Scale.LogicalAt(FPointerAt.X),
                                      S.Scale.LogicalAt(FPointerAt.Y));
        break;
    default:
        break;
    }
}

void WaylandDisplay::ShowCursor(FramePart Part)
{
    const char* Name = CursorName(Part);
    // Motion calls this constantly; the same name as last time ends it before any request is sent.
    if (!FPointer || Name == FCursorShown) return;
    if (!FCursorTheme)
        FCursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize * FCursorScale, FShm);
    if (!FCursorTheme) return;
    wl_cursor* Cursor = wl_cursor_theme_get_cursor(FCursorTheme, Name);
    // Themes need not have every shape, so the arrow stands in for a missing one.
    if (!Cursor) Cursor = wl_cursor_theme_get_cursor(FCursorTheme, "left_ptr");
    if (!Cursor || Cursor->image_count == 0) return;
    wl_cursor_image* Image = Cursor->images[0];
    // The buffer belongs to the theme's image and must not be destroyed here.
    wl_buffer* Buffer = wl_cursor_image_get_buffer(Image);
    if (!FCursorSurface) FCursorSurface = wl_compositor_create_surface(FCompositor);
    wl_surface_set_buffer_scale(FCursorSurface, FCursorScale);
    wl_surface_attach(FCursorSurface, Buffer, 0, 0);
    wl_surface_damage_buffer(FCursorSurface, 0, 0, static_cast<std::int32_t>(Image->width),
                             static_cast<std::int32_t>(Image->height));
    wl_surface_commit(FCursorSurface);
    // The hotspot is given in surface units, not in the image's pixels: 10 pixels at scale 2
    // become 5.
    wl_pointer_set_cursor(FPointer, FPointerSerial, FCursorSurface,
                          static_cast<std::int32_t>(Image->hotspot_x) / FCursorScale,
                          static_cast<std::int32_t>(Image->hotspot_y) / FCursorScale);
    // Recorded at the very end, so an attempt that returned early is made again on the next
    // motion.
    FCursorShown = Name;
}

} // namespace vcl
