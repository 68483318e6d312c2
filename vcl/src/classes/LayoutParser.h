// The text form of a layout, parsed into a tree; nothing here knows any class.
//
//   object OptionForm: TOptionForm
//     Caption = 'Option'
//     BorderIcons = []
//     object OkBitBtn: TBitBtn
//       Glyph.Data = {
//         7E010000424D...}
//     end
//   end
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct LayoutValue
{
    enum class Kind
    {
        Integer,    // 42, -11, $1F
        String,     // 'it''s', #39, 'a' + 'b'; held as UTF-8
        Identifier, // True, clBtnFace, bsDialog, OkBitBtnClick
        Set,        // [biSystemMenu, biMinimize]
        Binary,     // {0A1B...}
    };

    Kind Type = Kind::Integer;
    long long Integer = 0;
    std::string Text;               // String and Identifier
    std::vector<std::string> Items; // Set
    std::vector<std::uint8_t> Bytes; // Binary
};

struct LayoutProperty
{
    std::string Name; // dotted for sub-objects: Font.Height, Glyph.Data
    LayoutValue Value;
    int Line = 0;
};

struct LayoutObject
{
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<LayoutProperty> Properties;
    std::vector<LayoutObject> Children;
};

// Parses one layout. Source names it in error messages, which are EReadError with the
// line: "TOPTIONFORM, line 12: expected '=' after property name".
LayoutObject ParseLayout(std::string_view Text, const std::string& Source);

} // namespace vcl
