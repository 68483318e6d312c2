// On Windows, where Debian's cross compilers have no libintl, the executable carries the
// compiled catalogs as resources (CATALOG_DE, CATALOG_ZH_CN: vcl/po/CMakeLists.txt), and the
// layer reads the one of the user's interface language itself.
#include "platform/Platform.h"
#include "platform/Translations.h"
#include "platform/windows/Win32Api.h"
#include "system/MessageCatalog.h"

#include <cctype>
#include <string>
#include <vector>

namespace vcl {
namespace {

MessageCatalog& UserCatalog()
{
    static MessageCatalog Catalog;
    return Catalog;
}

// "de-DE" for the user's interface language; empty if the system cannot name it.
std::string InterfaceLanguage()
{
    wchar_t Name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID Locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(Locale, Name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return {};
    std::string Tag;
    for (const wchar_t* C = Name; *C && *C < 0x80; ++C) Tag += static_cast<char>(*C);
    return Tag;
}

// The resource names to try for a language tag, the most particular first: "de-DE" gives
// CATALOG_DE_DE, then CATALOG_DE.
std::vector<std::string> CatalogNames(const std::string& Tag)
{
    std::string Name = "CATALOG_";
    std::vector<std::string> Names;
    for (const char C : Tag) {
        if (C == '-' || C == '_') {
            Names.insert(Names.begin(), Name);
            Name += '_';
        } else {
            Name += static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
        }
    }
    Names.insert(Names.begin(), Name);
    return Names;
}

} // namespace

void UseUserLanguage()
{
    const std::string Tag = InterfaceLanguage();
    if (Tag.empty()) return;
    for (const std::string& Name : CatalogNames(Tag))
        if (const auto Data = ExecutableResource(Name)) {
            MessageCatalog Catalog(*Data);
            if (!Catalog.Readable()) continue;
            UserCatalog() = Catalog;
            return;
        }
}

const char* Translated(const char* English)
{
    // Catalog strings end with a NUL inside the resource, so the view's data is a C string.
    const std::optional<std::string_view> Found = UserCatalog().Find(English);
    return Found ? Found->data() : English;
}

} // namespace vcl
