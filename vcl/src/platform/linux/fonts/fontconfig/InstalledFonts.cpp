#include "platform/linux/fonts/fontconfig/InstalledFonts.h"

#include <cstdlib>
#include <sys/stat.h>

namespace vcl {

namespace {

// fontconfig's own font directories and the places of their caches, as a system's
// configuration names them.
constexpr const char* Locations = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

// Font directories nest a few levels deep (truetype/dejavu); a deeper walk is a loop.
constexpr int MaxDepth = 16;

// A configuration of the user's choosing (FONTCONFIG_FILE, FONTCONFIG_PATH, a sysroot) may
// name other directories or none at all: it is read as it is, and the usual places are not.
bool ConfigurationChosen()
{
    for (const char* Name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (std::getenv(Name)) return true;
    return false;
}

bool Exists(const FcChar8* Directory)
{
    struct stat Status
    {
    };
    return stat(reinterpret_cast<const char*>(Directory), &Status) == 0;
}

} // namespace

const InstalledFonts& InstalledFonts::Instance()
{
    static const InstalledFonts Fonts;
    return Fonts;
}

InstalledFonts::InstalledFonts() : FConfig(FcConfigCreate()), FFonts(FcFontSetCreate())
{
    bool Complete =
        !ConfigurationChosen() && FConfig && FFonts &&
        FcConfigParseAndLoadFromMemory(FConfig, reinterpret_cast<const FcChar8*>(Locations), FcFalse);
    FcStrList* Directories = Complete ? FcConfigGetFontDirs(FConfig) : nullptr;
    for (const FcChar8* Directory = Directories ? FcStrListNext(Directories) : nullptr; Directory && Complete;
         Directory = FcStrListNext(Directories))
        Complete = ReadDirectory(Directory, 0);
    if (Directories) FcStrListDone(Directories);
    if (!Complete && FFonts) {
        FcFontSetDestroy(FFonts);
        FFonts = nullptr;
    }
}

InstalledFonts::~InstalledFonts()
{
    if (FFonts) FcFontSetDestroy(FFonts);
    for (FcCache* Cache : FCaches) FcDirCacheUnload(Cache);
    if (FConfig) FcConfigDestroy(FConfig);
}

bool InstalledFonts::ReadDirectory(const FcChar8* Directory, int Depth)
{
    if (Depth > MaxDepth) return false;
    FcCache* Cache = FcDirCacheLoad(Directory, FConfig, nullptr);
    if (!Cache) return !Exists(Directory);
    FCaches.push_back(Cache);
    FcFontSet* Fonts = FcCacheCopySet(Cache);
    if (!Fonts) return false;
    for (int I = 0; I < Fonts->nfont; ++I) {
        FcPatternReference(Fonts->fonts[I]);
        FcFontSetAdd(FFonts, Fonts->fonts[I]);
    }
    FcFontSetDestroy(Fonts);
    for (int I = 0; I < FcCacheNumSubdir(Cache); ++I)
        if (!ReadDirectory(FcCacheSubdir(Cache, I), Depth + 1)) return false;
    return true;
}

} // namespace vcl
