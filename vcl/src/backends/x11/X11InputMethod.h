// The X input method and one input context per window. The input method server may be
// missing at start, or die and come back: the handles are dropped when it goes and made
// again when it is there.
#pragma once

#include "backends/x11/Xlib.h"

#include <map>

namespace vcl {

class X11InputMethod
{
public:
    explicit X11InputMethod(::Display* Dpy);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Connects to the input method of the locale, or waits for one to appear. Until then, and
    // without one, keys are read without an input method.
    void Open();
    // Whether XMODIFIERS names an input method server; without one the locale's own input
    // method only composes, and is needed first when a key may start composing.
    static bool ServerNamed();

    // Windows get their context when attached to a server's input method, from CreateContexts,
    // or when the input method appears. EventMask is what the window selects by itself; the
    // context may need more.
    void Attach(Window W, long EventMask);
    void CreateContexts();
    void Detach(Window W);
    // The window's input context, or null.
    XIC ContextOf(Window W) const;
    void SetFocus(Window W, bool Focused);

private:
    bool TryOpen();
    void CreateContext(Window W);
    void DropContexts();

    static void OnInstantiated(::Display* Dpy, XPointer Self, XPointer);
    static void OnMethodDestroyed(XIM Method, XPointer Self, XPointer);
    static Bool OnContextDestroyed(XIC Context, XPointer Self, XPointer);

    ::Display* FDisplay;
    XIM FMethod = nullptr;
    XIMStyle FStyle = 0;
    bool FWaiting = false;
    bool FOpenAsked = false;
    // Xlib is handed these by address; they live as long as the handles.
    XIMCallback FMethodDestroyed;
    XICCallback FContextDestroyed;
    // Every attached window, with its context while there is one.
    struct Client
    {
        long EventMask = 0;
        XIC Context = nullptr;
        bool Focused = false;
    };
    std::map<Window, Client> FClients;
};

} // namespace vcl
