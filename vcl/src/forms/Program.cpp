#include "forms/Program.h"

#include "backends/Display.h"
#include "vcl/Forms.h"

#include <filesystem>
#include <system_error>

namespace vcl {

ProgramScope::ProgramScope(std::unique_ptr<Display> Display)
{
    Screen = new TScreen(nullptr);
    Application = new TApplication(std::move(Display), ExecutablePath());
}

ProgramScope::~ProgramScope()
{
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
}

std::string ExecutablePath()
{
    std::error_code Error;
    std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    return Error ? std::string("program") : Path.string();
}

} // namespace vcl
