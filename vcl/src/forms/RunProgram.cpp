/*
 * Keeps Screen and Application alive for the whole of WinMain and destroys them once it has
 * returned.
 */
#include "forms/Program.h"

#include "platform/Display.h"
#include "vcl/Windows.h"

namespace vcl {

int RunProgram(std::unique_ptr<Display> Display)
{
    ProgramScope Program(std::move(Display));
    char NoArguments[] = "";
    return WinMain(nullptr, nullptr, NoArguments, SW_SHOWNORMAL);
}

} // namespace vcl
