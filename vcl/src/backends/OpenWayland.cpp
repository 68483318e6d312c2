/*
 * Creates the Wayland display and hands its ownership to the caller.
 */
#include "backends/DisplayChooser.h"
#include "backends/wayland/WaylandDisplay.h"

std::unique_ptr<vcl::Display> vcl::OpenWaylandDisplay()
{
    return std::make_unique<WaylandDisplay>();
}
