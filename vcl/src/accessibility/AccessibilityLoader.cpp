#include "accessibility/AccessibilityLoader.h"

#include "backends/Display.h"
#include "forms/Program.h"
#include "vcl/Forms.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace vcl {
namespace {

bool BusReachable()
{
    if (const char* Session = std::getenv("DBUS_SESSION_BUS_ADDRESS"); Session && *Session) return true;
    if (const char* Runtime = std::getenv("XDG_RUNTIME_DIR"); Runtime && *Runtime) {
        std::error_code Ignored;
        if (std::filesystem::exists(std::filesystem::path(Runtime) / "bus", Ignored)) return true;
    }
    return Application->Display().AccessibilityBusAddress().has_value();
}

} // namespace

void AccessibilityLoader::LoopTurn()
{
    if (FBridge) return FBridge->LoopTurn();
    if (FAsked) return;
    // The first window has been painted; the rest waits until it is on the screen.
    FAsked = true;
    Application->SetTimer(std::chrono::milliseconds(0), [this] { Load(); });
}

void AccessibilityLoader::Load()
{
    if (!BusReachable()) return;
    const auto Module = std::filesystem::path(ExecutablePath()).parent_path() / "vcl-atspi.so";
    // The module stays loaded until the process ends: the bridge's code must outlive it.
    void* Handle = dlopen(Module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) return;
    using Factory = LoopObserver* (*)();
    if (auto Make = reinterpret_cast<Factory>(dlsym(Handle, "vcl_atspi_bridge"))) FBridge.reset(Make());
}

} // namespace vcl
