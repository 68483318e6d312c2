#include "graphics/Mnemonic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(MnemonicTest, StripsMarkersAndFindsTheMarkedCharacter)
{
    const struct
    {
        std::string Caption;
        std::string Shown;
        std::optional<std::size_t> Mnemonic;
    } Cases[] = {
        {"&Run Option", "Run Option", 0},
        {"E&xit", "Exit", 1},
        {"Save && Exit", "Save & Exit", std::nullopt},
        {"&&&Save", "&Save", 1},
        {"&a&b", "ab", 0},
        {"End&", "End", std::nullopt},
        {"&", "", std::nullopt},
        {"", "", std::nullopt},
        {"Plain", "Plain", std::nullopt},
        {"Gr\xC3\xBC&\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         4},
    };
    for (const auto& Case : Cases) {
        const vcl::ShownCaption Shown = vcl::StripMnemonic(Case.Caption);
        EXPECT_EQ(Shown.Text, Case.Shown) << Case.Caption;
        EXPECT_EQ(Shown.Mnemonic, Case.Mnemonic) << Case.Caption;
    }
}

} // namespace
