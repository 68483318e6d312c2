// A home folder of the benchmark's own, so that neither the window manager nor any program
// measured reads or writes the user's: HOME and the XDG folders point into it, and the session
// bus points at a socket that does not exist, so that no toolkit starts a bus of its own.
#pragma once

#include <string>
#include <vector>

namespace outside {

class PrivateHome
{
public:
    explicit PrivateHome(std::string Folder);

    const std::string& Folder() const { return FFolder; }
    // "NAME=value" settings for every program started there.
    std::vector<std::string> Settings() const;
    // Where a program's output goes.
    std::string LogFile(const std::string& Name) const;

private:
    std::string FFolder;
};

} // namespace outside
