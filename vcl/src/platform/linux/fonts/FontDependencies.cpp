#include "platform/linux/fonts/FontDependencies.h"

#include "platform/Platform.h"
#include "platform/linux/PrivateModule.h"

#include <cstdlib>
#include <sys/stat.h>

namespace vcl {

namespace {

namespace fs = std::filesystem;

constexpr const char* Variables[] = {"FONTCONFIG_FILE",
                                     "FONTCONFIG_PATH",
                                     "FONTCONFIG_SYSROOT",
                                     "HOME",
                                     "XDG_DATA_HOME",
                                     "XDG_CACHE_HOME",
                                     "XDG_CONFIG_HOME",
                                     "FC_LANG",
                                     "LC_ALL",
                                     "LC_CTYPE",
                                     "LANG"};

// Font folders nest a few levels deep (truetype/dejavu); a deeper walk is a loop.
constexpr int MaxDepth = 16;

std::string Variable(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// An XDG base folder: the variable's value when it is an absolute path, else Fallback in HOME.
fs::path BaseFolder(const char* Name, const char* Fallback)
{
    const std::string Value = Variable(Name);
    if (!Value.empty() && Value.front() == '/') return Value;
    return fs::path(Variable("HOME")) / Fallback;
}

struct Roots
{
    std::vector<fs::path> Program, FontFolders, CacheFolders, SystemRules, Configuration;
};

// As Debian's fonts.conf names them. The system's rules are some fifty links into the packages'
// files, which change with the packages, and the folder of links with any rule enabled or
// disabled: it is watched by its own identity, the user's folders with every file in them.
Roots AllRoots()
{
    const fs::path Home = Variable("HOME");
    const fs::path Config = BaseFolder("XDG_CONFIG_HOME", ".config") / "fontconfig";
    Roots All;
    All.Program = {ExecutablePath(), PrivateModulePath("vcl-fontconfig.so")};
    All.FontFolders = {"/usr/share/fonts", "/usr/local/share/fonts",
                       BaseFolder("XDG_DATA_HOME", ".local/share") / "fonts", Home / ".fonts"};
    All.CacheFolders = {"/var/cache/fontconfig", BaseFolder("XDG_CACHE_HOME", ".cache") / "fontconfig",
                        Home / ".fontconfig"};
    All.SystemRules = {"/etc/fonts/conf.d"};
    All.Configuration = {"/etc/fonts", Config, Config / "conf.d", Home / ".fonts.conf",
                         Home / ".fonts.conf.d"};
    for (const char* Chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"})
        if (const std::string Value = Variable(Chosen); !Value.empty()) All.Configuration.emplace_back(Value);
    return All;
}

void AddLine(const fs::path& Path, std::vector<std::string>& Lines)
{
    Lines.push_back("path\t" + Identity(Path) + "\t" + Path.string());
}

// A folder and every folder below it: a font added to one changes that folder's time.
void AddFolders(const fs::path& Folder, int Depth, std::vector<std::string>& Lines)
{
    AddLine(Folder, Lines);
    std::error_code Failed;
    if (Depth > MaxDepth || !fs::is_directory(Folder, Failed)) return;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder, Failed))
        if (Entry.is_directory(Failed)) AddFolders(Entry.path(), Depth + 1, Lines);
}

// A file, or a folder and what it holds: the configuration's files, which their folder's time
// does not follow when they are edited in place.
void AddWithContents(const fs::path& Path, std::vector<std::string>& Lines)
{
    AddLine(Path, Lines);
    std::error_code Failed;
    if (!fs::is_directory(Path, Failed)) return;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Path, Failed))
        AddLine(Entry.path(), Lines);
}

} // namespace

std::vector<std::string> EnvironmentLines()
{
    std::vector<std::string> Lines;
    for (const char* Name : Variables) {
        const char* Value = std::getenv(Name);
        Lines.push_back(std::string("env\t") + Name + (Value ? std::string("\t") + Value : ""));
    }
    return Lines;
}

std::vector<fs::path> WatchedRoots()
{
    Roots All = AllRoots();
    std::vector<fs::path> Paths = std::move(All.Program);
    for (auto* Group : {&All.FontFolders, &All.CacheFolders, &All.SystemRules, &All.Configuration})
        Paths.insert(Paths.end(), Group->begin(), Group->end());
    return Paths;
}

std::vector<std::string> WatchedPathLines()
{
    const Roots All = AllRoots();
    std::vector<std::string> Lines;
    for (const fs::path& Path : All.Program) AddLine(Path, Lines);
    for (const fs::path& Folder : All.FontFolders) AddFolders(Folder, 0, Lines);
    for (const fs::path& Folder : All.CacheFolders) AddLine(Folder, Lines);
    for (const fs::path& Folder : All.SystemRules) AddLine(Folder, Lines);
    for (const fs::path& Path : All.Configuration) AddWithContents(Path, Lines);
    return Lines;
}

std::string Identity(const fs::path& Path)
{
    struct stat Status
    {
    };
    if (stat(Path.c_str(), &Status) != 0) return "-";
    return std::to_string(Status.st_ino) + ":" + std::to_string(Status.st_size) + ":" +
           std::to_string(Status.st_mtim.tv_sec) + "." + std::to_string(Status.st_mtim.tv_nsec) + ":" +
           std::to_string(Status.st_ctim.tv_sec) + "." + std::to_string(Status.st_ctim.tv_nsec);
}

} // namespace vcl
