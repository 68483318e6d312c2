// The X11 display module's entry point, which the display chooser looks up by name.
#include "platform/linux/x11/X11Display.h"

extern "C" __attribute__((visibility("default"))) vcl::Display* vcl_open_x11_display()
{
    return new vcl::X11Display();
}
