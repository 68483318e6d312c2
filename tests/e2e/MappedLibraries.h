// The shared libraries a running process has mapped, by file name ("libX11.so.6.4.0"), read
// from /proc: what the program loaded, as the system sees it.
#pragma once

#include <fstream>
#include <set>
#include <string>
#include <sys/types.h>

namespace e2e {

inline std::set<std::string> MappedLibraries(pid_t Of)
{
    std::set<std::string> Names;
    std::ifstream Maps("/proc/" + std::to_string(Of) + "/maps");
    for (std::string Line; std::getline(Maps, Line);) {
        const auto Slash = Line.rfind('/');
        if (Slash != std::string::npos && Line.find(".so", Slash) != std::string::npos)
            Names.insert(Line.substr(Slash + 1));
    }
    return Names;
}

// Whether one of Names starts with Prefix ("libwayland-").
inline bool AnyStartsWith(const std::set<std::string>& Names, const std::string& Prefix)
{
    for (const std::string& Name : Names)
        if (Name.starts_with(Prefix)) return true;
    return false;
}

} // namespace e2e
