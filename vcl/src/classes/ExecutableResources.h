// Resources that the executable itself carries, where the system keeps them (Windows: the
// executable's resource section). Where it keeps none, every resource is in the registered
// table (Resources.h) and there is nothing more to find.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vcl {

// Data lives as long as the program.
std::optional<std::span<const std::uint8_t>> ExecutableResource(const std::string& Name);

} // namespace vcl
