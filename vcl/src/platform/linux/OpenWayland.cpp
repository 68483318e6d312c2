// The Wayland display module's entry point, which the display chooser looks up by name.
#include "forms/WindowFrame.h"
#include "platform/linux/wayland/WaylandDisplay.h"

extern "C" __attribute__((visibility("default"))) vcl::Display* vcl_open_wayland_display()
{
    return new vcl::WaylandDisplay(vcl::ClassicFrames());
}
