// The fonts installed in the usual font directories, read from the font caches the system
// keeps for them, without fontconfig's configuration.
#pragma once

#include <fontconfig/fontconfig.h>

#include <vector>

namespace vcl {

// fontconfig's configuration is some seventy files, read before its first match: most of the
// time before a window is first drawn. The fonts themselves are listed in the caches made
// when fonts are installed, which are read here instead, and nothing is written: the fonts
// of a directory whose cache is missing or out of date are not listed, and then Fonts is null;
// so it is when the user has chosen a configuration of their own.
class InstalledFonts
{
public:
    // The fonts of the process, read on first use.
    static const InstalledFonts& Instance();

    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;
    ~InstalledFonts();

    // A configuration without rules, which knows where the caches are; for matching in Fonts.
    FcConfig* Config() const { return FConfig; }
    // Every font found, or null when some directory's fonts cannot be listed from its cache.
    FcFontSet* Fonts() const { return FFonts; }

private:
    InstalledFonts();
    // Adds the fonts of Directory and of the directories below it; false if some are unknown.
    bool ReadDirectory(const FcChar8* Directory, int Depth);

    FcConfig* FConfig = nullptr;
    FcFontSet* FFonts = nullptr;
    // The fonts' patterns live in the caches' memory.
    std::vector<FcCache*> FCaches;
};

} // namespace vcl
