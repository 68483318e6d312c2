// What the display offers the accessibility bridge: its wait serves the bus's descriptor, and
// the root window's properties are shared with every client (AT_SPI_BUS, set by the bus's
// launcher, names the accessibility bus).
#include "platform/linux/x11/X11Display.h"

#include <X11/Xatom.h>

namespace vcl {

bool X11Display::WatchDescriptor(int Fd, std::function<void()> Ready)
{
    FWatches.Add(Fd, std::move(Ready));
    return true;
}

std::optional<std::string> X11Display::SharedProperty(const std::string& Name)
{
    const Atom Property = XInternAtom(FDisplay, Name.c_str(), True);
    if (Property == None) return std::nullopt;
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0;
    unsigned long After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(FDisplay, FRoot, Property, 0, 1024, False, XA_STRING, &Type, &Format, &Count,
                           &After, &Data) != Success)
        return std::nullopt;
    std::optional<std::string> Address;
    if (Data && Type == XA_STRING && Format == 8 && Count > 0)
        Address = std::string(reinterpret_cast<const char*>(Data), Count);
    if (Data) XFree(Data);
    return Address;
}

} // namespace vcl
