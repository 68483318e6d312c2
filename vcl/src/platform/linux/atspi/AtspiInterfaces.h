// The AT-SPI2 interfaces the bridge serves, each registered for every path of the tree; an
// object answers only for the interfaces that fit it.
#pragma once

#include <systemd/sd-bus.h>

#include "vcl/Controls.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vcl::atspi {

class Bridge;

enum class Interface
{
    Accessible,
    Application,
    Component,
    Action,
    Text,
    EditableText,
};

// The interfaces Object answers for, by their D-Bus names.
std::vector<std::string> InterfacesOf(const TControl* Object);

// Each registers one interface (or two close ones) on Bus; a negative errno on failure.
int RegisterAccessible(sd_bus* Bus, Bridge& Owner);
int RegisterComponent(sd_bus* Bus, Bridge& Owner);
int RegisterText(sd_bus* Bus, Bridge& Owner);

// The object of a call or a property, once the find callback has checked that it exists.
const TControl* ObjectOf(sd_bus_message* Call, void* Owner);
const TControl* ObjectAt(const char* Path, void* Owner);
// Registers each named interface's table for every path of the tree.
int AddInterfaces(sd_bus* Bus, Bridge& Owner,
                  std::initializer_list<std::pair<const char*, const sd_bus_vtable*>> Tables);

// Answers Call with what Fill appends to the reply; the error of the first step that fails.
int ReplyWith(sd_bus_message* Call, const std::function<int(sd_bus_message*)>& Fill);

// The find callback: the path names an object, and that object has the interface.
int FindObject(sd_bus* Bus, const char* Path, const char* Name, void* Owner, void** Found, sd_bus_error*);

} // namespace vcl::atspi
