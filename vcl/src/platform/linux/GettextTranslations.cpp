// On Linux the layer's words come through glibc's gettext, from catalogs installed beside the
// program (VCL_LOCALE_FROM_EXECUTABLE, relative to the executable's folder, as the build tree
// holds them too), so that a program moved with its catalogs still finds them.
//
// glibc trusts a catalog's tables: from a truncated one it gives empty words, and offsets past
// its end crash it. So every catalog gettext could choose for the user's languages is read
// first; if one is damaged, the layer keeps its English words.
#include "platform/Platform.h"
#include "platform/Translations.h"
#include "platform/linux/FileContents.h"
#include "system/MessageCatalog.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <set>
#include <string>

namespace vcl {
namespace {

constexpr const char* CatalogFile = VCL_TEXT_DOMAIN ".mo";

// Set once the user's catalogs are known to be whole; until then, and without, English.
bool Translating = false;

// "de" of "de_DE.UTF-8@euro".
std::string LanguageOf(const std::string& Name)
{
    return Name.substr(0, Name.find_first_of("_.@"));
}

// The languages gettext looks up: LANGUAGE's list, honoured unless the messages locale is
// "C", then the messages locale's own.
std::set<std::string> UserLanguages()
{
    const std::string Locale = std::setlocale(LC_MESSAGES, nullptr);
    std::set<std::string> Languages;
    if (Locale == "C" || Locale == "POSIX") return Languages;
    Languages.insert(LanguageOf(Locale));
    const char* List = std::getenv("LANGUAGE");
    std::string Names = List ? List : "";
    for (std::size_t Start = 0; Start <= Names.size();) {
        const std::size_t End = std::min(Names.find(':', Start), Names.size());
        if (End > Start) Languages.insert(LanguageOf(Names.substr(Start, End - Start)));
        Start = End + 1;
    }
    return Languages;
}

bool Readable(const std::filesystem::path& Catalog)
{
    const std::string Data = FileContents(Catalog.c_str());
    return MessageCatalog({reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()}).Readable();
}

// Whether every catalog of the user's languages in Folder can be read.
bool UserCatalogsReadable(const std::filesystem::path& Folder)
{
    const std::set<std::string> Languages = UserLanguages();
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::filesystem::path Catalog = Entry.path() / "LC_MESSAGES" / CatalogFile;
        if (!Languages.count(LanguageOf(Entry.path().filename().string()))) continue;
        if (std::filesystem::exists(Catalog, Error) && !Readable(Catalog)) return false;
    }
    return true;
}

} // namespace

void UseUserLanguage()
{
    // Without a messages locale of its own the program stays in "C", where gettext translates
    // nothing and ignores LANGUAGE.
    std::setlocale(LC_MESSAGES, "");
    const std::filesystem::path Catalogs =
        (std::filesystem::path(ExecutablePath()).parent_path() / VCL_LOCALE_FROM_EXECUTABLE)
            .lexically_normal();
    if (!UserCatalogsReadable(Catalogs)) return;
    bindtextdomain(VCL_TEXT_DOMAIN, Catalogs.c_str());
    bind_textdomain_codeset(VCL_TEXT_DOMAIN, "UTF-8");
    Translating = true;
}

const char* Translated(const char* English)
{
    return Translating ? dgettext(VCL_TEXT_DOMAIN, English) : English;
}

} // namespace vcl
