#include "forms/Program.h"
#include "platform/Platform.h"

#include "platform/Display.h"
#include "vcl/Forms.h"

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

} // namespace vcl
