// The test process speaking one of the layer's languages, as the program does when the user's
// environment names it: LANGUAGE over the C.UTF-8 locale, taken through the layer's own
// UseUserLanguage. English again when it goes. Linux only: the Windows build takes the
// interface language of the system.
#pragma once

#include <string>
#include <vector>

namespace test {

class InLanguage
{
public:
    explicit InLanguage(const std::string& Language);
    ~InLanguage();
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// The languages the layer has catalogs for (vcl/po), as LANGUAGE names them.
const std::vector<std::string>& TranslatedLanguages();

} // namespace test
