/*
 * Turns layout values into font and bitmap properties. Each ClassProperties builds its table once,
 * on the first call, on top of the table of TPersistent. An entry ties a property name to a
 * setter, some with a converter that runs first, so a colour or character set name that is unknown
 * throws EReadError and leaves the property as it was.
 */
#include "graphics/GraphicsProperties.h"

namespace vcl {

TColor AsColor(const LayoutValue& Value)
{
    // An integer is taken unchanged, with red in the lowest byte: 255 is 0x000000FF, pure red.
    if (Value.Type == LayoutValue::Kind::Integer) return static_cast<TColor>(Value.Integer);
    TColor Color = clBlack;
    if (!IdentToColor(AsIdentifier(Value), Color)) throw EReadError("unknown colour " + Value.Text);
    return Color;
}

namespace {

int AsCharset(const LayoutValue& Value)
{
    // A number skips the table, so a character set with no name below can still be given by its
    // code.
    if (Value.Type == LayoutValue::Kind::Integer) return AsInteger(Value);
    static const std::pair<const char*, int> Charsets[] = {
        {"ANSI_CHARSET", 0},       {"DEFAULT_CHARSET", 1},  {"SYMBOL_CHARSET", 2},
        {"SHIFTJIS_CHARSET", 128}, {"GB2312_CHARSET", 134}, {"OEM_CHARSET", 255},
    };
    for (const auto& [Name, Code] : Charsets)
        if (AsIdentifier(Value) == Name) return Code;
    throw EReadError("unknown character set " + Value.Text);
}

} // namespace
} // namespace vcl

const vcl::PropertyTable& TFont::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TPersistent::ClassProperties(),
        {
            StringProperty<TFont>("Name", [](TFont& F, const std::string& V) { F.Name = V; }),
            IntegerProperty<TFont>("Height", [](TFont& F, int V) { F.Height = V; }),
            IntegerProperty<TFont>("Size", [](TFont& F, int V) { F.SetSize(V); }),
            Property<TFont>("Charset", AsCharset, [](TFont& F, int V) { F.Charset = V; }),
            Property<TFont>("Color", AsColor, [](TFont& F, TColor V) { F.Color = V; }),
            Property<TFont>(
                "Style",
                [](const LayoutValue& V) {
                    return AsSet<TFontStyle>(V, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
                },
                [](TFont& F, TFontStyles V) { F.Style = V; }),
        });
    return Table;
}

const vcl::PropertyTable& TBitmap::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TPersistent::ClassProperties(),
        {
            Property<TBitmap>(
                "Data",
                [](const LayoutValue& V) -> const std::vector<std::uint8_t>& {
                    // The return type is spelled out because the lambda would otherwise return a
                    // copy of the bytes; the reference lasts only as long as the layout value.
                    if (V.Type != LayoutValue::Kind::Binary) throw EReadError("expected binary data");
                    return V.Bytes;
                },
                [](TBitmap& B, const std::vector<std::uint8_t>& V) { B.LoadFromData(V); }),
        });
    return Table;
}
