#include "platform/linux/AccessibilityLoader.h"

#include "platform/linux/AccessibilityBusAddress.h"
#include "platform/linux/PrivateModule.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string_view>

namespace vcl {
namespace {

bool Exists(const std::filesystem::path& Path)
{
    std::error_code Ignored;
    return std::filesystem::exists(Path, Ignored);
}

// Whether one of the addresses (";" between them) may lead to a bus: a socket path only if
// it is there; other kinds (abstract sockets, TCP) cannot be told without connecting.
bool AddressesReachable(std::string_view Addresses)
{
    constexpr std::string_view PathKind = "unix:path=";
    while (!Addresses.empty()) {
        const std::string_view Address = Addresses.substr(0, Addresses.find(';'));
        Addresses.remove_prefix(std::min(Addresses.size(), Address.size() + 1));
        if (Address.empty()) continue;
        if (!Address.starts_with(PathKind)) return true;
        const std::string_view Path = Address.substr(PathKind.size(), Address.find(',') - PathKind.size());
        if (Exists(std::string(Path))) return true;
    }
    return false;
}

bool BusReachable()
{
    const char* Session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (Session && *Session) {
        if (AddressesReachable(Session)) return true;
    } else if (const char* Runtime = std::getenv("XDG_RUNTIME_DIR"); Runtime && *Runtime) {
        if (Exists(std::filesystem::path(Runtime) / "bus")) return true;
    }
    return AccessibilityBusNamedByDisplay().has_value();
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
    // The module stays loaded until the process ends: the bridge's code must outlive it.
    void* Handle = OpenPrivateModule("vcl-atspi.so");
    if (!Handle) return;
    using Factory = LoopObserver* (*)();
    if (auto Make = reinterpret_cast<Factory>(dlsym(Handle, "vcl_atspi_bridge"))) FBridge.reset(Make());
}

} // namespace vcl
