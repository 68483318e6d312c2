#include "forms/Program.h"

#include "graphics/FontEngine.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "vcl/Forms.h"

namespace vcl {

ProgramScope::ProgramScope(std::unique_ptr<Display> Display)
{
    // Glyphs are rendered ahead, once the first window is up, for the first keys.
    Display->OfferIdleWork([] { FontEngine::Instance().RenderCommonGlyphs(); });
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
