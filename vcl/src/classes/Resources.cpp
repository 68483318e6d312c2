/*
 * Backs name lookup with one shared map of byte views that registering and removing change; a name
 * missing there is looked for in the executable before the lookup throws.
 */
#include "classes/Resources.h"

#include "platform/Platform.h"

#include "vcl/System.h"

#include <map>

namespace vcl {
namespace {

std::map<std::string, std::span<const std::uint8_t>>& Table()
{
    // Built on the first call, so a registration made by a static object in another source file
    // finds the map ready.
    static std::map<std::string, std::span<const std::uint8_t>> Resources;
    return Resources;
}

} // namespace

std::span<const std::uint8_t> FindResource(const std::string& Name)
{
    auto Found = Table().find(Name);
    if (Found != Table().end()) return Found->second;
    if (const auto Carried = ExecutableResource(Name)) return *Carried;
    throw EResNotFound("Resource " + Name + " not found");
}

void RegisterResource(const std::string& Name, std::span<const std::uint8_t> Data)
{
    Table()[Name] = Data;
}

void UnregisterResource(const std::string& Name)
{
    Table().erase(Name);
}

} // namespace vcl
