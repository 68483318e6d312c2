// Finding the font file for a family and style through fontconfig.
#pragma once

#include <string>

// fontconfig's own declarations of its types, for those who go on from a match.
typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;

namespace vcl {

struct FontFile
{
    std::string Path;
    int Index = 0; // the face inside a collection file
    // A font of another family, taken because the one asked for is missing here.
    bool StandsIn = false;
};

// fontconfig's best match for Family with the given style. When that match is not a font of
// Family (a family missing here, such as "MS Sans Serif"), DejaVu Sans stands in, else the
// match for "sans-serif" with the same style. The fonts are looked up among the installed ones
// first (see InstalledFonts); fontconfig's configuration is read only when they do not answer.
// Raises Exception when no font at all can be found.
FontFile MatchFont(const std::string& Family, bool Bold, bool Italic);

// The system's whole configuration, with its rules, loaded on first use.
FcConfig* FontConfiguration();
// A pattern asking for Family with the given style, with the configuration's substitutions
// made; the caller destroys it.
FcPattern* StylePattern(const std::string& Family, bool Bold, bool Italic);

} // namespace vcl
