// The classes a layout may name, each with a factory that makes one for an owner.
#pragma once

#include "vcl/Classes.h"

#include <functional>
#include <string>

namespace vcl {

using ComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// Registers a class under its name, replacing any class registered before under it.
void RegisterClass(const std::string& ClassName, ComponentFactory Factory);
void UnregisterClass(const std::string& ClassName);
// The factory, or null when no class of that name is registered.
const ComponentFactory* FindClass(const std::string& ClassName);

template <class C> void RegisterClass(const std::string& ClassName)
{
    RegisterClass(ClassName, [](TComponent* Owner) -> TComponent* { return new C(Owner); });
}

} // namespace vcl
