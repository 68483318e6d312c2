// The fallback order of a family and style, as fontconfig sorts the installed fonts.
#pragma once

#include "platform/linux/fonts/FontLookup.h"

namespace vcl {

std::unique_ptr<FallbackOrder> SortedFallbacks(const std::string& Family, bool Bold, bool Italic);

} // namespace vcl
