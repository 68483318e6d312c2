// Any text given to the layout parser gives a tree or an EReadError naming a line of the text;
// nothing else.
#include "classes/LayoutParser.h"
#include "vcl/System.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string Source = "TFUZZFORM";

int LastLine(std::string_view Text)
{
    return 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

void Require(bool Holds)
{
    if (!Holds) std::abort();
}

// Objects nest no deeper than the parser allows, and every line it names is in the text.
void CheckObject(const vcl::LayoutObject& Object, int Depth, int Lines)
{
    Require(Depth <= 32);
    Require(!Object.Name.empty() && !Object.ClassName.empty());
    Require(Object.Line >= 1 && Object.Line <= Lines);
    for (const vcl::LayoutProperty& Property : Object.Properties)
        Require(!Property.Name.empty() && Property.Line >= Object.Line && Property.Line <= Lines);
    for (const vcl::LayoutObject& Child : Object.Children) CheckObject(Child, Depth + 1, Lines);
}

// "TFUZZFORM, line N: ..." with N a line of the text.
void CheckError(const EReadError& Error, int Lines)
{
    const std::string Prefix = Source + ", line ";
    const std::string& Message = Error.Message();
    Require(Message.rfind(Prefix, 0) == 0);
    const int Line = std::atoi(Message.c_str() + Prefix.size());
    Require(Line >= 1 && Line <= Lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const int Lines = LastLine(Text);
    try {
        CheckObject(vcl::ParseLayout(Text, Source), 1, Lines);
    } catch (const EReadError& Error) {
        CheckError(Error, Lines);
    }
    return 0;
}
