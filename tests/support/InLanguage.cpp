/*
 * Switches the process's language by changing environment variables and having UseUserLanguage
 * read them again. The constructor saves the former values in FFormer, and the destructor switches
 * to "C" first and then puts them back.
 */
#include "InLanguage.h"

#include "platform/Translations.h"

#include <cstdlib>
#include <sstream>

namespace test {

InLanguage::InLanguage(const std::string& Language) : InLanguage({"LC_ALL=C.UTF-8", "LANGUAGE=" + Language})
{
}

InLanguage::InLanguage(const std::vector<std::string>& Environment)
{
    for (const std::string& Variable : Environment) {
        const std::size_t Equals = Variable.find('=');
        const std::string Name = Variable.substr(0, Equals);
        const char* Former = std::getenv(Name.c_str());
        // The text is copied before setenv, which may invalidate the pointer from getenv; nullopt
        // marks a variable that was not set, as opposed to an empty one.
        FFormer.emplace_back(Name, Former ? std::optional<std::string>(Former) : std::nullopt);
        setenv(Name.c_str(), Variable.substr(Equals + 1).c_str(), 1);
    }
    vcl::UseUserLanguage();
}

InLanguage::~InLanguage()
{
    // The "C" locale translates nothing, whatever the environment says afterwards.
    setenv("LC_ALL", "C", 1);
    vcl::UseUserLanguage();
    unsetenv("LC_ALL");
    // Backwards, so that a name given twice ends with the value saved first.
    for (auto It = FFormer.rbegin(); It != FFormer.rend(); ++It) {
        if (It->second)
            setenv(It->first.c_str(), It->second->c_str(), 1);
        else
            unsetenv(It->first.c_str());
    }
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
