// How layouts write colours, fonts and bitmaps.
#pragma once

#include "classes/PropertyTable.h"
#include "vcl/Graphics.h"

namespace vcl {

// A colour name (clBtnFace) or a 0x00BBGGRR integer.
TColor AsColor(const LayoutValue& Value);

} // namespace vcl
