/*
 * Converts text both ways by calling the system twice, first without a buffer to learn the length,
 * then to fill a string of exactly that length.
 */
#include "platform/windows/Win32Text.h"

#include "platform/windows/Win32Api.h"

namespace vcl {

std::wstring Utf16Of(std::string_view Text)
{
    // The system's call fails on a length of zero, so empty text is answered here.
    if (Text.empty()) return {};
    const int Size = static_cast<int>(Text.size());
    const int Units = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, nullptr, 0);
    std::wstring Wide(static_cast<std::size_t>(Units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, Wide.data(), Units);
    return Wide;
}

std::string Utf8Of(std::wstring_view Text)
{
    if (Text.empty()) return {};
    // With the length passed, the view needs no terminator and none is counted in the result.
    const int Size = static_cast<int>(Text.size());
    const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Narrow(static_cast<std::size_t>(Bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Narrow.data(), Bytes, nullptr, nullptr);
    return Narrow;
}

} // namespace vcl
