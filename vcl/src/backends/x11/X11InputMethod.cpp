#include "backends/x11/X11InputMethod.h"

#include "backends/x11/X11Locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vcl {
namespace {

// Styles the layer can drive, best first: the input method draws its own pre-edit and status
// windows, or it needs none.
constexpr XIMStyle UsableStyles[] = {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

XIMStyle PickStyle(XIM Method)
{
    XIMStyles* Offered = nullptr;
    if (XGetIMValues(Method, XNQueryInputStyle, &Offered, nullptr) != nullptr || !Offered) return 0;
    XIMStyle Picked = 0;
    for (XIMStyle Wanted : UsableStyles) {
        for (unsigned short I = 0; I < Offered->count_styles && Picked == 0; ++I)
            if (Offered->supported_styles[I] == Wanted) Picked = Wanted;
        if (Picked != 0) break;
    }
    XFree(Offered);
    return Picked;
}

} // namespace

X11InputMethod::X11InputMethod(::Display* Dpy)
    : FDisplay(Dpy), FMethodDestroyed{reinterpret_cast<XPointer>(this), OnMethodDestroyed},
      FContextDestroyed{reinterpret_cast<XPointer>(this), OnContextDestroyed}
{
}

X11InputMethod::~X11InputMethod()
{
    if (FWaiting)
        XUnregisterIMInstantiateCallback(FDisplay, nullptr, nullptr, nullptr, OnInstantiated,
                                         reinterpret_cast<XPointer>(this));
    for (auto& [W, C] : FClients)
        if (C.Context) XDestroyIC(C.Context);
    FClients.clear();
    if (FMethod) XCloseIM(FMethod);
}

bool X11InputMethod::ServerNamed()
{
    const char* Modifiers = std::getenv("XMODIFIERS");
    const char* Named = Modifiers ? std::strstr(Modifiers, "@im=") : nullptr;
    if (!Named) return false;
    const std::string Name(Named + 4, std::strcspn(Named + 4, "@"));
    return !Name.empty() && Name != "none" && Name != "local";
}

void X11InputMethod::Open()
{
    if (FOpenAsked) return;
    FOpenAsked = true;
    // The locale decides the input method and the encoding it commits in.
    UseUserLocale();
    if (!XSupportsLocale() || !XSetLocaleModifiers("")) return;
    if (TryOpen()) return;
    FWaiting = XRegisterIMInstantiateCallback(FDisplay, nullptr, nullptr, nullptr, OnInstantiated,
                                              reinterpret_cast<XPointer>(this));
}

bool X11InputMethod::TryOpen()
{
    FMethod = XOpenIM(FDisplay, nullptr, nullptr, nullptr);
    if (!FMethod) return false;
    XSetIMValues(FMethod, XNDestroyCallback, &FMethodDestroyed, nullptr);
    FStyle = PickStyle(FMethod);
    for (auto& [W, C] : FClients) CreateContext(W);
    return true;
}

// A server's context is made at once, while the server is known to be there: one that dies
// during the round trips of a later one would leave Xlib waiting for its answer. The locale's
// own method has no server, and its contexts wait for CreateContexts.
void X11InputMethod::Attach(Window W, long EventMask)
{
    FClients[W].EventMask = EventMask;
    if (FMethod && ServerNamed()) CreateContext(W);
}

void X11InputMethod::CreateContexts()
{
    if (!FMethod) return;
    for (auto& [W, C] : FClients) CreateContext(W);
}

void X11InputMethod::Detach(Window W)
{
    auto Found = FClients.find(W);
    if (Found == FClients.end()) return;
    if (Found->second.Context) XDestroyIC(Found->second.Context);
    FClients.erase(Found);
}

XIC X11InputMethod::ContextOf(Window W) const
{
    auto Found = FClients.find(W);
    return Found == FClients.end() ? nullptr : Found->second.Context;
}

void X11InputMethod::SetFocus(Window W, bool Focused)
{
    auto Found = FClients.find(W);
    if (Found == FClients.end()) return;
    Found->second.Focused = Focused;
    if (XIC Context = Found->second.Context) Focused ? XSetICFocus(Context) : XUnsetICFocus(Context);
}

void X11InputMethod::CreateContext(Window W)
{
    Client& C = FClients[W];
    if (C.Context || FStyle == 0) return;
    C.Context = XCreateIC(FMethod, XNInputStyle, FStyle, XNClientWindow, W, XNFocusWindow, W,
                          XNDestroyCallback, &FContextDestroyed, nullptr);
    if (!C.Context) return;
    long Needed = 0;
    if (!XGetICValues(C.Context, XNFilterEvents, &Needed, nullptr) && (Needed & ~C.EventMask))
        XSelectInput(FDisplay, W, C.EventMask | Needed);
    if (C.Focused) XSetICFocus(C.Context);
}

void X11InputMethod::DropContexts()
{
    for (auto& [W, C] : FClients) C.Context = nullptr;
}

void X11InputMethod::OnInstantiated(::Display*, XPointer Self, XPointer)
{
    auto* Method = reinterpret_cast<X11InputMethod*>(Self);
    if (Method->FMethod || !Method->TryOpen()) return;
    XUnregisterIMInstantiateCallback(Method->FDisplay, nullptr, nullptr, nullptr, OnInstantiated, Self);
    Method->FWaiting = false;
}

void X11InputMethod::OnMethodDestroyed(XIM, XPointer Self, XPointer)
{
    // The server is gone and took the contexts with it; the handles are dead already.
    auto* Method = reinterpret_cast<X11InputMethod*>(Self);
    Method->FMethod = nullptr;
    Method->DropContexts();
    Method->FWaiting =
        XRegisterIMInstantiateCallback(Method->FDisplay, nullptr, nullptr, nullptr, OnInstantiated, Self);
}

Bool X11InputMethod::OnContextDestroyed(XIC Context, XPointer Self, XPointer)
{
    auto* Method = reinterpret_cast<X11InputMethod*>(Self);
    for (auto& [W, C] : Method->FClients)
        if (C.Context == Context) C.Context = nullptr;
    return True;
}

} // namespace vcl
