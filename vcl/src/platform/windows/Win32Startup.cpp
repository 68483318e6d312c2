// The program's start on Windows. The system's start-up code calls the application's own
// WinMain; the layer's screen and application object on the Win32 display, and the bridge
// that publishes the accessible model, are made before it, as the program's globals are, and
// go when it has returned and the process ends (the bridge first).
#include "forms/Program.h"
#include "platform/Translations.h"
#include "platform/windows/Win32Api.h"
#include "platform/windows/Win32Display.h"
#include "platform/windows/Win32Text.h"
#include "platform/windows/msaa/MsaaBridge.h"
#include "vcl/System.h"

#include <cstdlib>

namespace {

// The user's language is taken first, so that the first window already speaks it.
std::unique_ptr<vcl::Display> OpenDisplayOrExit()
{
    vcl::UseUserLanguage();
    try {
        return std::make_unique<vcl::Win32Display>();
    } catch (const Exception& E) {
        MessageBoxW(nullptr, vcl::Utf16Of(E.what()).c_str(), nullptr, MB_OK | MB_ICONERROR);
        std::exit(1);
    }
}

const vcl::ProgramScope Program(OpenDisplayOrExit());
vcl::msaa::Bridge Accessibility;

} // namespace
