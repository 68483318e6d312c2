// The layer's text is UTF-8; the system's wide functions take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

std::wstring Utf16Of(std::string_view Text);
std::string Utf8Of(std::wstring_view Text);

} // namespace vcl
