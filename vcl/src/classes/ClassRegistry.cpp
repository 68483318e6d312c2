#include "classes/ClassRegistry.h"

#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

#include <map>

namespace vcl {
namespace {

std::map<std::string, ComponentFactory> MakeStandardClasses()
{
    std::map<std::string, ComponentFactory> Classes;
    Classes["TLabel"] = [](TComponent* Owner) -> TComponent* { return new TLabel(Owner); };
    Classes["TEdit"] = [](TComponent* Owner) -> TComponent* { return new TEdit(Owner); };
    Classes["TButton"] = [](TComponent* Owner) -> TComponent* { return new TButton(Owner); };
    Classes["TBitBtn"] = [](TComponent* Owner) -> TComponent* { return new TBitBtn(Owner); };
    return Classes;
}

std::map<std::string, ComponentFactory>& Registry()
{
    static std::map<std::string, ComponentFactory> Classes = MakeStandardClasses();
    return Classes;
}

} // namespace

void RegisterClass(const std::string& ClassName, ComponentFactory Factory)
{
    Registry()[ClassName] = std::move(Factory);
}

void UnregisterClass(const std::string& ClassName)
{
    Registry().erase(ClassName);
}

const ComponentFactory* FindClass(const std::string& ClassName)
{
    auto Found = Registry().find(ClassName);
    return Found == Registry().end() ? nullptr : &Found->second;
}

} // namespace vcl
