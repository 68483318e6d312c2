/*
 * Checks how characters are counted in UTF-8 text, whole or broken, and how text passes between
 * Latin-1 and UTF-8.
 */
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, CountsCharactersWithEachInvalidByteAsOne)
{
    const struct
    {
        // The \xFF case is split into two literals because a "b" right after it would be read as a
        // hex digit of the escape.
        std::string Text;
        std::size_t Characters;
    } Cases[] = {
        {"", 0},
        {"50", 2},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {"\xF0\x9F\x98\x80", 1},
        {"a\xFF"
         "b",
         3},
        {"\xE6\x97", 2},
        {"\x80\x80", 2},
    };
    for (const auto& Case : Cases) EXPECT_EQ(vcl::CharacterCount(Case.Text), Case.Characters) << Case.Text;
}

TEST(Utf8, Latin1GoesToUtf8AndBackWhole)
{
    std::string Every;
    // Zero is left out, so 255 characters become 383 bytes: 127 of one byte and 128 of two.
    for (int Byte = 1; Byte < 256; ++Byte) Every += static_cast<char>(Byte);
    const std::string Utf8 = vcl::Latin1ToUtf8(Every);
    EXPECT_TRUE(vcl::IsValidUtf8(Utf8));
    EXPECT_EQ(vcl::CharacterCount(Utf8), Every.size());
    EXPECT_EQ(vcl::Utf8ToLatin1(Utf8, '?'), Every);
}

TEST(Utf8, WhatLatin1CannotHoldBecomesTheMissingCharacter)
{
    EXPECT_EQ(vcl::Utf8ToLatin1("1\xE2\x82\xAC 2\xC3\xA9", '?'), "1? 2\xE9");
}

} // namespace
