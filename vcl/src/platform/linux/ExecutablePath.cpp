/*
 * Reads the running program's path from /proc; on failure a bare name without a folder stands in.
 */
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace vcl {

std::string ExecutablePath()
{
    std::error_code Error;
    std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    return Error ? std::string("program") : Path.string();
}

} // namespace vcl
