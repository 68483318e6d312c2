/*
 * Writes the properties by which a window manager knows a window, sending those that differ from
 * that window's X11WrittenProperties. Write runs the steps, and most of them ask Update, which
 * compares the wanted value with the record and changes the record before the request goes out. A
 * record must therefore stay with its own window, or a needed change would be skipped. The state,
 * the user time and the desktop have no record and are sent at each call. The remaining methods
 * deal with the root window: they detect a manager, remember the answer, ask for activation and
 * answer pings.
 */
#include "platform/linux/x11/X11WindowProperties.h"

#include "platform/linux/x11/X11Errors.h"
#include "platform/linux/x11/X11Locale.h"
#include "platform/linux/x11/X11RootMessage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace vcl {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long MotifHintsFunctions = 1;
constexpr long MotifFunctionResize = 2;
constexpr long MotifFunctionMove = 4;
constexpr long MotifFunctionMinimize = 8;
constexpr long MotifFunctionMaximize = 16;
constexpr long MotifFunctionClose = 32;
// All five fields are sent even though the flags declare just the functions valid; the others stay
// 0.
constexpr int MotifHintsLength = 5;

std::string HostName()
{
    // The last byte is held back from gethostname, so a name cut short still ends in a zero. A
    // failure gives an empty name, and WriteClientHints then leaves out both machine and process
    // id.
    char Name[256] = {};
    if (gethostname(Name, sizeof Name - 1) != 0) return {};
    return Name;
}

// Format-32 properties go through Xlib as arrays of long, whatever the size of a long.
void WriteLongs(::Display* Dpy, Window W, Atom Property, Atom Type, const std::vector<long>& Values)
{
    // The length counts items, not bytes: one value is length 1 even where a long takes 8 bytes.
    XChangeProperty(Dpy, W, Property, Type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Values.data()), static_cast<int>(Values.size()));
}

void WriteUtf8(::Display* Dpy, const X11Atoms& Atoms, Window W, Atom Property, const std::string& Text)
{
    XChangeProperty(Dpy, W, Property, Atoms.Utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()));
}

// Whether Wanted differs from what the window carries; what it carries becomes Wanted.
template <class T> bool Update(std::optional<T>& Carried, std::type_identity_t<std::optional<T>> Wanted)
{
    // Two empty values are equal, so a new window that lacks a property and wants none costs no
    // request. T is deduced from Carried alone, which lets callers pass a plain value or nullopt.
    if (Carried == Wanted) return false;
    // From here on the record claims the new value, so a caller that gets true must send it.
    Carried = std::move(Wanted);
    return true;
}

// Whether the icon has pixels for its size.
bool Usable(const IconImage* Icon)
{
    // The signs are checked before the casts, since a negative size would become a huge unsigned
    // one.
    return Icon && Icon->Width > 0 && Icon->Height > 0 &&
           Icon->Argb.size() >=
               static_cast<std::size_t>(Icon->Width) * static_cast<std::size_t>(Icon->Height);
}

std::size_t Fingerprint(const IconImage& Icon)
{
    const std::string_view Pixels(reinterpret_cast<const char*>(Icon.Argb.data()),
                                  Icon.Argb.size() * sizeof(std::uint32_t));
    // The size is mixed in because equal pixels can form different pictures: 16 pixels as 2 x 8
    // are combined with 131080, as 4 x 4 with 262148.
    return std::hash<std::string_view>{}(Pixels) ^ (static_cast<std::size_t>(Icon.Width) << 16) ^
           static_cast<std::size_t>(Icon.Height);
}

// _NET_WM_ICON: the width, the height, then the pixels.
std::vector<long> IconData(const IconImage& Icon)
{
    // Taken from the size and not from Argb, which may hold more; Usable must have accepted the
    // icon first. A 16 x 16 icon gives 2 + 256 = 258 values.
    const std::size_t Pixels = static_cast<std::size_t>(Icon.Width) * static_cast<std::size_t>(Icon.Height);
    std::vector<long> Data;
    Data.reserve(2 + Pixels);
    Data.push_back(Icon.Width);
    Data.push_back(Icon.Height);
    for (std::size_t I = 0; I < Pixels; ++I) Data.push_back(static_cast<long>(Icon.Argb[I]));
    return Data;
}

} // namespace

X11ClientIdentity X11ClientIdentity::OfThisProcess()
{
    X11ClientIdentity Identity;
    const std::string Executable = program_invocation_short_name;
    const char* ResourceName = std::getenv("RESOURCE_NAME");
    // A RESOURCE_NAME that is set but empty counts as not set.
    Identity.Instance = ResourceName && *ResourceName ? ResourceName : Executable;
    Identity.Class = Executable;
    // An empty name has no first character to change; otherwise "editor" becomes "Editor".
    if (!Identity.Class.empty())
        Identity.Class[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Identity.Class[0])));
    Identity.Host = HostName();
    Identity.Pid = static_cast<long>(getpid());
    return Identity;
}

// Atoms is kept by reference and must outlive this object.
X11WindowProperties::X11WindowProperties(::Display* Dpy, const X11Atoms& Atoms, X11ClientIdentity Identity)
    : FDisplay(Dpy), FAtoms(Atoms), FIdentity(std::move(Identity)), FRoot(DefaultRootWindow(Dpy))
{
}

void X11WindowProperties::Write(Window W, const SurfaceSpec& Look, Window Owner,
                                X11WrittenProperties& Written) const
{
    // Owner and type come before the return for pop-ups, so these two are written for every kind
    // of window.
    WriteOwner(W, Owner, Written);
    WriteWindowType(W, Look, Written);
    // A pop-up is no window manager's business; compositing managers read its type.
    if (Look.Popup) return;
    WriteCaption(W, Look, Written);
    WriteNormalHints(W, Look, Written);
    // These values do not change while the process runs, so a window taken again for another form
    // skips them.
    if (!Written.Identity) {
        WriteClientHints(W);
        WriteProtocols(W);
        Written.Identity = true;
    }
    WriteMotifHints(W, Look, Written);
    WriteIcon(W, Look.Icon, Written);
}

void X11WindowProperties::WriteOwner(Window W, Window Owner, X11WrittenProperties& Written) const
{
    // None is recorded as empty, so a reused window that had an owner loses the hint, while a new
    // one without an owner sends nothing.
    if (!Update(Written.Owner, Owner != None ? std::optional(Owner) : std::nullopt)) return;
    if (Owner != None)
        XSetTransientForHint(FDisplay, W, Owner);
    else
        XDeleteProperty(FDisplay, W, XA_WM_TRANSIENT_FOR);
}

void X11WindowProperties::WriteCaption(Window W, const SurfaceSpec& Look, X11WrittenProperties& Written) const
{
    // Both names are compared as a pair, so a change to either sends both. With no icon name, a
    // new caption changes the two together.
    const std::string& IconName = Look.IconName.empty() ? Look.Caption : Look.IconName;
    if (!Update(Written.Names, std::pair(Look.Caption, IconName))) return;
    WriteName(W, Look.Caption, XSetWMName, FAtoms.NetWmName);
    WriteName(W, IconName, XSetWMIconName, FAtoms.NetWmIconName);
}

void X11WindowProperties::WriteName(Window W, const std::string& Name, LegacyNameSetter SetLegacy,
                                    Atom Modern) const
{
    // The legacy property for window managers that know no better, in the richest encoding it
    // has. Plain ASCII is STRING as it is; anything else goes through Xlib's conversion, which
    // loads the locale's tables on its first use.
    const bool Ascii = std::all_of(Name.begin(), Name.end(), [](char C) { return C >= 0x20 && C < 0x7F; });
    XTextProperty Legacy{};
    if (Ascii) {
        // The property borrows Name's own bytes, which Xlib just reads; unlike the converted text
        // below, there is nothing to free. An empty name also takes this path, with length 0.
        Legacy = {reinterpret_cast<unsigned char*>(const_cast<char*>(Name.data())), XA_STRING, 8,
                  Name.size()};
        SetLegacy(FDisplay, W, &Legacy);
    } else {
        UseUserLocale();
        char* List[] = {const_cast<char*>(Name.c_str())};
        // A negative result is a failure and leaves the legacy property as it was. A positive one
        // counts the characters that could not be converted, and the text is still used.
        if (Xutf8TextListToTextProperty(FDisplay, List, 1, XStdICCTextStyle, &Legacy) >= Success) {
            SetLegacy(FDisplay, W, &Legacy);
            XFree(Legacy.value);
        }
    }
    // Sent whatever became of the legacy form, so a manager that reads the EWMH name gets the full
    // text.
    WriteUtf8(FDisplay, FAtoms, W, Modern, Name);
}

void X11WindowProperties::WriteNormalHints(Window W, const SurfaceSpec& Look,
                                           X11WrittenProperties& Written) const
{
    // The bounds include the position, so a move alone is enough to send the hints again.
    if (!Update(Written.Hints, std::pair(Look.Bounds, Look.Sizeable))) return;
    XSizeHints* Hints = XAllocSizeHints();
    Hints->flags = PPosition | PSize | PWinGravity;
    Hints->x = Look.Bounds.Left;
    Hints->y = Look.Bounds.Top;
    Hints->width = Look.Bounds.Width();
    Hints->height = Look.Bounds.Height();
    // The position is that of the frame's outer corner, as the layout means it.
    Hints->win_gravity = NorthWestGravity;
    // Equal limits are how ICCCM expresses a fixed size: a 400 x 300 window gets 400 x 300 as both
    // minimum and maximum.
    if (!Look.Sizeable) {
        Hints->flags |= PMinSize | PMaxSize;
        Hints->min_width = Hints->max_width = Look.Bounds.Width();
        Hints->min_height = Hints->max_height = Look.Bounds.Height();
    }
    XSetWMNormalHints(FDisplay, W, Hints);
    XFree(Hints);
}

void X11WindowProperties::WriteClientHints(Window W) const
{
    XWMHints* Hints = XAllocWMHints();
    // The window takes the focus as a whole; controls share it inside.
    Hints->flags = InputHint | StateHint;
    Hints->input = True;
    Hints->initial_state = NormalState;
    XSetWMHints(FDisplay, W, Hints);
    XFree(Hints);

    // The structure borrows the strings of FIdentity, instance first and then class; XSetClassHint
    // copies them into the request.
    XClassHint Class{const_cast<char*>(FIdentity.Instance.c_str()),
                     const_cast<char*>(FIdentity.Class.c_str())};
    XSetClassHint(FDisplay, W, &Class);

    // _NET_WM_PID means something only together with the machine it runs on.
    if (!FIdentity.Host.empty()) {
        XTextProperty Machine;
        char* Host[] = {const_cast<char*>(FIdentity.Host.c_str())};
        // The process id is written inside this branch, so it is not sent if the machine's name
        // could not be made into a property.
        if (XStringListToTextProperty(Host, 1, &Machine)) {
            XSetWMClientMachine(FDisplay, W, &Machine);
            XFree(Machine.value);
            WriteLongs(FDisplay, W, FAtoms.NetWmPid, XA_CARDINAL, {FIdentity.Pid});
        }
    }
}

void X11WindowProperties::WriteProtocols(Window W) const
{
    // WM_DELETE_WINDOW has the manager send a message when the user closes the window instead of
    // cutting the connection. _NET_WM_PING promises the reply that AnswerPing gives.
    Atom Protocols[] = {FAtoms.WmDeleteWindow, FAtoms.NetWmPing};
    XSetWMProtocols(FDisplay, W, Protocols, static_cast<int>(std::size(Protocols)));
}

void X11WindowProperties::WriteWindowType(Window W, const SurfaceSpec& Look,
                                          X11WrittenProperties& Written) const
{
    // Popup is tested first, so a look that is both pop-up and dialog counts as a pop-up menu.
    const Atom Type = Look.Popup    ? FAtoms.NetWmWindowTypePopupMenu
                      : Look.Dialog ? FAtoms.NetWmWindowTypeDialog
                                    : FAtoms.NetWmWindowTypeNormal;
    if (!Update(Written.Type, Type)) return;
    WriteLongs(FDisplay, W, FAtoms.NetWmWindowType, XA_ATOM, {static_cast<long>(Type)});
}

void X11WindowProperties::WriteMotifHints(Window W, const SurfaceSpec& Look,
                                          X11WrittenProperties& Written) const
{
    // With all three boxes present no function needs withholding, so the property is removed; a
    // fixed size is still told through the normal hints.
    if (Look.CloseBox && Look.MinimizeBox && Look.MaximizeBox)
        return WriteLongsIfChanged(W, FAtoms.MotifWmHints, FAtoms.MotifWmHints, Written.Motif, std::nullopt);
    // Without MWM_FUNC_ALL the bits name the functions allowed; the decorations stay the
    // window manager's choice.
    long Functions = MotifFunctionMove;
    if (Look.Sizeable) Functions |= MotifFunctionResize;
    if (Look.CloseBox) Functions |= MotifFunctionClose;
    if (Look.MinimizeBox) Functions |= MotifFunctionMinimize;
    if (Look.MaximizeBox) Functions |= MotifFunctionMaximize;
    // A sizeable window with just a close box gets 1, then 4 + 2 + 32 = 38, then three zeros.
    std::vector<long> Hints(MotifHintsLength, 0);
    Hints[0] = MotifHintsFunctions;
    Hints[1] = Functions;
    WriteLongsIfChanged(W, FAtoms.MotifWmHints, FAtoms.MotifWmHints, Written.Motif, std::move(Hints));
}

void X11WindowProperties::WriteIcon(Window W, const IconImage* Icon, X11WrittenProperties& Written) const
{
    // Both later uses of *Icon depend on this, as Icon may be null. An unusable icon is treated as
    // none, and one written earlier is deleted.
    const bool Shown = Usable(Icon);
    if (!Update(Written.Icon, Shown ? std::optional(Fingerprint(*Icon)) : std::nullopt)) return;
    if (Shown)
        WriteLongs(FDisplay, W, FAtoms.NetWmIcon, XA_CARDINAL, IconData(*Icon));
    else
        XDeleteProperty(FDisplay, W, FAtoms.NetWmIcon);
}

void X11WindowProperties::WriteLongsIfChanged(Window W, Atom Property, Atom Type,
                                              std::optional<std::vector<long>>& Carried,
                                              std::optional<std::vector<long>> Wanted) const
{
    // Wanted has been moved into Carried when this succeeds, so the code below reads Carried.
    if (!Update(Carried, std::move(Wanted))) return;
    if (Carried)
        WriteLongs(FDisplay, W, Property, Type, *Carried);
    else
        XDeleteProperty(FDisplay, W, Property);
}

void X11WindowProperties::ClearManagersMarks(Window W) const
{
    // The manager sets this property, not the program, so no record is consulted and the deletion
    // is sent each time.
    XDeleteProperty(FDisplay, W, FAtoms.NetWmDesktop);
}

void X11WindowProperties::WriteStateBeforeMap(Window W, const SurfaceSpec& Look) const
{
    // The whole list of states is replaced, so nothing left from an earlier showing survives into
    // the next map.
    if (Look.Dialog)
        WriteLongs(FDisplay, W, FAtoms.NetWmState, XA_ATOM, {static_cast<long>(FAtoms.NetWmStateModal)});
    else
        XDeleteProperty(FDisplay, W, FAtoms.NetWmState);
}

void X11WindowProperties::WriteUserTime(Window W, Time UserTime) const
{
    // Under EWMH a time of 0 asks that the window not be given the focus when it is mapped.
    WriteLongs(FDisplay, W, FAtoms.NetWmUserTime, XA_CARDINAL, {static_cast<long>(UserTime)});
}

bool X11WindowProperties::WindowManagerRunning() const
{
    if (FWindowManager) return *FWindowManager;
    // A compliant window manager keeps a child window that names itself in the same
    // property as the root does; a stale property from one that has died names a window
    // that is gone or does not point back.
    auto ReadCheckWindow = [this](Window Of) -> Window {
        Atom Type = None;
        int Format = 0;
        unsigned long Count = 0, After = 0;
        unsigned char* Data = nullptr;
        Window Found = None;
        // A missing property also reports Success, with type None and no items, so the type and
        // count must be checked before Data is read.
        if (XGetWindowProperty(FDisplay, Of, FAtoms.NetSupportingWmCheck, 0, 1, False, XA_WINDOW, &Type,
                               &Format, &Count, &After, &Data) == Success &&
            Type == XA_WINDOW && Format == 32 && Count == 1)
            Found = static_cast<Window>(reinterpret_cast<unsigned long*>(Data)[0]);
        // Outside the test above, because Xlib can return a buffer even when the value is
        // rejected.
        if (Data) XFree(Data);
        return Found;
    };
    const Window Check = ReadCheckWindow(FRoot);
    // The negative answer is remembered too, so later calls make no round trip until
    // ForgetWindowManager.
    if (Check == None) return *(FWindowManager = false);
    // A stale id makes the next read fail with BadWindow, which Xlib's default handler answers by
    // ending the process. The trap has to be set before that read and last until it is done.
    X11ErrorTrap Trap(FDisplay);
    return *(FWindowManager = ReadCheckWindow(Check) == Check);
}

void X11WindowProperties::RequestActivation(Window W, Time UserTime, Window CurrentlyActive) const
{
    // The values follow the order _NET_ACTIVE_WINDOW lays down: who asks, the time of the user's
    // action, then the window active now, 0 if there is none.
    SendToRoot(FDisplay, W, FAtoms.NetActiveWindow,
               {SourceApplication, static_cast<long>(UserTime), static_cast<long>(CurrentlyActive), 0});
}

void X11WindowProperties::AnswerPing(const XClientMessageEvent& Ping) const
{
    // A reply is the ping with the root as its window, so a message that already names the root is
    // itself a reply and must not be sent round again.
    if (Ping.window == FRoot) return;
    XEvent Reply{};
    // The rest of the message is copied unchanged, since the manager matches the reply by the
    // timestamp and window in its data.
    Reply.xclient = Ping;
    Reply.xclient.window = FRoot;
    // With these masks the event goes to the clients that selected them on the root, as a window
    // manager does.
    XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &Reply);
}

} // namespace vcl
