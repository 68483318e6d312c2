// On Linux the layer's words come through glibc's gettext, from catalogs installed beside the
// program (VCL_LOCALE_FROM_EXECUTABLE, relative to the executable's folder, as the build tree
// holds them too), so that a program moved with its catalogs still finds them.
#include "platform/Platform.h"
#include "platform/Translations.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>

namespace vcl {

void UseUserLanguage()
{
    // Without a messages locale of its own the program stays in "C", where gettext translates
    // nothing and ignores LANGUAGE.
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path Catalogs =
        std::filesystem::path(ExecutablePath()).parent_path() / VCL_LOCALE_FROM_EXECUTABLE;
    bindtextdomain(VCL_TEXT_DOMAIN, Catalogs.lexically_normal().c_str());
    bind_textdomain_codeset(VCL_TEXT_DOMAIN, "UTF-8");
}

const char* Translated(const char* English)
{
    return dgettext(VCL_TEXT_DOMAIN, English);
}

} // namespace vcl
