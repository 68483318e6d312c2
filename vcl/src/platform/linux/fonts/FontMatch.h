// Finding the font file for a family and style.
#pragma once

#include <string>

namespace vcl {

struct FontFile
{
    std::string Path;
    int Index = 0; // the face inside a collection file
    // A font of another family, taken because the one asked for is missing here.
    bool StandsIn = false;
};

// The font for Family with the given style: the family's own font when it is installed, else
// DejaVu Sans standing in (a family missing here, such as "MS Sans Serif"), else the system's
// sans-serif. An answer of an earlier run is taken while nothing it depends on has changed
// (RememberedFonts.h); otherwise fontconfig is asked (FontLookup.h) and its answer remembered.
// Raises Exception when no font at all can be found.
FontFile MatchFont(const std::string& Family, bool Bold, bool Italic);

} // namespace vcl
