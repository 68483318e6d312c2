// The classes a layout may name, each with a factory that makes one for an owner; classes
// register themselves with vcl::RegisterClass (vcl/Classes.h).
#pragma once

#include "vcl/Classes.h"

namespace vcl {

void UnregisterClass(const AnsiString& ClassName);
// The factory, or null when no class of that name is registered.
const ComponentFactory* FindClass(const AnsiString& ClassName);

} // namespace vcl
