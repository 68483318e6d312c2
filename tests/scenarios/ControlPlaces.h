// Where the program's layouts put a named control: the caption of its window and its centre in
// that window's client area, read from the real layouts on the in-memory display.
#pragma once

#include "vcl/Types.h"

#include <optional>
#include <string>

namespace scenario {

struct ControlPlace
{
    std::string Caption;
    TPoint Centre;
};

std::optional<ControlPlace> PlaceOf(const std::string& Control);

} // namespace scenario
