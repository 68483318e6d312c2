// A private X server (Xvfb, on a display number it picks itself) and, if asked, a window
// manager (openbox) on it, both living in the private home and stopped when the object goes.
#pragma once

#include "Child.h"
#include "PrivateHome.h"

#include <memory>
#include <string>

namespace outside {

class X11Session
{
public:
    X11Session(const PrivateHome& Home, bool WithWindowManager);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return FName; }
    bool Managed() const { return FWindowManager != nullptr; }

private:
    void StartWindowManager(const PrivateHome& Home);

    std::string FName;
    std::unique_ptr<Child> FServer;
    std::unique_ptr<Child> FWindowManager;
};

} // namespace outside
