// Breaking text into lines that fit a width, as labels and message boxes show it.
#pragma once

#include "vcl/Graphics.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Lines at explicit line breaks, and between words where a line would grow wider than
// MaxWidth; a word wider than MaxWidth on its own is broken between grapheme clusters.
// Widths are taken in the order of the text, whatever its direction.
std::vector<std::string> WrapText(const TFont& Font, std::string_view Text, int MaxWidth);

// Text cut at the end, with "…", so that it fits MaxWidth.
std::string Ellipsize(const TFont& Font, std::string_view Text, int MaxWidth);

} // namespace vcl
