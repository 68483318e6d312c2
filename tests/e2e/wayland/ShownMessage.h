// Whether a compositor shows the program's message box as the in-memory display renders it.
// The Wayland drivers differ only in how they see the windows of a caption.
#pragma once

#include "forms/MessageBox.h"
#include "graphics/PixelBuffer.h"

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// The pictures, frame and client, of the windows so captioned that the screen shows now.
using PicturesOf = std::function<std::vector<vcl::PixelBuffer>(const std::string& Caption)>;

// True once one of the pictures Look gives is, pixel for pixel, the box captioned Caption
// showing Text in its frame, as the in-memory display renders it at 96 dpi; false when none
// is within a generous time. A box going away may still be on the screen while the next one
// comes, so every picture of the caption is compared.
bool WaitForMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind,
                    const PicturesOf& Look);

} // namespace e2e
