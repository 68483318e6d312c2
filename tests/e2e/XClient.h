// The tests' own connection to the X server: it finds the program's windows, reads their
// properties and pixels, and types and clicks through XTEST as a user's devices would.
#pragma once

#include "graphics/PixelBuffer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// How long the waits below wait by default: the time a loaded machine may take to show a
// window or pass the focus, far above what it takes here.
constexpr int GenerousMilliseconds = 10000;

class XClient
{
public:
    explicit XClient(const std::string& DisplayName);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    ::Display* Connection() const { return FDisplay; }

    // The program's top-level window captioned Title that is mapped, waiting for it; None if
    // there is none.
    Window WaitForWindow(const std::string& Title, int Milliseconds = GenerousMilliseconds);
    // True once no mapped window of that caption is left.
    bool WaitForNoWindow(const std::string& Title, int Milliseconds = GenerousMilliseconds);
    // The program's top-level window captioned Title, mapped or not (a stopped window manager maps
    // nothing); None if there is none.
    Window WaitForTopLevel(const std::string& Title, int Milliseconds = GenerousMilliseconds);
    // The selection's (PRIMARY, CLIPBOARD) owner now, and waiting for another to take it.
    Window SelectionOwner(const char* Selection);
    bool WaitForNewSelectionOwner(const char* Selection, Window Previous,
                                  int Milliseconds = GenerousMilliseconds);
    // True once the selection's owner gives Text when asked for it, as it does once it serves.
    bool WaitForSelectionText(const char* Selection, const std::string& Text,
                              int Milliseconds = GenerousMilliseconds);
    // The selection's text as its owner gives it now; empty when it gives none within a second.
    std::string SelectionText(const char* Selection);
    // True once nobody owns the selection.
    bool WaitForNoSelectionOwner(const char* Selection, int Milliseconds = GenerousMilliseconds);
    // True once W holds a window of its own, mapped or not.
    bool WaitForChild(Window W, int Milliseconds = GenerousMilliseconds);
    // True once the window is no longer shown.
    bool WaitForUnmapped(Window W, int Milliseconds = GenerousMilliseconds);
    // The program's windows on the screen, shown, and the caption of one.
    std::vector<Window> ClientWindows();
    std::string Caption(Window W) { return Property(W, "_NET_WM_NAME"); }
    // The window holding the keyboard focus is this one (or inside it), within the time.
    bool WaitForFocus(Window W, int Milliseconds = GenerousMilliseconds);

    // True once Ready() holds, asked every few milliseconds.
    template <class Test> bool WaitUntil(Test Ready, int Milliseconds = GenerousMilliseconds)
    {
        for (auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);;) {
            if (Ready()) return true;
            if (std::chrono::steady_clock::now() >= Deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The window manager (when one runs) names W the active window within the time: it has
    // taken in the focus change, and passes clicks on W on to it.
    bool WaitForActive(Window W, int Milliseconds = GenerousMilliseconds);

    // Keys through XTEST, e.g. "alt+r", "Return", "Tab", "shift+Tab", "ctrl+v".
    void Key(const std::string& Chord);
    void Type(const std::string& Text);
    // Returns once the server has let the click through to the window under the pointer.
    void Click(Window W, int X, int Y, unsigned Button = 1);
    // At a point of the screen, as root-window coordinates give it.
    void ClickOnScreen(int X, int Y, unsigned Button);
    // What a pager or a click on the window sends the window manager, to make W active.
    void Activate(Window W);
    // What a window manager's close box sends.
    void RequestClose(Window W);
    // Pings W as a window manager does (_NET_WM_PING); the milliseconds its answer took, or -1
    // when none came within Milliseconds.
    int Ping(Window W, int Milliseconds);
    // Pings W every tenth of a second for Milliseconds; the longest answer, or -1 at the first
    // ping that had none within a second and a half.
    int LongestPing(Window W, int Milliseconds);

    std::string Property(Window W, const char* Name, const char* Type = "UTF8_STRING");
    std::vector<long> Cardinals(Window W, const char* Name, const char* Type);
    std::vector<std::string> AtomNames(Window W, const char* Name);
    // The window's client area as 0x00RRGGBB pixels.
    vcl::PixelBuffer Pixels(Window W);
    // The window's pixels once they equal Expected, or the last ones seen when they did not
    // within the time.
    vcl::PixelBuffer WaitForPixels(Window W, const vcl::PixelBuffer& Expected,
                                   int Milliseconds = GenerousMilliseconds);
    std::pair<int, int> Size(Window W);

    void Sync();
    // The server is gone: the connection is dropped without another request on it.
    void Abandon() { FDisplay = nullptr; }

private:
    // A client message of Type about a window, sent to To; its first datum, then the time.
    void SendClientMessage(Window To, Window About, const char* Type, long First, long Mask);
    bool HasName(Window W);
    // Whether the server counts a pointer button down.
    bool ButtonHeld();
    std::string ConvertSelection(Window Into, Atom Selection, int Milliseconds);

    ::Display* FDisplay;
};

} // namespace e2e
