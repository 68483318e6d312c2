// Per-class tables of the properties a layout may set, each with a setter that converts the
// layout's value. A class's table names its parent's, so lookup walks up the hierarchy.
#pragma once

#include "classes/LayoutParser.h"
#include "vcl/Classes.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// How a layout's event names resolve to handlers of the form being read.
class HandlerResolver
{
public:
    virtual ~HandlerResolver() = default;
    // Raises EReadError when the form publishes no handler of that name.
    virtual TNotifyEvent Resolve(const std::string& Name) const = 0;
};

struct PropertyEntry
{
    std::string Name;
    // Sets a value, raising EReadError with a short reason when it does not fit.
    std::function<void(TPersistent&, const LayoutValue&, const HandlerResolver&)> Set;
    // For a property that is an object of its own (Font, Glyph): the object.
    std::function<TPersistent&(TPersistent&)> Object;
};

class PropertyTable
{
public:
    PropertyTable(const PropertyTable* Parent, std::initializer_list<PropertyEntry> Entries)
        : FParent(Parent), FEntries(Entries)
    {
    }
    const PropertyEntry* Find(const std::string& Name) const;

private:
    const PropertyTable* FParent;
    std::vector<PropertyEntry> FEntries;
};

// The layout's value as one type or another; each raises EReadError when it is not one.
int AsInteger(const LayoutValue& Value);
bool AsBoolean(const LayoutValue& Value);
const std::string& AsString(const LayoutValue& Value);
const std::string& AsIdentifier(const LayoutValue& Value);

// The enumerator a layout names, from a table of names in enumerator order.
template <class E> E AsEnum(const LayoutValue& Value, std::initializer_list<const char*> Names)
{
    const std::string& Ident = AsIdentifier(Value);
    int Index = 0;
    for (const char* Name : Names) {
        if (Ident == Name) return static_cast<E>(Index);
        ++Index;
    }
    throw EReadError("invalid value " + Ident);
}

template <class E> Set<E> AsSet(const LayoutValue& Value, std::initializer_list<const char*> Names)
{
    if (Value.Type != LayoutValue::Kind::Set) throw EReadError("expected a set");
    Set<E> Result;
    for (const std::string& Item : Value.Items) {
        LayoutValue ItemValue;
        ItemValue.Type = LayoutValue::Kind::Identifier;
        ItemValue.Text = Item;
        Result << AsEnum<E>(ItemValue, Names);
    }
    return Result;
}

// Entries whose setter receives the object as its own class C and the converted value.
template <class C, class Convert, class Store>
PropertyEntry Property(std::string Name, Convert ToValue, Store Apply)
{
    return {std::move(Name),
            [ToValue, Apply](TPersistent& Object, const LayoutValue& Value, const HandlerResolver&) {
                Apply(static_cast<C&>(Object), ToValue(Value));
            },
            {}};
}

template <class C> PropertyEntry IntegerProperty(std::string Name, void (*Apply)(C&, int))
{
    return Property<C>(std::move(Name), AsInteger, Apply);
}

template <class C> PropertyEntry BooleanProperty(std::string Name, void (*Apply)(C&, bool))
{
    return Property<C>(std::move(Name), AsBoolean, Apply);
}

template <class C> PropertyEntry StringProperty(std::string Name, void (*Apply)(C&, const std::string&))
{
    return Property<C>(std::move(Name), AsString, Apply);
}

template <class C> PropertyEntry EventProperty(std::string Name, TNotifyEvent C::*Event)
{
    return {std::move(Name),
            [Event](TPersistent& Object, const LayoutValue& Value, const HandlerResolver& Handlers) {
                static_cast<C&>(Object).*Event = Handlers.Resolve(AsIdentifier(Value));
            },
            {}};
}

template <class C, class Sub> PropertyEntry ObjectProperty(std::string Name, Sub& (C::*Get)())
{
    return {std::move(Name), {}, [Get](TPersistent& Object) -> TPersistent& {
                return (static_cast<C&>(Object).*Get)();
            }};
}

// A property the layout may carry that changes nothing on this platform.
PropertyEntry IgnoredProperty(std::string Name);

} // namespace vcl
