// Words of the layer that quote something, such as the rejected text of a conversion.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The translation of English (platform/Translations.h) with its "%s" replaced by Argument. A
// translation that lost its "%s" is not used, so that Argument is never dropped.
std::string TranslatedWith(const char* English, std::string_view Argument);

} // namespace vcl
