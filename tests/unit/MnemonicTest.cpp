/*
 * Checks how a caption with & markers is split into the text shown and the marked character, and
 * which character a key must type to choose it. Both tests run a table of captions through one
 * function each.
 */
#include "graphics/Mnemonic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(MnemonicTest, StripsMarkersAndFindsTheMarkedCharacter)
{
    // In "&&&Save" the first pair shows one & and the third marks the S, at 1 in "&Save". In
    // "&a&b" the first mark counts, and the second is still removed.
    const struct
    {
        std::string Caption;
        std::string Shown;
        // A byte offset into Shown, not a count of characters: "Grü" takes 4 bytes, so the mark is
        // at 4.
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

// A key chooses a translated item by the character it types, in either case, whatever the
// script: the marked letter of every language's menu.
TEST(MnemonicTest, TheMarkedCharacterInLowerCaseIsWhatAKeyMustType)
{
    const struct
    {
        std::string Caption;
        // In lower case, or 0 for a caption that marks nothing.
        char32_t Character;
    } Cases[] = {
        {"&Undo", U'u'},     {"Select &All", U'a'}, {"&7 days", U'7'},     {"元に戻す(&U)", U'u'},
        {"Вы&резать", U'р'}, {"&Отмена", U'о'},     {"&Ёж", U'ё'},         {"&Édition", U'é'},
        {"&Σύνολο", U'σ'},   {"&Ā", U'ā'},          {"تحديد &الكل", U'ا'}, {"Save && Exit", 0},
        {"Plain", 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(vcl::MnemonicCharacter(Case.Caption), Case.Character) << Case.Caption;
}

} // namespace
