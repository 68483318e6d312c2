// fontconfig's answers: the font for a family and style, and the configuration it reads.
#pragma once

#include "platform/linux/fonts/FontLookup.h"

#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;

namespace vcl {

// fontconfig's best match for Family with the given style, by MatchFont's rule. The fonts are
// looked up among the installed ones first (see InstalledFonts); fontconfig's configuration is
// read only when they do not answer. None when no font at all can be found.
std::optional<FontAnswer> FontconfigMatch(const std::string& Family, bool Bold, bool Italic);

// The system's whole configuration, with its rules, loaded on first use.
FcConfig* FontConfiguration();
// A pattern asking for Family with the given style, with the configuration's substitutions
// made; the caller destroys it.
FcPattern* StylePattern(const std::string& Family, bool Bold, bool Italic);

} // namespace vcl
