#include "InLanguage.h"

#include "platform/Translations.h"

#include <clocale>
#include <cstdlib>
#include <sstream>

namespace test {

InLanguage::InLanguage(const std::string& Language)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", Language.c_str(), 1);
    vcl::UseUserLanguage();
}

InLanguage::~InLanguage()
{
    setenv("LC_ALL", "C", 1);
    unsetenv("LANGUAGE");
    vcl::UseUserLanguage();
    unsetenv("LC_ALL");
}

const std::vector<std::string>& TranslatedLanguages()
{
    static const std::vector<std::string> Languages = [] {
        std::vector<std::string> Names;
        std::stringstream List(VCL_LANGUAGES);
        for (std::string Name; std::getline(List, Name, ',');) Names.push_back(Name);
        return Names;
    }();
    return Languages;
}

} // namespace test
