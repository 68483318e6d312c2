#include "platform/linux/DisplayChooser.h"
#include "platform/linux/x11/X11Display.h"

std::unique_ptr<vcl::Display> vcl::OpenX11Display()
{
    return std::make_unique<X11Display>();
}
