#include "platform/linux/PrivateModule.h"

#include "platform/Platform.h"

#include <dlfcn.h>
#include <filesystem>

namespace vcl {

void* OpenPrivateModule(std::string_view FileName)
{
    // VCL_MODULE_DIR is the private folder relative to the executable's folder.
    const auto Path = std::filesystem::path(ExecutablePath()).parent_path() / VCL_MODULE_DIR / FileName;
    return dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace vcl
