#include "platform/linux/wayland/WaylandDisplay.h"

#include "graphics/Canvas.h"
#include "vcl/System.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vcl {
namespace {

// The application's id (reverse DNS), which the compositor matches with its desktop entry.
constexpr const char* AppId = VCL_APPLICATION_ID;
// The largest window side the compositor may ask for, in pixels, as on the X display.
constexpr int MaxSide = 16384;
// A resizable window keeps room for its caption bar's boxes.
constexpr int MinimumWidth = 120;

template <typename T>
T* BindGlobal(wl_registry* Registry, std::uint32_t Name, std::uint32_t Offered, std::uint32_t Wanted,
              const wl_interface& Interface)
{
    return static_cast<T*>(wl_registry_bind(Registry, Name, &Interface, std::min(Offered, Wanted)));
}

wl_display* Connect()
{
    KeepWaylandLog();
    wl_display* Connection = wl_display_connect(nullptr);
    if (!Connection) {
        const char* Name = std::getenv("WAYLAND_DISPLAY");
        throw Exception(std::string("cannot connect to the Wayland compositor ") +
                        (Name ? Name : "wayland-0"));
    }
    return Connection;
}

} // namespace

WaylandDisplay::WaylandDisplay(const FramePainter& Frames)
    : FFrames(Frames), FConnection(Connect()), FDisplay(FConnection.get()), FSelections(FDisplay),
      FTextInput([this](wl_surface* Handle, Event E) { PostTo(Handle, std::move(E)); })
{
    static const wl_registry_listener Listener{
        .global =
            [](void* Data, wl_registry* Registry, std::uint32_t Name, const char* Interface,
               std::uint32_t Version) {
                static_cast<WaylandDisplay*>(Data)->Bind(Registry, Name, Interface, Version);
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &Listener, this);
    Roundtrip();
    if (!FCompositor || !FShm || !FShell)
        throw Exception("the Wayland compositor offers no xdg-shell windows with shared-memory pixels");
    // The outputs' scales and the seat's devices come with the second round.
    Roundtrip();
    for (const auto& [Output, Scale] : FOutputScales)
        FCursorScale = std::max(FCursorScale, std::clamp(Scale, 1, 4));
    FNewScale = WaylandScale::FromInteger(FCursorScale);
    // A compositor with fractional scales names a window's only with its first configure, after
    // the first form is laid out: the outputs' logical sizes tell it before.
    if (FFractionalScales && FViewporter && FOutputLayout)
        FNewScale = ScaleOfOutputs(FDisplay, FOutputLayout, FOutputModes).value_or(FNewScale);
    AttachSeat();
}

WaylandDisplay::~WaylandDisplay()
{
    for (auto& [Id, S] : FSurfaces) {
        DestroyRole(S);
        S.Buffers.reset();
        wl_surface_destroy(S.Handle);
    }
    if (FKeymapFd >= 0) close(FKeymapFd);
    if (FCursorSurface) wl_surface_destroy(FCursorSurface);
    if (FCursorTheme) wl_cursor_theme_destroy(FCursorTheme);
    DestroyGlobals();
    wl_display_flush(FDisplay);
}

// Disconnecting frees nothing of what the connection made: every proxy goes by hand.
void WaylandDisplay::DestroyGlobals()
{
    if (FKeyboardDevice) wl_keyboard_destroy(FKeyboardDevice);
    if (FPointer) wl_pointer_destroy(FPointer);
    for (auto& [Output, Scale] : FOutputScales) wl_output_destroy(Output);
    const auto Destroy = [](auto* Proxy) {
        if (Proxy) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(Proxy));
    };
    Destroy(FSeat);
    Destroy(FFractionalScales);
    Destroy(FOutputLayout);
    Destroy(FViewporter);
    Destroy(FTextInputManager);
    Destroy(FPrimaryManager);
    Destroy(FDataManager);
    Destroy(FActivation);
    Destroy(FGtkShell);
    Destroy(FDecorations);
    Destroy(FShell);
    Destroy(FShm);
    Destroy(FCompositor);
    Destroy(FRegistry);
}

void WaylandDisplay::Bind(wl_registry* Registry, std::uint32_t Name, const char* Interface,
                          std::uint32_t Version)
{
    const std::string_view Is = Interface;
    if (Is == wl_compositor_interface.name) {
        FCompositor = BindGlobal<wl_compositor>(Registry, Name, Version, 4, wl_compositor_interface);
    } else if (Is == wl_shm_interface.name) {
        FShm = BindGlobal<wl_shm>(Registry, Name, Version, 1, wl_shm_interface);
    } else if (Is == xdg_wm_base_interface.name) {
        FShell = BindGlobal<xdg_wm_base>(Registry, Name, Version, 2, xdg_wm_base_interface);
        static const xdg_wm_base_listener Pong{
            .ping = [](void*, xdg_wm_base* Shell, std::uint32_t Serial) { xdg_wm_base_pong(Shell, Serial); }};
        xdg_wm_base_add_listener(FShell, &Pong, this);
    } else if (Is == zxdg_decoration_manager_v1_interface.name) {
        FDecorations = BindGlobal<zxdg_decoration_manager_v1>(Registry, Name, Version, 1,
                                                              zxdg_decoration_manager_v1_interface);
    } else if (Is == xdg_activation_v1_interface.name) {
        FActivation = BindGlobal<xdg_activation_v1>(Registry, Name, Version, 1, xdg_activation_v1_interface);
    } else if (Is == gtk_shell1_interface.name) {
        // From version 4 a gtk_surface1 can be released.
        FGtkShell = BindGlobal<gtk_shell1>(Registry, Name, Version, 4, gtk_shell1_interface);
    } else if (Is == wl_data_device_manager_interface.name) {
        FDataManager =
            BindGlobal<wl_data_device_manager>(Registry, Name, Version, 3, wl_data_device_manager_interface);
    } else if (Is == zwp_primary_selection_device_manager_v1_interface.name) {
        FPrimaryManager = BindGlobal<zwp_primary_selection_device_manager_v1>(
            Registry, Name, Version, 1, zwp_primary_selection_device_manager_v1_interface);
    } else if (Is == zwp_text_input_manager_v3_interface.name) {
        FTextInputManager = BindGlobal<zwp_text_input_manager_v3>(Registry, Name, Version, 1,
                                                                  zwp_text_input_manager_v3_interface);
    } else if (Is == wl_seat_interface.name && !FSeat) {
        FSeat = BindGlobal<wl_seat>(Registry, Name, Version, 5, wl_seat_interface);
        ListenToSeat();
    } else if (Is == wp_viewporter_interface.name) {
        FViewporter = BindGlobal<wp_viewporter>(Registry, Name, Version, 1, wp_viewporter_interface);
    } else if (Is == wp_fractional_scale_manager_v1_interface.name) {
        FFractionalScales = BindGlobal<wp_fractional_scale_manager_v1>(
            Registry, Name, Version, 1, wp_fractional_scale_manager_v1_interface);
    } else if (Is == zxdg_output_manager_v1_interface.name) {
        FOutputLayout =
            BindGlobal<zxdg_output_manager_v1>(Registry, Name, Version, 3, zxdg_output_manager_v1_interface);
    } else if (Is == wl_output_interface.name) {
        BindOutput(Registry, Name, Version);
    }
}

// An output's scale may change while the program runs: the windows on it follow once the
// output has said all that changed.
void WaylandDisplay::BindOutput(wl_registry* Registry, std::uint32_t Name, std::uint32_t Version)
{
    static const wl_output_listener Listener{
        .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {},
        .mode =
            [](void* Data, wl_output* Output, std::uint32_t Flags, std::int32_t Width, std::int32_t Height,
               std::int32_t) {
                if (!(Flags & WL_OUTPUT_MODE_CURRENT)) return;
                auto* Self = static_cast<WaylandDisplay*>(Data);
                Self->FOutputSize = Self->FOutputModes[Output] = {Width, Height};
            },
        .done =
            [](void* Data, wl_output*) {
                auto* Self = static_cast<WaylandDisplay*>(Data);
                for (auto& [Id, S] : Self->FSurfaces) Self->FollowOutputs(S);
            },
        .scale =
            [](void* Data, wl_output* Output, std::int32_t Factor) {
                static_cast<WaylandDisplay*>(Data)->FOutputScales[Output] = std::clamp(Factor, 1, 4);
            },
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {},
    };
    auto* Output = BindGlobal<wl_output>(Registry, Name, Version, 2, wl_output_interface);
    FOutputScales[Output] = 1;
    wl_output_add_listener(Output, &Listener, this);
}

// The surface learns its scale from the compositor: its preferred fractional scale where
// the compositor has them, else the outputs it enters and leaves.
void WaylandDisplay::FollowScales(Surface& S)
{
    static const wl_surface_listener OutputListener{
        .enter =
            [](void* Data, wl_surface*, wl_output* Output) {
                auto* Self = static_cast<Surface*>(Data);
                Self->Outputs.push_back(Output);
                Self->Owner->FollowOutputs(*Self);
            },
        .leave =
            [](void* Data, wl_surface*, wl_output* Output) {
                auto* Self = static_cast<Surface*>(Data);
                std::erase(Self->Outputs, Output);
                Self->Owner->FollowOutputs(*Self);
            },
    };
    static const wp_fractional_scale_v1_listener FractionListener{
        .preferred_scale = [](void* Data, wp_fractional_scale_v1*, std::uint32_t Fraction) {
            auto* Self = static_cast<Surface*>(Data);
            Self->Owner->SetScale(*Self, {std::clamp(static_cast<int>(Fraction), 120, 480)});
        }};
    wl_surface_add_listener(S.Handle, &OutputListener, &S);
    if (!FFractionalScales || !FViewporter) return;
    S.Viewport = wp_viewporter_get_viewport(FViewporter, S.Handle);
    S.Fractional = wp_fractional_scale_manager_v1_get_fractional_scale(FFractionalScales, S.Handle);
    wp_fractional_scale_v1_add_listener(S.Fractional, &FractionListener, &S);
}

// Without fractional scales, a surface on several outputs is drawn for the densest; one on
// none (hidden) keeps the scale it had.
void WaylandDisplay::FollowOutputs(Surface& S)
{
    if (S.Fractional || S.Outputs.empty()) return;
    int Largest = 1;
    for (wl_output* Output : S.Outputs) Largest = std::max(Largest, FOutputScales[Output]);
    SetScale(S, WaylandScale::FromInteger(Largest));
}

// Before its first configure a compositor may name several scales (KWin names 1, then the
// output's): the last one counts, and the form is told it with the configure.
void WaylandDisplay::SetScale(Surface& S, WaylandScale Scale)
{
    FNewScale = Scale;
    S.Scale = Scale;
    if (S.Configured) TellScale(S);
}

// Tells the form to lay itself out at the surface's scale, if it is at another; true if so.
bool WaylandDisplay::TellScale(Surface& S)
{
    if (S.Scale == S.Told) return false;
    S.Told = S.Scale;
    Post({.Type = Event::Kind::Density, .Surface = S.Id, .PixelsPerInch = S.Scale.PixelsPerInch()});
    return true;
}

void WaylandDisplay::AttachSeat()
{
    if (!FSeat) return;
    FSelections.Attach(FSeat, FDataManager, FPrimaryManager);
    FTextInput.Attach(FTextInputManager, FSeat);
}

WaylandDisplay::Surface* WaylandDisplay::Find(SurfaceId Id)
{
    auto It = FSurfaces.find(Id);
    return It == FSurfaces.end() ? nullptr : &It->second;
}

WaylandDisplay::Surface* WaylandDisplay::FindHandle(wl_surface* Handle)
{
    if (!Handle) return nullptr;
    for (auto& [Id, S] : FSurfaces)
        if (S.Handle == Handle) return &S;
    return nullptr;
}

SurfaceId WaylandDisplay::CreateSurface(const SurfaceSpec& Look)
{
    const SurfaceId Id = FNextId++;
    Surface& S = FSurfaces[Id];
    S.Owner = this;
    S.Id = Id;
    S.Look = Look;
    S.Handle = wl_compositor_create_surface(FCompositor);
    S.Scale = S.Told = FNewScale;
    FollowScales(S);
    S.Buffers = std::make_unique<WaylandBuffers>(FShm, [this, Id] {
        if (Surface* Waiting = Find(Id)) Commit(*Waiting);
    });
    // The window is made as soon as its size is known, before its frame's caption and the
    // form's first paint: the compositor's first configure comes while the program renders.
    Size(S, {std::clamp(Look.Bounds.Width(), 1, MaxSide), std::clamp(Look.Bounds.Height(), 1, MaxSide)});
    CreateRole(S);
    PaintWhole(S);
    return Id;
}

void WaylandDisplay::DestroySurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S) return;
    DestroyRole(*S);
    FTextInput.End(S->Handle);
    if (FKeyboardFocus == S->Handle) FKeyboardFocus = nullptr;
    if (FPointerSurface == S->Handle) FPointerSurface = nullptr;
    if (FCapture == S->Handle) FCapture = nullptr;
    if (FLastPress.Handle == S->Handle) FLastPress = {};
    ReleaseGtkSurface(*S);
    if (S->Fractional) wp_fractional_scale_v1_destroy(S->Fractional);
    if (S->Viewport) wp_viewport_destroy(S->Viewport);
    wl_surface_destroy(S->Handle);
    FSurfaces.erase(Id);
    wl_display_flush(FDisplay);
}

void WaylandDisplay::CreateRole(Surface& S)
{
    static const xdg_surface_listener ShellListener{
        .configure = [](void* Data, xdg_surface*, std::uint32_t Serial) {
            auto* Self = static_cast<Surface*>(Data);
            Self->Owner->ApplyConfigure(*Self, Serial);
        }};
    static const xdg_toplevel_listener ToplevelListener{
        .configure =
            [](void* Data, xdg_toplevel*, std::int32_t Width, std::int32_t Height, wl_array* States) {
                auto* Self = static_cast<Surface*>(Data);
                Self->PendingSize = {Width, Height};
                Self->PendingActivated = Self->PendingMaximized = Self->PendingTiled = false;
                const auto* State = static_cast<const std::uint32_t*>(States->data);
                for (std::size_t I = 0; I < States->size / sizeof(std::uint32_t); ++I) {
                    if (State[I] == XDG_TOPLEVEL_STATE_ACTIVATED) Self->PendingActivated = true;
                    if (State[I] == XDG_TOPLEVEL_STATE_MAXIMIZED) Self->PendingMaximized = true;
                    if (State[I] >= XDG_TOPLEVEL_STATE_TILED_LEFT &&
                        State[I] <= XDG_TOPLEVEL_STATE_TILED_BOTTOM)
                        Self->PendingTiled = true;
                }
            },
        .close =
            [](void* Data, xdg_toplevel*) {
                static_cast<Surface*>(Data)->Owner->Post(
                    {.Type = Event::Kind::Close, .Surface = static_cast<Surface*>(Data)->Id});
            },
        .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
        .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
    };
    static const zxdg_toplevel_decoration_v1_listener DecorationListener{
        .configure = [](void* Data, zxdg_toplevel_decoration_v1*, std::uint32_t Mode) {
            static_cast<Surface*>(Data)->PendingOwnFrame =
                Mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
        }};
    S.Shell = xdg_wm_base_get_xdg_surface(FShell, S.Handle);
    xdg_surface_add_listener(S.Shell, &ShellListener, &S);
    S.Toplevel = xdg_surface_get_toplevel(S.Shell);
    xdg_toplevel_add_listener(S.Toplevel, &ToplevelListener, &S);
    xdg_toplevel_set_title(S.Toplevel, S.Look.Caption.c_str());
    xdg_toplevel_set_app_id(S.Toplevel, AppId);
    if (Surface* Parent = Find(S.Look.Owner); Parent && Parent->Toplevel)
        xdg_toplevel_set_parent(S.Toplevel, Parent->Toplevel);
    if (S.Look.Dialog) MarkModal(S);
    if (FDecorations) {
        S.Decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(FDecorations, S.Toplevel);
        zxdg_toplevel_decoration_v1_add_listener(S.Decoration, &DecorationListener, &S);
    }
    SizeLimits(S);
    wl_surface_commit(S.Handle);
    if (S.Decoration) AskForOwnFrame(S);
    wl_display_flush(FDisplay);
}

// sway 1.7 leaves a frame to the window before it maps only when it looks like a dialog: a
// parent, or fixed in size. A resizable window would be told to leave its frame to the server,
// and then, once it floats, to draw it: a picture without its frame first. So it is announced
// at its size, in a second commit without a buffer (the first commit's sizes count only from
// the next), before it asks for its own frame; the first configure then tells it to draw it,
// and its real limits go with its first picture.
void WaylandDisplay::AskForOwnFrame(Surface& S)
{
    if (S.Look.Sizeable) {
        const int Width = S.Scale.ToLogical(S.Picture.Width), Height = S.Scale.ToLogical(S.Picture.Height);
        xdg_toplevel_set_min_size(S.Toplevel, Width, Height);
        xdg_toplevel_set_max_size(S.Toplevel, Width, Height);
        wl_surface_commit(S.Handle);
    }
    zxdg_toplevel_decoration_v1_set_mode(S.Decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

// mutter places a modal dialog over its parent, as it places GTK's; without the mark it
// places the window as any other, beside or below the windows already there. It keeps the
// mark per surface, so the mark is taken back with the role it was given to.
void WaylandDisplay::MarkModal(Surface& S)
{
    if (!FGtkShell) return;
    if (!S.Gtk) S.Gtk = gtk_shell1_get_gtk_surface(FGtkShell, S.Handle);
    gtk_surface1_set_modal(S.Gtk);
}

void WaylandDisplay::ReleaseGtkSurface(Surface& S)
{
    if (!S.Gtk) return;
    if (gtk_surface1_get_version(S.Gtk) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        gtk_surface1_release(S.Gtk);
    else
        gtk_surface1_destroy(S.Gtk);
    S.Gtk = nullptr;
}

// A window the compositor tiles leaves its frame to it, as sway's tiles have frames of their
// own; once it floats again it asks for its own frame back.
void WaylandDisplay::FollowTiling(Surface& S)
{
    if (!S.Decoration || S.PendingTiled == S.Tiled) return;
    S.Tiled = S.PendingTiled;
    zxdg_toplevel_decoration_v1_set_mode(S.Decoration, S.Tiled
                                                           ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                           : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

void WaylandDisplay::DestroyRole(Surface& S)
{
    if (!S.Shell) return;
    if (S.Gtk) gtk_surface1_unset_modal(S.Gtk);
    if (S.Decoration) zxdg_toplevel_decoration_v1_destroy(S.Decoration);
    xdg_toplevel_destroy(S.Toplevel);
    xdg_surface_destroy(S.Shell);
    S.Decoration = nullptr;
    S.Toplevel = nullptr;
    S.Shell = nullptr;
    S.Configured = false;
    if (S.FirstFrame) wl_callback_destroy(S.FirstFrame);
    S.FirstFrame = nullptr;
    S.Drawn = false;
    S.ActivateWhenDrawn = false;
    S.Mapped = false;
    S.Showing = false;
    S.Tiled = false;
    S.Unshown = {};
    S.Activated = false;
    S.AskedSize = {};
    wl_surface_attach(S.Handle, nullptr, 0, 0);
    wl_surface_commit(S.Handle);
    S.Buffers->Clear();
}

// A window hidden before has no role any more: it is made again, after the form's paint.
void WaylandDisplay::ShowSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || S->Showing) return;
    if (!S->Shell) CreateRole(*S);
    S->Showing = true;
    Commit(*S);
    wl_display_flush(FDisplay);
}

void WaylandDisplay::HideSurface(SurfaceId Id)
{
    if (Surface* S = Find(Id)) DestroyRole(*S);
    wl_display_flush(FDisplay);
}

void WaylandDisplay::SetCaption(SurfaceId Id, const std::string& Caption)
{
    Surface* S = Find(Id);
    if (!S) return;
    S->Look.Caption = Caption;
    if (S->Toplevel) xdg_toplevel_set_title(S->Toplevel, Caption.c_str());
    if (!S->OwnFrame) return;
    PaintOwnFrame(*S);
    Changed(*S, {0, 0, S->Window.cx, S->Window.cy});
    Commit(*S);
}

// The compositor gives the focus to the window the user acts on; another window may ask for
// it with the serial of the user's last act, which the compositor may refuse.
// A window is activated once the compositor has drawn it: mutter raises the window it
// activates, and a window it has not shown yet is not in its stack (it logs a failed assertion
// of meta_window_set_stack_position_no_sync).
void WaylandDisplay::ActivateSurface(SurfaceId Id)
{
    Surface* S = Find(Id);
    if (!S || !S->Toplevel || !FActivation || FKeyboardFocus == S->Handle) return;
    if (S->Drawn)
        RequestActivation(*S);
    else
        S->ActivateWhenDrawn = true;
}

void WaylandDisplay::RequestActivation(Surface& S)
{
    struct Request
    {
        WaylandDisplay* Self;
        SurfaceId Id;
    };
    static const xdg_activation_token_v1_listener Listener{
        .done = [](void* Data, xdg_activation_token_v1* Token, const char* Name) {
            const auto* Asked = static_cast<Request*>(Data);
            if (Surface* Target = Asked->Self->Find(Asked->Id); Target && Target->Toplevel)
                xdg_activation_v1_activate(Asked->Self->FActivation, Name, Target->Handle);
            xdg_activation_token_v1_destroy(Token);
            delete Asked;
        }};
    xdg_activation_token_v1* Token = xdg_activation_v1_get_activation_token(FActivation);
    xdg_activation_token_v1_add_listener(Token, &Listener, new Request{this, S.Id});
    if (FSeat && FLastSerial) xdg_activation_token_v1_set_serial(Token, FLastSerial, FSeat);
    // A window just hidden still has the focus until the compositor says otherwise; a token
    // naming it would be refused.
    if (const Surface* Focused = FindHandle(FKeyboardFocus); Focused && Focused->Toplevel)
        xdg_activation_token_v1_set_surface(Token, FKeyboardFocus);
    xdg_activation_token_v1_set_app_id(Token, AppId);
    xdg_activation_token_v1_commit(Token);
    wl_display_flush(FDisplay);
}

// The caret in the surface's coordinates: past the frame, in the compositor's units.
void WaylandDisplay::SetTextInputCaret(SurfaceId Id, const TRect& Caret)
{
    const Surface* S = Find(Id);
    if (!S) return;
    const TPoint At = FrameOffset(*S);
    const WaylandScale& Scale = S->Scale;
    FTextInput.SetCaret(S->Handle,
                        {Scale.LogicalAt(Caret.Left + At.X), Scale.LogicalAt(Caret.Top + At.Y),
                         Scale.ToLogical(Caret.Right + At.X), Scale.ToLogical(Caret.Bottom + At.Y)});
    wl_display_flush(FDisplay);
}

void WaylandDisplay::EndTextInput(SurfaceId Id)
{
    if (const Surface* S = Find(Id)) FTextInput.End(S->Handle);
    wl_display_flush(FDisplay);
}

TPoint WaylandDisplay::FrameOffset(const Surface& S) const
{
    return S.ClientAt;
}

// The whole window laid out for a Client-sized client area at the surface's scale, in the frame
// when it is ours, widened to whole logical units with face-coloured pixels on the right and at
// the bottom. What the client area showed stays, as far as it reaches.
void WaylandDisplay::Layout(Surface& S, TSize Client)
{
    Size(S, Client);
    PaintWhole(S);
    SizeLimits(S);
}

// The picture made the size of the whole window, face-coloured but for the client's pixels.
void WaylandDisplay::Size(Surface& S, TSize Client)
{
    const int PixelsPerInch = S.Scale.PixelsPerInch();
    const FrameMetrics M = S.OwnFrame ? FFrames.Metrics(S.Look, PixelsPerInch) : FrameMetrics{};
    const TSize Window{Client.cx + M.Horizontal(), Client.cy + M.Vertical()};
    PixelBuffer Before = std::move(S.Picture);
    S.Picture.Resize(S.Scale.Padded(Window.cx), S.Scale.Padded(Window.cy));
    TCanvas(S.Picture).FillRect({0, 0, S.Picture.Width, S.Picture.Height}, clBtnFace);
    const TRect Kept{0, 0, std::min(Client.cx, S.Client.cx), std::min(Client.cy, S.Client.cy)};
    for (int Y = Kept.Top; Y < Kept.Bottom; ++Y)
        std::memcpy(S.Picture.Row(Y + M.Top) + M.Left, Before.Row(Y + S.ClientAt.Y) + S.ClientAt.X,
                    static_cast<std::size_t>(Kept.Width()) * sizeof(std::uint32_t));
    S.Client = Client;
    S.Window = Window;
    S.ClientAt = {M.Left, M.Top};
    S.LaidOutAt = PixelsPerInch;
}

// The frame painted anew, and the whole picture to be shown again.
void WaylandDisplay::PaintWhole(Surface& S)
{
    PaintOwnFrame(S);
    Changed(S, {0, 0, S.Picture.Width, S.Picture.Height});
}

void WaylandDisplay::PaintOwnFrame(Surface& S)
{
    if (S.OwnFrame) FFrames.Paint(S.Look, S.Picture, S.Window, S.Scale.PixelsPerInch(), S.Activated);
}

void WaylandDisplay::SizeLimits(Surface& S)
{
    if (!S.Toplevel) return;
    const int Width = S.Scale.ToLogical(S.Picture.Width), Height = S.Scale.ToLogical(S.Picture.Height);
    if (S.Look.Sizeable) {
        const FrameMetrics M = S.OwnFrame ? FFrames.Metrics(S.Look, 96) : FrameMetrics{};
        xdg_toplevel_set_min_size(S.Toplevel, MinimumWidth, M.Vertical() + 1);
        xdg_toplevel_set_max_size(S.Toplevel, 0, 0);
    } else {
        xdg_toplevel_set_min_size(S.Toplevel, Width, Height);
        xdg_toplevel_set_max_size(S.Toplevel, Width, Height);
    }
}

// The client area a configure asks for, if it asks for a new one. A configure that asks for
// the window's own size leaves the client area as it is: sway, switching a window to frames
// of its own when it floats, asks for the size the window had in its frames and repeats it
// with every change of focus; KWin asks for the size of the first picture, which at a
// fractional scale is the client's widened to whole units. A tile is filled whatever the
// frame: its size is asked for again when the frame goes.
std::optional<TSize> WaylandDisplay::ConfiguredClientSize(const Surface& S) const
{
    if (!S.Look.Sizeable || S.PendingSize.cx <= 0 || S.PendingSize.cy <= 0) return std::nullopt;
    if (S.Tiled) return ClientOf(S, S.PendingSize);
    const TSize Window{S.Scale.ToLogical(S.Picture.Width), S.Scale.ToLogical(S.Picture.Height)};
    if (S.PendingSize == S.AskedSize || S.PendingSize == Window) return std::nullopt;
    return ClientOf(S, S.PendingSize);
}

// The client area of a window of that logical size in the frame the configure brings.
TSize WaylandDisplay::ClientOf(const Surface& S, TSize Window) const
{
    const FrameMetrics M =
        S.PendingOwnFrame ? FFrames.Metrics(S.Look, S.Scale.PixelsPerInch()) : FrameMetrics{};
    return TSize{std::clamp(S.Scale.ToPixels(Window.cx) - M.Horizontal(), 1, MaxSide),
                 std::clamp(S.Scale.ToPixels(Window.cy) - M.Vertical(), 1, MaxSide)};
}

// Everything a configure sequence changed is drawn in one commit after its acknowledgement.
// The first picture waits for the layout at the scale the compositor named, if it named
// another than the form's: the compositor places and sizes the window by its first picture.
void WaylandDisplay::ApplyConfigure(Surface& S, std::uint32_t Serial)
{
    xdg_surface_ack_configure(S.Shell, Serial);
    const bool First = !S.Configured;
    const bool Relaying = First && TellScale(S);
    const bool Refocused = S.PendingActivated != S.Activated;
    const bool FrameChanged = S.PendingOwnFrame != S.OwnFrame;
    S.Configured = true;
    S.Activated = S.PendingActivated;
    S.Maximized = S.PendingMaximized;
    FollowTiling(S);
    const std::optional<TSize> Client = ConfiguredClientSize(S);
    S.AskedSize = S.PendingSize;
    if (Client && *Client != S.Client)
        Post({.Type = Event::Kind::Resize, .Surface = S.Id, .Width = Client->cx, .Height = Client->cy});
    S.OwnFrame = S.PendingOwnFrame;
    if (First) S.Unshown = {0, 0, S.Picture.Width, S.Picture.Height};
    if (FrameChanged) {
        Layout(S, S.Client);
    } else if (Refocused && S.OwnFrame) {
        PaintOwnFrame(S);
        Changed(S, {0, 0, S.Window.cx, S.Window.cy});
    }
    // A configure takes effect with the next commit: sway holds the whole change (the windows
    // it deactivates included) until then, or 200 ms, even when the picture stays as it was.
    // A first configure that brought a new scale is committed with the picture laid out for it.
    if (Relaying || Commit(S) || !S.Mapped) return;
    wl_surface_commit(S.Handle);
    wl_display_flush(FDisplay);
}

// Pixels painted elsewhere (a pop-up menu paints its own) are copied into the client area.
void WaylandDisplay::Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area)
{
    const PixelView Client = LendClientPixels(Id, {Pixels.Width, Pixels.Height});
    const TRect Copied = Area.Intersect({0, 0, Client.Width, Client.Height});
    for (int Y = Copied.Top; Y < Copied.Bottom; ++Y)
        std::memcpy(Client.Row(Y) + Copied.Left, Pixels.Row(Y) + Copied.Left,
                    static_cast<std::size_t>(Copied.Width()) * sizeof(std::uint32_t));
    ShowLentPixels(Id, Copied);
}

PixelView WaylandDisplay::LendClientPixels(SurfaceId Id, TSize Client)
{
    Surface* S = Find(Id);
    if (!S) return {};
    if (Client != S->Client || S->LaidOutAt != S->Scale.PixelsPerInch()) Layout(*S, Client);
    return {S->Picture,
            TRect{S->ClientAt.X, S->ClientAt.Y, S->ClientAt.X + S->Client.cx, S->ClientAt.Y + S->Client.cy}};
}

void WaylandDisplay::ShowLentPixels(SurfaceId Id, const TRect& Area)
{
    Surface* S = Find(Id);
    if (!S) return;
    Changed(*S, Area.Intersect({0, 0, S->Client.cx, S->Client.cy}).Offset(S->ClientAt.X, S->ClientAt.Y));
    Commit(*S);
}

void WaylandDisplay::Changed(Surface& S, const TRect& Area)
{
    S.Buffers->Changed(Area);
    S.Unshown = S.Unshown.Union(Area);
}

// What changed since the last commit goes with the next, once a buffer is free to take it;
// whether it went now.
// Before the window's first configure, and after each commit, a free buffer is brought up to
// date meanwhile.
bool WaylandDisplay::Commit(Surface& S)
{
    if (!S.Showing) return false;
    if (!S.Configured) {
        S.Buffers->Prepare(S.Picture);
        return false;
    }
    if (S.Unshown.IsEmpty()) return false;
    wl_buffer* Buffer = S.Buffers->Fill(S.Picture);
    if (!Buffer) return false;
    const int Width = S.Scale.ToLogical(S.Picture.Width), Height = S.Scale.ToLogical(S.Picture.Height);
    if (S.Viewport)
        wp_viewport_set_destination(S.Viewport, Width, Height);
    else
        wl_surface_set_buffer_scale(S.Handle, S.Scale.Integer());
    if (!S.Mapped) SizeLimits(S);
    S.Mapped = true;
    wl_surface_attach(S.Handle, Buffer, 0, 0);
    wl_surface_damage_buffer(S.Handle, S.Unshown.Left, S.Unshown.Top, S.Unshown.Width(), S.Unshown.Height());
    S.Unshown = {};
    xdg_surface_set_window_geometry(S.Shell, 0, 0, Width, Height);
    AwaitFirstFrame(S);
    wl_surface_commit(S.Handle);
    wl_display_flush(FDisplay);
    S.Buffers->Prepare(S.Picture);
    return true;
}

void WaylandDisplay::AwaitFirstFrame(Surface& S)
{
    if (S.Drawn || S.FirstFrame) return;
    static const wl_callback_listener Listener{.done = [](void* Data, wl_callback* Callback, std::uint32_t) {
        auto* Self = static_cast<Surface*>(Data);
        wl_callback_destroy(Callback);
        Self->FirstFrame = nullptr;
        Self->Drawn = true;
        if (Self->ActivateWhenDrawn && Self->Owner->FKeyboardFocus != Self->Handle)
            Self->Owner->RequestActivation(*Self);
    }};
    S.FirstFrame = wl_surface_frame(S.Handle);
    wl_callback_add_listener(S.FirstFrame, &Listener, &S);
}

std::chrono::steady_clock::time_point WaylandDisplay::Now() const
{
    return std::chrono::steady_clock::now();
}

void WaylandDisplay::SetClipboardText(const std::string& Text)
{
    FSelections.Offer(WaylandSelections::Clipboard, Text, FLastSerial);
    wl_display_flush(FDisplay);
}

std::optional<std::string> WaylandDisplay::ClipboardText()
{
    return FSelections.Fetch(WaylandSelections::Clipboard);
}

void WaylandDisplay::SetPrimaryText(const std::string& Text)
{
    FSelections.Offer(WaylandSelections::Primary, Text, FLastSerial);
    wl_display_flush(FDisplay);
}

std::optional<std::string> WaylandDisplay::PrimaryText()
{
    return FSelections.Fetch(WaylandSelections::Primary);
}

TSize WaylandDisplay::ScreenSize() const
{
    return FOutputSize;
}

} // namespace vcl
