// A client message about a window sent to the root, where the window manager takes requests
// (EWMH): activation, state changes, ping replies.
#pragma once

#include "platform/linux/x11/Xlib.h"

#include <array>

namespace vcl {

// EWMH source indication: the request comes from an application.
constexpr long SourceApplication = 1;

inline void SendToRoot(::Display* Dpy, Window About, Atom Type, const std::array<long, 4>& Data)
{
    XEvent Message{};
    Message.xclient.type = ClientMessage;
    Message.xclient.window = About;
    Message.xclient.message_type = Type;
    Message.xclient.format = 32;
    for (std::size_t I = 0; I < Data.size(); ++I) Message.xclient.data.l[I] = Data[I];
    XSendEvent(Dpy, DefaultRootWindow(Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &Message);
}

} // namespace vcl
