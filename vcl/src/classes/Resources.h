// Resources compiled into the executable, found by name at run time: those registered here
// first, then those the executable carries where the system keeps them (platform/Platform.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vcl {

// Raises EResNotFound when no resource carries Name.
std::span<const std::uint8_t> FindResource(const std::string& Name);

// Adds a resource, or replaces the one of the same name; Data must outlive its use.
void RegisterResource(const std::string& Name, std::span<const std::uint8_t> Data);
void UnregisterResource(const std::string& Name);

// Generated resource tables register themselves through one of these per resource.
struct ResourceRegistration
{
    ResourceRegistration(const char* Name, const std::uint8_t* Data, std::size_t Size)
    {
        RegisterResource(Name, {Data, Size});
    }
};

} // namespace vcl
