// The real display on a Wayland compositor, through libwayland-client. One xdg_toplevel per
// surface, framed by the program itself in the classic frame unless the compositor insists on
// drawing its own; all of them served by one event pump, nested modal loops included.
// What it supports and lacks: docs/displays.md.
#pragma once

#include "fractional-scale-v1-client.h"
#include "gtk-shell-client.h"
#include "platform/Display.h"
#include "platform/DisplayClipboard.h"
#include "platform/DisplayLentPixels.h"
#include "platform/DisplayTextInput.h"
#include "platform/DisplayWatches.h"
#include "platform/Frame.h"
#include "platform/linux/DescriptorWatches.h"
#include "platform/linux/wayland/WaylandBuffers.h"
#include "platform/linux/wayland/WaylandKeyboard.h"
#include "platform/linux/wayland/WaylandOutputScale.h"
#include "platform/linux/wayland/WaylandScale.h"
#include "platform/linux/wayland/WaylandSelections.h"
#include "platform/linux/wayland/WaylandTextInput.h"
#include "viewporter-client.h"
#include "xdg-activation-v1-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace vcl {

// What libwayland has to say is kept for the one line that ends the process, not printed.
void KeepWaylandLog();

class WaylandDisplay : public Display,
                       public DisplayClipboard,
                       public DisplayLentPixels,
                       public DisplayTextInput,
                       public DisplayWatches
{
public:
    // Connects to the compositor WAYLAND_DISPLAY names; throws Exception when there is none to
    // reach or it lacks what windows need. Frames draws the frames the program draws itself.
    explicit WaylandDisplay(const FramePainter& Frames);
    ~WaylandDisplay() override;
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    SurfaceId CreateSurface(const SurfaceSpec& Look) override;
    void DestroySurface(SurfaceId Id) override;
    void ShowSurface(SurfaceId Id) override;
    void HideSurface(SurfaceId Id) override;
    void SetCaption(SurfaceId Id, const std::string& Caption) override;
    void ActivateSurface(SurfaceId Id) override;
    void ResizeSurface(SurfaceId, TSize, const TRect&) override {}
    void Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area) override;
    PixelView LendClientPixels(SurfaceId Id, TSize Client) override;
    void ShowLentPixels(SurfaceId Id, const TRect& Area) override;
    std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) override;
    std::chrono::steady_clock::time_point Now() const override;
    void SetClipboardText(const std::string& Text) override;
    std::optional<std::string> ClipboardText() override;
    void SetPrimaryText(const std::string& Text) override;
    std::optional<std::string> PrimaryText() override;
    void Beep() override {}
    void SetTextInputCaret(SurfaceId Id, const TRect& Caret) override;
    void EndTextInput(SurfaceId Id) override;
    TSize ScreenSize() const override;
    // The accessibility bus's descriptor, served by NextEvent's wait.
    bool WatchDescriptor(int Fd, std::function<void()> Ready) override
    {
        FWatches.Add(Fd, std::move(Ready));
        return true;
    }
    void StopWatching(int Fd) override { FWatches.Remove(Fd); }
    int PixelsPerInch() const override { return FNewScale.PixelsPerInch(); }

private:
    const FramePainter& FFrames;
    struct Surface
    {
        WaylandDisplay* Owner = nullptr;
        SurfaceId Id = NoSurface;
        SurfaceSpec Look;
        wl_surface* Handle = nullptr;
        xdg_surface* Shell = nullptr;
        xdg_toplevel* Toplevel = nullptr;
        zxdg_toplevel_decoration_v1* Decoration = nullptr;
        // GNOME's extension of the surface, made when a dialog is first shown: a modal dialog
        // is placed over its parent.
        gtk_surface1* Gtk = nullptr;
        // The surface's scale and, with fractional scales, what tells it and what maps the
        // buffer to the logical size; without them, the outputs the surface is on.
        WaylandScale Scale;
        // The scale the form was told to lay itself out at: the display's when the surface was
        // made, then each told with a density event.
        WaylandScale Told;
        wp_fractional_scale_v1* Fractional = nullptr;
        wp_viewport* Viewport = nullptr;
        std::vector<wl_output*> Outputs;
        // The whole window: the client's pixels, which the form paints in place, at ClientAt
        // inside the frame (when ours) of a Window-sized window, widened to whole logical
        // units; laid out at LaidOutAt pixels per inch. The buffers show it to the compositor.
        PixelBuffer Picture;
        TSize Client;
        TSize Window;
        TPoint ClientAt;
        int LaidOutAt = 0;
        std::unique_ptr<WaylandBuffers> Buffers;
        TRect Unshown; // changed since the last commit
        bool OwnFrame = true;
        bool Configured = false;
        // The compositor has drawn the window's first pixels (its frame callback came): only
        // then is the window in mutter's stack. Asked for until then.
        bool Drawn = false;
        wl_callback* FirstFrame = nullptr;
        bool ActivateWhenDrawn = false;
        bool Mapped = false; // a buffer committed since the role was made
        // Shown since the role was made: its pictures go to the compositor. The role of a new
        // window is made before it is shown, while the form paints.
        bool Showing = false;
        bool Activated = false;
        bool Maximized = false;
        // From the toplevel's and the decoration's configure, applied with the surface's.
        TSize PendingSize;
        bool PendingOwnFrame = true;
        // The size the compositor asked for last.
        TSize AskedSize;
        bool PendingActivated = false;
        bool PendingMaximized = false;
        // Tiled by the compositor, as the configure said; what the frame asked for last follows.
        bool PendingTiled = false;
        bool Tiled = false;
    };
    struct PressRecord
    {
        wl_surface* Handle = nullptr;
        std::uint32_t Button = 0;
        std::uint32_t When = 0;
        TPoint At;
        bool EndedDouble = false;
    };

    // Window side (WaylandDisplay.cpp).
    void Bind(wl_registry* Registry, std::uint32_t Name, const char* Interface, std::uint32_t Version);
    void AttachSeat();
    void DestroyGlobals();
    void BindOutput(wl_registry* Registry, std::uint32_t Name, std::uint32_t Version);
    void FollowScales(Surface& S);
    void FollowOutputs(Surface& S);
    void SetScale(Surface& S, WaylandScale Scale);
    bool TellScale(Surface& S);
    Surface* Find(SurfaceId Id);
    Surface* FindHandle(wl_surface* Handle);
    void CreateRole(Surface& S);
    void DestroyRole(Surface& S);
    void MarkModal(Surface& S);
    void ReleaseGtkSurface(Surface& S);
    void RequestActivation(Surface& S);
    void AwaitFirstFrame(Surface& S);
    void ApplyConfigure(Surface& S, std::uint32_t Serial);
    std::optional<TSize> ConfiguredClientSize(const Surface& S) const;
    TSize ClientOf(const Surface& S, TSize Window) const;
    void SizeLimits(Surface& S);
    void AskForOwnFrame(Surface& S);
    void FollowTiling(Surface& S);
    void Layout(Surface& S, TSize Client);
    void Size(Surface& S, TSize Client);
    void PaintWhole(Surface& S);
    void PaintOwnFrame(Surface& S);
    void Changed(Surface& S, const TRect& Area);
    bool Commit(Surface& S);
    TPoint FrameOffset(const Surface& S) const;

    // Event side (WaylandEvents.cpp).
    void Roundtrip();
    DescriptorWatches::Outcome WaitForInput(std::optional<std::chrono::steady_clock::time_point> Deadline);
    [[noreturn]] void ConnectionFailed();
    void PostTo(wl_surface* Handle, Event E);
    void ListenToSeat();
    void OnKey(std::uint32_t Serial, std::uint32_t Code, bool Pressed);
    void PostKey(const WaylandKeyPress& Press);
    void OnPointerEnter(std::uint32_t Serial, wl_surface* Handle, wl_fixed_t X, wl_fixed_t Y);
    void OnPointerMotion(wl_fixed_t X, wl_fixed_t Y);
    void OnButton(std::uint32_t Serial, std::uint32_t Time, std::uint32_t Button, bool Pressed);
    void OnFramePress(Surface& S, FramePart Part, std::uint32_t Serial);
    void OnFrameRelease(Surface& S, FramePart Part);
    void ShowCursor(FramePart Part);
    int ClicksOf(std::uint32_t Button, std::uint32_t Time, TPoint At, WaylandScale Scale);
    void Post(Event E);

    // Idle side (WaylandIdleWork.cpp).
    using Clock = std::chrono::steady_clock;
    void KeepKeymap(int Fd, std::uint32_t Size);
    void ReadKeymap();
    void SetModifierMask(std::uint32_t Depressed, std::uint32_t Latched, std::uint32_t Locked,
                         std::uint32_t Group);
    unsigned HeldModifiers();
    void ScheduleIdleWork();
    bool DoIdleWorkIfDue();

    struct CloseDisplay
    {
        void operator()(wl_display* D) const { wl_display_disconnect(D); }
    };
    std::unique_ptr<wl_display, CloseDisplay> FConnection;
    wl_display* FDisplay;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    xdg_wm_base* FShell = nullptr;
    zxdg_decoration_manager_v1* FDecorations = nullptr;
    xdg_activation_v1* FActivation = nullptr;
    gtk_shell1* FGtkShell = nullptr;
    wl_data_device_manager* FDataManager = nullptr;
    zwp_primary_selection_device_manager_v1* FPrimaryManager = nullptr;
    zwp_text_input_manager_v3* FTextInputManager = nullptr;
    wp_viewporter* FViewporter = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScales = nullptr;
    zxdg_output_manager_v1* FOutputLayout = nullptr;
    wl_seat* FSeat = nullptr;
    wl_keyboard* FKeyboardDevice = nullptr;
    wl_pointer* FPointer = nullptr;
    std::map<wl_output*, int> FOutputScales;
    std::map<wl_output*, TSize> FOutputModes;
    TSize FOutputSize{1024, 768};
    // The scale new windows open at: the one a window was told of last, at first the outputs'
    // largest. The pointer's images are of the outputs' largest.
    WaylandScale FNewScale;
    int FCursorScale = 1;
    wl_cursor_theme* FCursorTheme = nullptr;
    wl_surface* FCursorSurface = nullptr;
    const char* FCursorShown = nullptr;
    WaylandKeyboard FKeyboard;
    // The compositor's keymap not compiled yet, and the modifiers it sent last.
    int FKeymapFd = -1;
    std::uint32_t FKeymapSize = 0;
    std::array<std::uint32_t, 4> FModifierMask{};
    // When the work that can wait is done: a moment after a window is shown.
    std::optional<Clock::time_point> FIdleWorkDue;
    WaylandSelections FSelections;
    WaylandTextInput FTextInput;

    std::map<SurfaceId, Surface> FSurfaces;
    SurfaceId FNextId = 1;
    std::deque<Event> FQueue;
    DescriptorWatches FWatches;
    // The serial of the last key or button press (or keyboard enter): what selections and
    // activation are asked with.
    std::uint32_t FLastSerial = 0;
    std::uint32_t FPointerSerial = 0;
    wl_surface* FKeyboardFocus = nullptr;
    wl_surface* FPointerSurface = nullptr;
    TPoint FPointerAt;
    // A press in the client area: the pointer's motion and release belong to it wherever
    // they happen, until the last button is up.
    wl_surface* FCapture = nullptr;
    unsigned FButtonsDown = 0;
    // A box of the frame pressed and not released yet.
    FramePart FBoxPressed = FramePart::Client;
    PressRecord FLastPress;
};

} // namespace vcl
