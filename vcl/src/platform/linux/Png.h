// Saving and loading a form's pixels as PNG files, for screenshots and their comparison.
#pragma once

#include "graphics/PixelBuffer.h"

#include <cstddef>
#include <string>

namespace vcl {

// The most pixels ReadPng accepts: a 4096 x 4096 screenshot.
constexpr std::size_t MaxPngPixels = std::size_t{1} << 24;

// An 8-bit RGB image of Buffer; raises Exception if the file cannot be written.
void WritePng(const PixelBuffer& Buffer, const std::string& Path);

// Any PNG file, converted to 8-bit RGB; raises Exception if the file cannot be read, is not a
// PNG image, or is larger than MaxPngPixels.
PixelBuffer ReadPng(const std::string& Path);

} // namespace vcl
