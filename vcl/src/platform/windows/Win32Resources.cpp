// On Windows the program's resources are the executable's own, compiled in by windres: the
// layouts and other data as RCDATA, found by name.
#include "platform/Platform.h"
#include "platform/windows/Win32Api.h"

namespace vcl {

std::optional<std::span<const std::uint8_t>> ExecutableResource(const std::string& Name)
{
    const HMODULE Module = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!Found) return std::nullopt;
    const HGLOBAL Loaded = LoadResource(Module, Found);
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data) return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(Data),
                                         SizeofResource(Module, Found));
}

} // namespace vcl
