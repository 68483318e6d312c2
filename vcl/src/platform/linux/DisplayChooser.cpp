/*
 * Turns environment variables into one open display. A forced name is obeyed with no second try;
 * otherwise the variables that name a display decide which modules are loaded.
 */
#include "platform/linux/DisplayChooser.h"

#include "platform/linux/DisplayModules.h"

#include "vcl/System.h"

#include <cstdlib>
#include <string_view>

namespace vcl {
namespace {

constexpr const char* ForcingVariable = "VCL_DISPLAY";

std::string_view Variable(const char* Name)
{
    // getenv gives null for an unset name, so unset and empty look alike to the caller: an empty
    // VCL_DISPLAY forces nothing.
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// Each module throws Exception when its display cannot be reached (OpenWayland.cpp,
// OpenX11.cpp).
std::unique_ptr<Display> OpenWaylandDisplay()
{
    return OpenDisplayModule("vcl-wayland", "vcl_open_wayland_display");
}

std::unique_ptr<Display> OpenX11Display()
{
    return OpenDisplayModule("vcl-x11", "vcl_open_x11_display");
}

} // namespace

std::unique_ptr<Display> OpenDisplay()
{
    const std::string_view Forced = Variable(ForcingVariable);
    if (Forced == "wayland") return OpenWaylandDisplay();
    if (Forced == "x11") return OpenX11Display();
    if (!Forced.empty())
        throw Exception(std::string(ForcingVariable) + "=" + std::string(Forced) +
                        " names no display: use wayland or x11");
    const bool WaylandNamed = !Variable("WAYLAND_DISPLAY").empty();
    const bool XNamed = !Variable("DISPLAY").empty();
    if (!WaylandNamed && !XNamed)
        throw Exception("no display to run on: neither WAYLAND_DISPLAY nor DISPLAY is set");
    if (WaylandNamed) {
        try {
            return OpenWaylandDisplay();
        } catch (const Exception& NoCompositor) {
            // With both displays named, a failed Wayland open falls through to X; with no X named,
            // the Wayland error goes on to the caller.
            if (!XNamed) throw;
        }
    }
    return OpenX11Display();
}

} // namespace vcl
