#include "classes/ClassRegistry.h"

#include <map>

namespace vcl {
namespace {

// Made on first use, so that classes can register themselves during static initialisation.
std::map<AnsiString, ComponentFactory>& Registry()
{
    static std::map<AnsiString, ComponentFactory> Classes;
    return Classes;
}

} // namespace

bool RegisterClass(const AnsiString& ClassName, ComponentFactory Factory)
{
    Registry()[ClassName] = std::move(Factory);
    return true;
}

void UnregisterClass(const AnsiString& ClassName)
{
    Registry().erase(ClassName);
}

const ComponentFactory* FindClass(const AnsiString& ClassName)
{
    auto Found = Registry().find(ClassName);
    return Found == Registry().end() ? nullptr : &Found->second;
}

} // namespace vcl
