#include "platform/linux/PrivateModule.h"

#include "platform/Platform.h"

#include <dlfcn.h>
#include <filesystem>

namespace vcl {

std::filesystem::path PrivateModulePath(std::string_view FileName)
{
    // VCL_MODULE_DIR is the private folder relative to the executable's folder.
    return std::filesystem::path(ExecutablePath()).parent_path() / VCL_MODULE_DIR / FileName;
}

void* OpenPrivateModule(std::string_view FileName)
{
    return dlopen(PrivateModulePath(FileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace vcl
