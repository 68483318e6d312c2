/*
 * Holds the current pixels per inch, read once at construction and again when Follow meets an
 * event that may change it. FManager ties the steps together: WatchManager sets it, Read asks that
 * window first, and Follow clears it when the window is destroyed. Events of the root have to be
 * selected by the owner of the connection, since only the manager's window is selected here.
 */
#include "platform/linux/x11/X11Density.h"

#include "platform/linux/x11/X11Errors.h"
#include "platform/linux/x11/X11Settings.h"

#include <string>

namespace vcl {
namespace {

constexpr int DefaultDpi = 96;
// More than any desktop's settings or resources take.
constexpr long MostWords = 1 << 16;

// Gives an empty string when the property is missing, has another type or is not made of 8-bit
// items; only with those is Count a number of bytes. The length asked for is in 32-bit units, so
// up to 65536 * 4 = 262144 bytes come back.
std::string ReadProperty(::Display* Dpy, Window W, Atom Property, Atom Type)
{
    Atom Actual = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    std::string Value;
    if (XGetWindowProperty(Dpy, W, Property, 0, MostWords, False, Type, &Actual, &Format, &Count, &After,
                           &Data) == Success &&
        Data && Format == 8)
        Value.assign(reinterpret_cast<const char*>(Data), Count);
    // Xlib may allocate data even when the value is not taken, so it is freed whatever the format.
    if (Data) XFree(Data);
    return Value;
}

} // namespace

X11Density::X11Density(::Display* Dpy, int ScreenNumber, const X11Atoms& Atoms)
    : FDisplay(Dpy), FRoot(RootWindow(Dpy, ScreenNumber)), FSelection(Atoms.XSettingsSelection),
      FSettings(Atoms.XSettingsSettings), FManagerMessage(Atoms.Manager)
{
    // Must come before Read, which asks the manager only if FManager is set.
    WatchManager();
    // Xlib has just read the resources; reading them again would wait for the server.
    FPixelsPerInch = Read(true);
}

// The manager's window may go between asking for it and listening to it: the error that
// brings is expected, and the window is then taken as gone.
void X11Density::WatchManager()
{
    FManager = XGetSelectionOwner(FDisplay, FSelection);
    if (FManager == None) return;
    X11ErrorTrap Trap(FDisplay);
    // The first mask reports changed settings, the second the window's destruction; Follow relies
    // on both.
    XSelectInput(FDisplay, FManager, PropertyChangeMask | StructureNotifyMask);
    if (Trap.Failed()) FManager = None;
}

int X11Density::Read(bool AtConnection) const
{
    // A manager that vanishes during the read, or gives no density, falls through to the
    // resources.
    if (FManager != None) {
        X11ErrorTrap Trap(FDisplay);
        const std::string Settings = ReadProperty(FDisplay, FManager, FSettings, FSettings);
        const std::optional<int> Dpi = XSettingsDpi(Settings);
        if (!Trap.Failed() && Dpi) return *Dpi;
    }
    // Xlib's copy stays as it was at connection, so later reads fetch the root's property instead.
    if (AtConnection) return ResourcesDpi(XResourceManagerString(FDisplay)).value_or(DefaultDpi);
    const std::string Resources = ReadProperty(FDisplay, FRoot, XA_RESOURCE_MANAGER, XA_STRING);
    return ResourcesDpi(Resources.c_str()).value_or(DefaultDpi);
}

bool X11Density::Follow(const XEvent& E)
{
    const bool Resources =
        E.type == PropertyNotify && E.xproperty.window == FRoot && E.xproperty.atom == XA_RESOURCE_MANAGER;
    const bool Settings =
        FManager != None && E.xany.window == FManager &&
        ((E.type == PropertyNotify && E.xproperty.atom == FSettings) || E.type == DestroyNotify);
    // Managers of other selections announce themselves on the root too; the message's second value
    // names the selection taken.
    const bool NewManager = E.type == ClientMessage && E.xclient.window == FRoot &&
                            E.xclient.message_type == FManagerMessage &&
                            static_cast<Atom>(E.xclient.data.l[1]) == FSelection;
    if (!Resources && !Settings && !NewManager) return false;
    // Only the manager's own destruction gets this far, and it is forgotten before Read would ask
    // it.
    if (E.type == DestroyNotify) FManager = None;
    if (NewManager) WatchManager();
    const int Now = Read();
    // Many settings share one property: a changed theme at 96 returns false, a move from 96 to 120
    // returns true.
    if (Now == FPixelsPerInch) return false;
    FPixelsPerInch = Now;
    return true;
}

} // namespace vcl
