// A message box as the in-memory display renders it: what the real one must look like.
#pragma once

#include "forms/MessageBox.h"
#include "graphics/PixelBuffer.h"

#include <string>

namespace e2e {

vcl::PixelBuffer RenderMessageBox(const std::string& Text, vcl::MessageKind Kind, int PixelsPerInch = 96);

} // namespace e2e
