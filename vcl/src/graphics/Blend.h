// One colour laid over another: the one mix of pixels that glyphs (by their coverage) and
// icons (by their alpha) are painted with.
#pragma once

#include <cstdint>

namespace vcl {

// Over's 0xRRGGBB laid on Under's at Coverage out of 255, each channel rounded to the nearest;
// the bits above the three channels are not looked at.
inline std::uint32_t Blend(std::uint32_t Under, std::uint32_t Over, unsigned Coverage)
{
    std::uint32_t Result = 0;
    for (unsigned Shift = 0; Shift <= 16; Shift += 8) {
        const unsigned Below = (Under >> Shift) & 0xFF;
        const unsigned Above = (Over >> Shift) & 0xFF;
        Result |= ((Below * (255 - Coverage) + Above * Coverage + 127) / 255) << Shift;
    }
    return Result;
}

} // namespace vcl
