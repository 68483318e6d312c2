/*
 * Creates a folder tree once, in the constructor, and afterwards only derives environment settings
 * and log paths from its absolute path, which hold whatever directory a program starts in.
 */
#include "PrivateHome.h"

#include <cctype>
#include <filesystem>

namespace outside {

PrivateHome::PrivateHome(std::string Folder) : FFolder(std::filesystem::absolute(Folder).string())
{
    for (const char* Sub : {"config", "cache", "data", "runtime", "logs"})
        std::filesystem::create_directories(FFolder + "/" + Sub);
    // Replaces the mode with 0700, which the XDG specification asks of a runtime folder.
    std::filesystem::permissions(FFolder + "/runtime", std::filesystem::perms::owner_all);
}

std::vector<std::string> PrivateHome::Settings() const
{
    return {"HOME=" + FFolder,
            "XDG_CONFIG_HOME=" + FFolder + "/config",
            "XDG_CACHE_HOME=" + FFolder + "/cache",
            "XDG_DATA_HOME=" + FFolder + "/data",
            "XDG_RUNTIME_DIR=" + FFolder + "/runtime",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + FFolder + "/runtime/no-bus"};
}

std::string PrivateHome::LogFile(const std::string& Name) const
{
    std::string File = Name;
    // "a/b.c" becomes "a-b-c", so a slash opens no subfolder; "a.b" and "a-b" share one file.
    for (char& C : File)
        if (!std::isalnum(static_cast<unsigned char>(C))) C = '-';
    return FFolder + "/logs/" + File + ".log";
}

} // namespace outside
