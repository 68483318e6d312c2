// The test process speaking one of the layer's languages, as the program does when the user's
// environment names it, through the layer's own UseUserLanguage; English again, and the
// environment as it was, when it goes. Linux only: the Windows build takes the interface
// language of the system.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class InLanguage
{
public:
    // LANGUAGE naming Language, over the C.UTF-8 locale.
    explicit InLanguage(const std::string& Language);
    // As these variables ("NAME=value") name it for a program started with them; what the
    // test then renders in memory is what that program shows, fonts included, if it comes
    // before the test's first text.
    explicit InLanguage(const std::vector<std::string>& Environment);
    ~InLanguage();
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FFormer;
};

// The languages the layer has catalogs for (vcl/po), as LANGUAGE names them.
const std::vector<std::string>& TranslatedLanguages();

} // namespace test
