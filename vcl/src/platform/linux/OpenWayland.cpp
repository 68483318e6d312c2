#include "forms/WindowFrame.h"
#include "platform/linux/DisplayChooser.h"
#include "platform/linux/wayland/WaylandDisplay.h"

std::unique_ptr<vcl::Display> vcl::OpenWaylandDisplay()
{
    return std::make_unique<WaylandDisplay>(ClassicFrames());
}
