/* The floor on Wayland: the option exchange in as little raw libwayland-client, wl_shm and
 * xdg-shell as shows the same windows. A 537x315 main window, Alt+R opens a 289x160 dialog
 * captioned "Option", Enter or Esc closes it and shows a message box, Enter closes that, and
 * closing the main window ends the program. Each window is committed once with its finished
 * picture (a few filled rectangles: a face, a button, an edit box), in one shared-memory
 * buffer of its own, as the answer to its first configure; no frame of its own (the harness's
 * compositor draws none either), no fonts, no keymap: keys are read as the evdev codes the
 * compositor sends. What is left is what any Wayland client pays: the connection, the
 * globals, one configure round for each window, and its pixels. */
#define _GNU_SOURCE
#include "FloorPicture.h"
#include "xdg-shell-client.h"

#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

/* The evdev codes of the keys the exchange uses (linux/input-event-codes.h). */
enum
{
    KeyEscape = 1,
    KeyR = 19,
    KeyEnter = 28,
    KeyLeftAlt = 56,
    KeyRightAlt = 100
};

struct Window
{
    struct wl_surface* Surface;
    struct xdg_surface* Role;
    struct xdg_toplevel* Toplevel;
    struct wl_buffer* Buffer;
    int Width, Height;
    struct Picture Drawn;
};

static struct wl_compositor* Compositor;
static struct wl_shm* Shm;
static struct xdg_wm_base* Shell;
static struct wl_seat* Seat;
static struct Window Main, Dialog, Box;
static bool AltDown, Closed;

static void Global(void* Data, struct wl_registry* Registry, uint32_t Name, const char* Interface,
                   uint32_t Version)
{
    (void)Data;
    (void)Version;
    if (!strcmp(Interface, wl_compositor_interface.name))
        Compositor = wl_registry_bind(Registry, Name, &wl_compositor_interface, 4);
    else if (!strcmp(Interface, wl_shm_interface.name))
        Shm = wl_registry_bind(Registry, Name, &wl_shm_interface, 1);
    else if (!strcmp(Interface, xdg_wm_base_interface.name))
        Shell = wl_registry_bind(Registry, Name, &xdg_wm_base_interface, 1);
    else if (!strcmp(Interface, wl_seat_interface.name))
        Seat = wl_registry_bind(Registry, Name, &wl_seat_interface, 2);
}

static void GlobalRemoved(void* Data, struct wl_registry* Registry, uint32_t Name)
{
    (void)Data;
    (void)Registry;
    (void)Name;
}

static const struct wl_registry_listener RegistryListener = {Global, GlobalRemoved};

static void Ping(void* Data, struct xdg_wm_base* Base, uint32_t Serial)
{
    (void)Data;
    xdg_wm_base_pong(Base, Serial);
}

static const struct xdg_wm_base_listener ShellListener = {Ping};

static struct wl_buffer* Paint(int Width, int Height, struct Picture Drawn)
{
    const int Stride = Width * 4, Size = Stride * Height;
    int Fd = memfd_create("floor", MFD_CLOEXEC);
    if (Fd < 0 || ftruncate(Fd, Size) != 0) exit(1);
    uint32_t* Pixels = mmap(NULL, (size_t)Size, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    if (Pixels == MAP_FAILED) exit(1);
    for (int I = 0; I < Width * Height; ++I) Pixels[I] = FACE;
    for (int P = 0; P < Drawn.Count; ++P) {
        const struct Rectangle* R = &Drawn.Parts[P];
        for (int Y = R->Y; Y < R->Y + R->Height; ++Y)
            for (int X = R->X; X < R->X + R->Width; ++X) Pixels[Y * Width + X] = R->Colour;
    }
    munmap(Pixels, (size_t)Size);
    struct wl_shm_pool* Pool = wl_shm_create_pool(Shm, Fd, Size);
    struct wl_buffer* Buffer =
        wl_shm_pool_create_buffer(Pool, 0, Width, Height, Stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(Pool);
    close(Fd);
    return Buffer;
}

/* The first configure is answered with the finished picture; later ones (the compositor
 * placing the window, focus changes) with a commit of the same picture, the size being
 * fixed: sway holds a change back until the window commits its acknowledgement. */
static void Configure(void* Data, struct xdg_surface* Role, uint32_t Serial)
{
    struct Window* Shown = Data;
    xdg_surface_ack_configure(Role, Serial);
    if (!Shown->Buffer) {
        Shown->Buffer = Paint(Shown->Width, Shown->Height, Shown->Drawn);
        wl_surface_attach(Shown->Surface, Shown->Buffer, 0, 0);
        wl_surface_damage(Shown->Surface, 0, 0, Shown->Width, Shown->Height);
    }
    wl_surface_commit(Shown->Surface);
}

static const struct xdg_surface_listener RoleListener = {Configure};

static void ToplevelConfigure(void* Data, struct xdg_toplevel* Toplevel, int32_t Width, int32_t Height,
                              struct wl_array* States)
{
    (void)Data;
    (void)Toplevel;
    (void)Width;
    (void)Height;
    (void)States;
}

static void ToplevelClose(void* Data, struct xdg_toplevel* Toplevel)
{
    (void)Toplevel;
    if (Data == &Main) Closed = true;
}

/* Bound at version 1, the shell sends no bounds; the seat at version 2, no repeat rate. */
static const struct xdg_toplevel_listener ToplevelListener = {.configure = ToplevelConfigure,
                                                              .close = ToplevelClose};

static void Open(struct Window* Made, const struct Window* Owner, int Width, int Height, const char* Caption,
                 struct Picture Drawn)
{
    *Made = (struct Window){.Width = Width, .Height = Height, .Drawn = Drawn};
    Made->Surface = wl_compositor_create_surface(Compositor);
    Made->Role = xdg_wm_base_get_xdg_surface(Shell, Made->Surface);
    xdg_surface_add_listener(Made->Role, &RoleListener, Made);
    Made->Toplevel = xdg_surface_get_toplevel(Made->Role);
    xdg_toplevel_add_listener(Made->Toplevel, &ToplevelListener, Made);
    xdg_toplevel_set_title(Made->Toplevel, Caption);
    xdg_toplevel_set_app_id(Made->Toplevel, "floor-wayland");
    xdg_toplevel_set_min_size(Made->Toplevel, Width, Height);
    if (Owner) {
        xdg_toplevel_set_parent(Made->Toplevel, Owner->Toplevel);
        xdg_toplevel_set_max_size(Made->Toplevel, Width, Height);
    }
    wl_surface_commit(Made->Surface);
}

static void Close(struct Window* Shown)
{
    xdg_toplevel_destroy(Shown->Toplevel);
    xdg_surface_destroy(Shown->Role);
    wl_surface_destroy(Shown->Surface);
    wl_buffer_destroy(Shown->Buffer);
    *Shown = (struct Window){0};
}

static void Pressed(uint32_t Key)
{
    if (Dialog.Surface && (Key == KeyEnter || Key == KeyEscape)) {
        Close(&Dialog);
        Open(&Box, &Main, BoxWidth, BoxHeight, "floor-wayland", PICTURE(BoxParts));
    } else if (Box.Surface && Key == KeyEnter)
        Close(&Box);
    else if (!Dialog.Surface && !Box.Surface && Key == KeyR && AltDown)
        Open(&Dialog, &Main, DialogWidth, DialogHeight, "Option", PICTURE(DialogParts));
}

static void Keymap(void* Data, struct wl_keyboard* Keyboard, uint32_t Format, int32_t Fd, uint32_t Size)
{
    (void)Data;
    (void)Keyboard;
    (void)Format;
    (void)Size;
    close(Fd);
}

static void Enter(void* Data, struct wl_keyboard* Keyboard, uint32_t Serial, struct wl_surface* Surface,
                  struct wl_array* Keys)
{
    (void)Data;
    (void)Keyboard;
    (void)Serial;
    (void)Surface;
    (void)Keys;
}

static void Leave(void* Data, struct wl_keyboard* Keyboard, uint32_t Serial, struct wl_surface* Surface)
{
    (void)Data;
    (void)Keyboard;
    (void)Serial;
    (void)Surface;
}

static void Key(void* Data, struct wl_keyboard* Keyboard, uint32_t Serial, uint32_t Time, uint32_t Code,
                uint32_t State)
{
    (void)Data;
    (void)Keyboard;
    (void)Serial;
    (void)Time;
    const bool Down = State == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (Code == KeyLeftAlt || Code == KeyRightAlt)
        AltDown = Down;
    else if (Down)
        Pressed(Code);
}

static void Modifiers(void* Data, struct wl_keyboard* Keyboard, uint32_t Serial, uint32_t Depressed,
                      uint32_t Latched, uint32_t Locked, uint32_t Group)
{
    (void)Data;
    (void)Keyboard;
    (void)Serial;
    (void)Depressed;
    (void)Latched;
    (void)Locked;
    (void)Group;
}

static const struct wl_keyboard_listener KeyboardListener = {
    .keymap = Keymap, .enter = Enter, .leave = Leave, .key = Key, .modifiers = Modifiers};

/* A keyboard asked for before the seat has one stays silent: it is asked for when it comes. */
static void Capabilities(void* Data, struct wl_seat* Given, uint32_t Has)
{
    static struct wl_keyboard* Keyboard;
    (void)Data;
    if (!(Has & WL_SEAT_CAPABILITY_KEYBOARD) || Keyboard) return;
    Keyboard = wl_seat_get_keyboard(Given);
    wl_keyboard_add_listener(Keyboard, &KeyboardListener, NULL);
}

static void SeatName(void* Data, struct wl_seat* Given, const char* Name)
{
    (void)Data;
    (void)Given;
    (void)Name;
}

static const struct wl_seat_listener SeatListener = {Capabilities, SeatName};

int main(void)
{
    struct wl_display* Connection = wl_display_connect(NULL);
    if (!Connection) return 1;
    wl_registry_add_listener(wl_display_get_registry(Connection), &RegistryListener, NULL);
    wl_display_roundtrip(Connection);
    if (!Compositor || !Shm || !Shell || !Seat) return 1;
    xdg_wm_base_add_listener(Shell, &ShellListener, NULL);
    wl_seat_add_listener(Seat, &SeatListener, NULL);
    Open(&Main, NULL, MainWidth, MainHeight, "MainForm", PICTURE(MainParts));
    while (!Closed && wl_display_dispatch(Connection) != -1) continue;
    wl_display_disconnect(Connection);
    return 0;
}
