#include "platform/linux/x11/X11InputMethod.h"

#include "platform/linux/x11/X11Locale.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace vcl {
namespace {

// How long a server has to answer before the program goes on without it, and how long it
// then goes on before trying again. A try that is not answered holds the loop for the time
// it waits, well within the second a window manager waits for an answer to its ping.
constexpr std::chrono::milliseconds ServerAnswerTimeOut{300};
constexpr std::chrono::seconds ServerRetryInterval{5};

// Styles the layer can drive, best first: the program draws the pre-edit at the caret; the
// server draws it over the caret; the server draws it in a window of its own; or there is none.
constexpr XIMStyle UsableStyles[] = {XIMPreeditCallbacks | XIMStatusNothing,
                                     XIMPreeditPosition | XIMStatusNothing,
                                     XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

// The server named by XMODIFIERS ("@im=NAME"), or empty.
std::string ServerName()
{
    const char* Modifiers = std::getenv("XMODIFIERS");
    const char* Named = Modifiers ? std::strstr(Modifiers, "@im=") : nullptr;
    if (!Named) return {};
    return std::string(Named + 4, std::strcspn(Named + 4, "@"));
}

// Any font of the server's will do: it is only asked for with over-the-spot, and the servers
// draw with their own.
XFontSet MakeFontSet(::Display* Dpy)
{
    char** Missing = nullptr;
    int MissingCount = 0;
    char* Default = nullptr;
    XFontSet Set =
        XCreateFontSet(Dpy, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,-*-*-*-*-*--*-*-*-*-*-*-*-*,*", &Missing,
                       &MissingCount, &Default);
    if (Missing) XFreeStringList(Missing);
    return Set;
}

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

X11InputMethod::X11InputMethod(::Display* Dpy, CompositionHandler OnComposition)
    : FDisplay(Dpy),
      FOnComposition(std::move(OnComposition)), FMethodDestroyed{reinterpret_cast<XPointer>(this),
                                                                 OnMethodDestroyed},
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
    if (FFontSet) XFreeFontSet(FDisplay, FFontSet);
    if (FProbe != None) XDestroyWindow(FDisplay, FProbe);
}

bool X11InputMethod::ServerNamed()
{
    const std::string Name = ServerName();
    return !Name.empty() && Name != "none" && Name != "local";
}

void X11InputMethod::Open()
{
    if (FOpenAsked) return;
    FOpenAsked = true;
    // The locale decides the input method and the encoding it commits in.
    UseUserLocale();
    if (!XSupportsLocale() || !XSetLocaleModifiers("")) return;
    // Xlib's watch for servers opens one that is there at once, as XOpenIM does.
    if (!ServerAnswersInTime()) {
        FRetryAt = std::chrono::steady_clock::now() + ServerRetryInterval;
        return;
    }
    if (TryOpen()) return;
    FWaiting = XRegisterIMInstantiateCallback(FDisplay, nullptr, nullptr, nullptr, OnInstantiated,
                                              reinterpret_cast<XPointer>(this));
}

bool X11InputMethod::Retry()
{
    if (!FRetryAt || std::chrono::steady_clock::now() < *FRetryAt) return false;
    FRetryAt.reset();
    FOpenAsked = false;
    Open();
    CreateContexts();
    return true;
}

Atom X11InputMethod::ServerSelection()
{
    if (FServerSelection == None)
        FServerSelection = XInternAtom(FDisplay, ("@server=" + ServerName()).c_str(), False);
    return FServerSelection;
}

// The server's selection answers a conversion to LOCALES, which every server gives and Xlib
// itself asks for first; whatever the answer, the server is running.
bool X11InputMethod::ServerAnswersInTime()
{
    if (!ServerNamed() || XGetSelectionOwner(FDisplay, ServerSelection()) == None) return true;
    if (FProbe == None)
        FProbe = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, InputOnly,
                               CopyFromParent, 0, nullptr);
    const Atom Locales = XInternAtom(FDisplay, "LOCALES", False);
    XConvertSelection(FDisplay, ServerSelection(), Locales, Locales, FProbe, CurrentTime);
    XFlush(FDisplay);
    const auto GiveUpAt = std::chrono::steady_clock::now() + ServerAnswerTimeOut;
    XEvent Answer;
    while (!XCheckTypedWindowEvent(FDisplay, FProbe, SelectionNotify, &Answer)) {
        const auto Left =
            std::chrono::ceil<std::chrono::milliseconds>(GiveUpAt - std::chrono::steady_clock::now()).count();
        if (Left <= 0) return false;
        pollfd Wait{ConnectionNumber(FDisplay), POLLIN, 0};
        poll(&Wait, 1, static_cast<int>(Left));
    }
    XDeleteProperty(FDisplay, FProbe, Locales);
    return true;
}

bool X11InputMethod::TryOpen()
{
    if (!ServerAnswersInTime()) return false;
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
    if (Found->second.Context && ServerAnswers()) XDestroyIC(Found->second.Context);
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

void X11InputMethod::SetCaret(Window W, XPoint Spot)
{
    auto Found = FClients.find(W);
    if (Found == FClients.end()) return;
    Client& C = Found->second;
    if (C.Spot.x == Spot.x && C.Spot.y == Spot.y) return;
    C.Spot = Spot;
    if (C.Context && (FStyle & XIMPreeditPosition))
        SetPreeditValue(C.Context, XNSpotLocation, reinterpret_cast<XPointer>(&C.Spot));
}

// Servers that know no pre-edit state (ibus among them) answer the query with an error, and
// are left as they are.
void X11InputMethod::SetWanted(Window W, bool Wanted)
{
    auto Found = FClients.find(W);
    if (Found == FClients.end()) return;
    Client& C = Found->second;
    C.Wanted = Wanted;
    if (!C.Context || !ServerAnswers()) return;
    if (Wanted) {
        unsigned long State = XIMPreeditUnKnown;
        XVaNestedList Query = XVaCreateNestedList(0, XNPreeditState, &State, nullptr);
        const bool Known = XGetICValues(C.Context, XNPreeditAttributes, Query, nullptr) == nullptr;
        XFree(Query);
        C.StateBefore = Known ? State : XIMPreeditUnKnown;
        if (Known && State != XIMPreeditEnable)
            SetPreeditValue(C.Context, XNPreeditState, reinterpret_cast<XPointer>(XIMPreeditEnable));
    } else if (C.StateBefore == XIMPreeditDisable) {
        SetPreeditValue(C.Context, XNPreeditState, reinterpret_cast<XPointer>(XIMPreeditDisable));
    }
}

void X11InputMethod::SetPreeditValue(XIC Context, const char* Name, XPointer Value)
{
    if (!ServerAnswers()) return;
    XVaNestedList Values = XVaCreateNestedList(0, Name, Value, nullptr);
    XSetICValues(Context, XNPreeditAttributes, Values, nullptr);
    XFree(Values);
}

bool X11InputMethod::ServerAnswers()
{
    if (!ServerNamed()) return true;
    return XGetSelectionOwner(FDisplay, ServerSelection()) != None;
}

// The pre-edit attributes of the style: the callbacks, or the caret's place and a font set.
XVaNestedList X11InputMethod::PreeditAttributes(Window W, Client& C)
{
    if (FStyle & XIMPreeditCallbacks) {
        if (!C.Preedit)
            C.Preedit =
                std::make_unique<X11Preedit>([this, W](const Composition& Now) { FOnComposition(W, Now); });
        return C.Preedit->Callbacks();
    }
    if (FStyle & XIMPreeditPosition) {
        if (!FFontSet) FFontSet = MakeFontSet(FDisplay);
        return XVaCreateNestedList(0, XNSpotLocation, &C.Spot, XNFontSet, FFontSet, nullptr);
    }
    return nullptr;
}

void X11InputMethod::CreateContext(Window W)
{
    Client& C = FClients[W];
    if (C.Context || FStyle == 0) return;
    XVaNestedList Preedit = PreeditAttributes(W, C);
    C.Context = Preedit
                    ? XCreateIC(FMethod, XNInputStyle, FStyle, XNClientWindow, W, XNFocusWindow, W,
                                XNPreeditAttributes, Preedit, XNDestroyCallback, &FContextDestroyed, nullptr)
                    : XCreateIC(FMethod, XNInputStyle, FStyle, XNClientWindow, W, XNFocusWindow, W,
                                XNDestroyCallback, &FContextDestroyed, nullptr);
    if (Preedit) XFree(Preedit);
    if (!C.Context) return;
    long Needed = 0;
    if (!XGetICValues(C.Context, XNFilterEvents, &Needed, nullptr) && (Needed & ~C.EventMask))
        XSelectInput(FDisplay, W, C.EventMask | Needed);
    if (C.Focused) XSetICFocus(C.Context);
    if (C.Wanted) SetWanted(W, true);
}

void X11InputMethod::DropContexts()
{
    for (auto& [W, C] : FClients) {
        C.Context = nullptr;
        if (C.Preedit) C.Preedit->End();
    }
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
        if (C.Context == Context) {
            C.Context = nullptr;
            if (C.Preedit) C.Preedit->End();
        }
    return True;
}

} // namespace vcl
