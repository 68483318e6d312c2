/*
 * Fills the placeholder of a translated message, using the English words when the translation has
 * none.
 */
#include "system/TranslatedWith.h"

#include "platform/Translations.h"

namespace vcl {
namespace {

constexpr std::string_view Placeholder = "%s";

} // namespace

std::string TranslatedWith(const char* English, std::string_view Argument)
{
    std::string Words = Translated(English);
    std::size_t At = Words.find(Placeholder);
    if (At == std::string::npos) {
        Words = English;
        At = Words.find(Placeholder);
    }
    // Only the first placeholder is replaced, and a "%s" inside Argument stays as it is.
    if (At != std::string::npos) Words.replace(At, Placeholder.size(), Argument);
    return Words;
}

} // namespace vcl
