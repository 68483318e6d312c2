// The accessibility bus the display names for every client (on X the root window's
// AT_SPI_BUS, which the bus's launcher sets), asked by the bridge and by its loader.
#pragma once

#include "platform/Display.h"
#include "vcl/Forms.h"

#include <optional>
#include <string>

namespace vcl {

inline std::optional<std::string> AccessibilityBusNamedByDisplay()
{
    return Application->Display().SharedProperty("AT_SPI_BUS");
}

} // namespace vcl
