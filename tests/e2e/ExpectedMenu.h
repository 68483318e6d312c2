// The edit box's context menu as the in-memory display renders it: what the real one must
// look like.
#pragma once

#include "graphics/PixelBuffer.h"

#include <string>

namespace e2e {

// The menu of an edit box holding Text all selected, with nothing on the clipboard, in the
// layout's default font.
vcl::PixelBuffer RenderEditMenu(const std::string& Text);

} // namespace e2e
