/*
 * Looks properties up by name through a chain of class tables and converts parsed layout values to
 * the types setters take. Converters do not coerce: a wrong kind throws EReadError.
 */
#include "classes/PropertyTable.h"

#include <limits>

namespace vcl {

// A class's own entries come first, so one of the same name hides its parent's.
const PropertyEntry* PropertyTable::Find(const std::string& Name) const
{
    for (const PropertyTable* Table = this; Table; Table = Table->FParent)
        for (const PropertyEntry& Entry : Table->FEntries)
            if (Entry.Name == Name) return &Entry;
    return nullptr;
}

int AsInteger(const LayoutValue& Value)
{
    if (Value.Type != LayoutValue::Kind::Integer) throw EReadError("expected an integer");
    // The parser keeps 64 bits, so $FFFFFFFF arrives as 4294967295 and is refused, not wrapped to
    // -1.
    if (Value.Integer < std::numeric_limits<int>::min() || Value.Integer > std::numeric_limits<int>::max())
        throw EReadError("integer out of range");
    return static_cast<int>(Value.Integer);
}

bool AsBoolean(const LayoutValue& Value)
{
    if (Value.Type == LayoutValue::Kind::Identifier) {
        if (Value.Text == "True") return true;
        if (Value.Text == "False") return false;
    }
    throw EReadError("expected True or False");
}

const std::string& AsString(const LayoutValue& Value)
{
    if (Value.Type != LayoutValue::Kind::String) throw EReadError("expected a string");
    return Value.Text;
}

const std::string& AsIdentifier(const LayoutValue& Value)
{
    if (Value.Type != LayoutValue::Kind::Identifier) throw EReadError("expected an identifier");
    return Value.Text;
}

PropertyEntry IgnoredProperty(std::string Name)
{
    // The setter is empty but present, because ApplyProperty rejects an entry without one.
    return {std::move(Name), [](TPersistent&, const LayoutValue&, const HandlerResolver&) {}, {}};
}

} // namespace vcl
