// The tests' own connection to the X server: it finds the program's windows, reads their
// properties and pixels, and types and clicks through XTEST as a user's devices would.
#pragma once

#include "graphics/PixelBuffer.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class XClient
{
public:
    explicit XClient(const std::string& DisplayName);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    ::Display* Connection() const { return FDisplay; }

    // The program's top-level window captioned Title that is mapped, waiting up to five
    // seconds; None if there is none.
    Window WaitForWindow(const std::string& Title, int Milliseconds = 5000);
    // True once no mapped window of that caption is left.
    bool WaitForNoWindow(const std::string& Title, int Milliseconds = 5000);
    // The selection's (PRIMARY, CLIPBOARD) owner now, and waiting for another to take it.
    Window SelectionOwner(const char* Selection);
    bool WaitForNewSelectionOwner(const char* Selection, Window Previous, int Milliseconds = 5000);
    // True once nobody owns the selection.
    bool WaitForNoSelectionOwner(const char* Selection, int Milliseconds = 5000);
    // True once W holds a window of its own, mapped or not.
    bool WaitForChild(Window W, int Milliseconds = 5000);
    // True once the window is no longer shown.
    bool WaitForUnmapped(Window W, int Milliseconds = 5000);
    // The window holding the keyboard focus is this one (or inside it), within the time.
    bool WaitForFocus(Window W, int Milliseconds = 5000);

    // Keys through XTEST, e.g. "alt+r", "Return", "Tab", "shift+Tab", "ctrl+v".
    void Key(const std::string& Chord);
    void Type(const std::string& Text);
    void Click(Window W, int X, int Y, unsigned Button = 1);
    // What a window manager's close box sends.
    void RequestClose(Window W);

    std::string Property(Window W, const char* Name, const char* Type = "UTF8_STRING");
    std::vector<long> Cardinals(Window W, const char* Name, const char* Type);
    std::vector<std::string> AtomNames(Window W, const char* Name);
    // The window's client area as 0x00RRGGBB pixels.
    vcl::PixelBuffer Pixels(Window W);
    std::pair<int, int> Size(Window W);

    void Sync();
    // The server is gone: the connection is dropped without another request on it.
    void Abandon() { FDisplay = nullptr; }

private:
    std::vector<Window> ClientWindows();

    ::Display* FDisplay;
};

} // namespace e2e
