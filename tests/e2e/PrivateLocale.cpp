/*
 * Compiles a UTF-8 locale with localedef under the tests' scratch directory and returns the folder
 * that holds it. The presence of LC_CTYPE marks a locale as compiled, so later calls and later
 * runs reuse it.
 */
#include "PrivateLocale.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace e2e {

std::optional<std::string> CompiledLocaleFolder(const std::string& Name)
{
    const std::filesystem::path Dir = std::filesystem::path(E2E_SCRATCH_DIR) / "locale";
    const std::filesystem::path Compiled = Dir / (Name + ".UTF-8");
    if (std::filesystem::exists(Compiled / "LC_CTYPE")) return Dir.string();
    // Compiled aside and moved into place, since tests that run side by side may both be
    // compiling it.
    const std::filesystem::path Aside = Dir / (Name + ".UTF-8." + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    const std::string Command = "localedef -i " + Name + " -f UTF-8 '" + Aside.string() + "' >/dev/null 2>&1";
    const bool Made = std::system(Command.c_str()) == 0 && std::filesystem::exists(Aside / "LC_CTYPE");
    std::error_code Ignored;
    if (Made) std::filesystem::rename(Aside, Compiled, Ignored);
    std::filesystem::remove_all(Aside, Ignored);
    // The file decides, not Made: a process whose rename failed because another had already moved
    // its copy in still gets the folder.
    if (!std::filesystem::exists(Compiled / "LC_CTYPE")) return std::nullopt;
    return Dir.string();
}

} // namespace e2e
