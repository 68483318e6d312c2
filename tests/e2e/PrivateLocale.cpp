#include "PrivateLocale.h"

#include <cstdlib>
#include <filesystem>

namespace e2e {

std::optional<std::string> JapaneseLocaleFolder()
{
    static const std::optional<std::string> Folder = []() -> std::optional<std::string> {
        const std::filesystem::path Dir = std::filesystem::path(E2E_SCRATCH_DIR) / "locale";
        const std::filesystem::path Compiled = Dir / "ja_JP.UTF-8";
        if (std::filesystem::exists(Compiled / "LC_CTYPE")) return Dir.string();
        std::filesystem::create_directories(Dir);
        const std::string Command = "localedef -i ja_JP -f UTF-8 '" + Compiled.string() + "' >/dev/null 2>&1";
        if (std::system(Command.c_str()) != 0 && !std::filesystem::exists(Compiled / "LC_CTYPE"))
            return std::nullopt;
        return Dir.string();
    }();
    return Folder;
}

} // namespace e2e
