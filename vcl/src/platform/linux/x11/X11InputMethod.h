// The X input method and one input context per window. The input method server may be
// missing at start, or die and come back: the handles are dropped when it goes and made
// again when it is there. A server that holds its selection but does not answer (stopped, or
// busy) is not opened: Xlib's handshake would wait for it without end. The program goes on
// without it and tries again a while later.
// What it supports and lacks: docs/displays.md.
#pragma once

#include "platform/linux/x11/X11Preedit.h"
#include "platform/linux/x11/Xlib.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vcl {

class X11InputMethod
{
public:
    using CompositionHandler = std::function<void(Window, const Composition&)>;
    // OnComposition hears of every change of a window's pre-edit in the on-the-spot style.
    X11InputMethod(::Display* Dpy, CompositionHandler OnComposition);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Connects to the input method of the locale, or waits for one to appear. Until then, and
    // without one, keys are read without an input method.
    void Open();
    // When a server that did not answer is to be tried again (none: no try is due), and the
    // try, which the display makes from its loop; false when none was due.
    std::optional<std::chrono::steady_clock::time_point> RetryDue() const { return FRetryAt; }
    bool Retry();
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
    // Where the window's caret is, for the server's pre-edit or candidate window.
    void SetCaret(Window W, XPoint Spot);
    // Switches the window's pre-edit state on (Wanted), or back to what it was before.
    void SetWanted(Window W, bool Wanted);

private:
    struct Client;
    bool TryOpen();
    void CreateContext(Window W);
    void DropContexts();
    XVaNestedList PreeditAttributes(Window W, Client& C);
    // Whether a round trip to the server can be made without Xlib waiting for ever on a server
    // that is gone: the server still holds its selection.
    bool ServerAnswers();
    // Whether XOpenIM can go ahead without waiting on a server for ever: no server holds the
    // selection XMODIFIERS names, or its holder answers a conversion of it in a short time.
    bool ServerAnswersInTime();
    Atom ServerSelection();
    void SetPreeditValue(XIC Context, const char* Name, XPointer Value);

    static void OnInstantiated(::Display* Dpy, XPointer Self, XPointer);
    static void OnMethodDestroyed(XIM Method, XPointer Self, XPointer);
    static Bool OnContextDestroyed(XIC Context, XPointer Self, XPointer);

    ::Display* FDisplay;
    XIM FMethod = nullptr;
    XIMStyle FStyle = 0;
    CompositionHandler FOnComposition;
    // The font set an over-the-spot server is told to draw in; made when first needed.
    XFontSet FFontSet = nullptr;
    Atom FServerSelection = None;
    bool FWaiting = false;
    bool FOpenAsked = false;
    // The window the server's answer to ServerAnswersInTime comes to, made when first needed.
    Window FProbe = None;
    std::optional<std::chrono::steady_clock::time_point> FRetryAt;
    // Xlib is handed these by address; they live as long as the handles.
    XIMCallback FMethodDestroyed;
    XICCallback FContextDestroyed;
    // Every attached window, with its context while there is one.
    struct Client
    {
        long EventMask = 0;
        XIC Context = nullptr;
        bool Focused = false;
        XPoint Spot{0, 0};
        bool Wanted = false;
        unsigned long StateBefore = XIMPreeditUnKnown;
        std::unique_ptr<X11Preedit> Preedit;
    };
    std::map<Window, Client> FClients;
};

} // namespace vcl
