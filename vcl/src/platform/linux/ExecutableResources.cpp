// Linux executables carry their resources as registered tables (cmake/EmbedResources.cmake).
#include "platform/Platform.h"

namespace vcl {

std::optional<std::span<const std::uint8_t>> ExecutableResource(const std::string&)
{
    return std::nullopt;
}

} // namespace vcl
