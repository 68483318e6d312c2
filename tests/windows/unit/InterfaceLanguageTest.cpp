// The layer's words in the user's interface language, from the catalogs the executable
// carries. Wine takes the interface language from the Unix locale's variables: the suite runs
// this file alone with LC_ALL=de_AT.UTF-8 (tests/windows/CMakeLists.txt), an Austrian German
// for which the layer has no catalog of its own and takes German's.
#include <windows.h>

#include "ConvertError.h"
#include "platform/Translations.h"
#include "vcl/System.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceLanguage, AustrianGermanTakesTheGermanCatalogFromTheExecutable)
{
    const LANGID Language = GetUserDefaultUILanguage();
    ASSERT_EQ(PRIMARYLANGID(Language), LANG_GERMAN);
    ASSERT_EQ(SUBLANGID(Language), SUBLANG_GERMAN_AUSTRIAN);
    EXPECT_STREQ(vcl::Translated("Cancel"), "Cancel") << "English until the language is taken";
    vcl::UseUserLanguage();
    EXPECT_STREQ(vcl::Translated("Cancel"), "Abbrechen");
    EXPECT_STREQ(vcl::Translated("Select &All"), "Alles a&uswählen");
    EXPECT_EQ(test::ConvertErrorMessage("abc"), "„abc“ ist kein gültiger Ganzzahlwert");
    EXPECT_STREQ(vcl::Translated("not a word of the layer"), "not a word of the layer");
}

} // namespace
