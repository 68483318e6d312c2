// The catalog reader over catalogs as msgfmt compiled them for the build, and over the same
// catalog damaged in the ways a broken download or disk leaves one: nothing is read outside
// the data, and a damaged catalog translates nothing.
#include "system/MessageCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result rather than an error, so the tests check for
// that before they use the bytes.
Bytes CompiledCatalog(const std::string& Language)
{
    std::ifstream In(std::string(VCL_CATALOG_ROOT) + "/" + Language + "/LC_MESSAGES/optionapp.mo",
                     std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(In), {}};
}

std::uint32_t WordAt(const Bytes& Data, std::size_t At)
{
    std::uint32_t Value;
    // Copied rather than read through a cast pointer, since the position need not be aligned. The
    // word is taken in this machine's byte order.
    std::memcpy(&Value, Data.data() + At, 4);
    return Value;
}

void PutWord(Bytes& Data, std::size_t At, std::uint32_t Value)
{
    std::memcpy(Data.data() + At, &Value, 4);
}

// The header's words: the count of strings, where the two tables and the hash table are.
struct Layout
{
    std::uint32_t Count, Originals, Translations, HashSlots, Hash;
};

Layout LayoutOf(const Bytes& Data)
{
    // The values follow the order of the members. Words 0 and 4, the magic number and the
    // revision, are left out.
    return {WordAt(Data, 8), WordAt(Data, 12), WordAt(Data, 16), WordAt(Data, 20), WordAt(Data, 24)};
}

// The same catalog written in the other byte order, as a big-endian machine's msgfmt would.
Bytes Swapped(Bytes Data)
{
    // Read before any word is reversed; afterwards these offsets would come out in the wrong
    // order.
    const Layout L = LayoutOf(Data);
    std::vector<std::size_t> Words{0, 4, 8, 12, 16, 20, 24};
    // An entry in either table is two words, a length and an offset, so 3 strings make 6 words in
    // each table.
    for (std::uint32_t I = 0; I < 2 * L.Count; ++I) {
        Words.push_back(L.Originals + 4 * I);
        Words.push_back(L.Translations + 4 * I);
    }
    for (std::uint32_t I = 0; I < L.HashSlots; ++I) Words.push_back(L.Hash + 4 * I);
    // Each position must be listed once, as a second reversal would undo the first. The strings
    // themselves are bytes and stay as they are.
    for (std::size_t At : Words) std::reverse(Data.begin() + At, Data.begin() + At + 4);
    return Data;
}

TEST(MessageCatalog, FindsTheTranslationsMsgfmtCompiled)
{
    const Bytes German = CompiledCatalog("de");
    ASSERT_FALSE(German.empty()) << "the build compiled no German catalog";
    // Both byte orders must give the same answers.
    for (const Bytes& Data : {German, Swapped(German)}) {
        const vcl::MessageCatalog Catalog(Data);
        ASSERT_TRUE(Catalog.Readable());
        EXPECT_EQ(Catalog.Find("Cancel"), "Abbrechen");
        EXPECT_EQ(Catalog.Find("Select &All"), "Alles a&uswählen");
        EXPECT_EQ(Catalog.Find("not a word of the layer"), std::nullopt);
        EXPECT_EQ(Catalog.Find(""), std::nullopt) << "the header is no translation";
    }
    EXPECT_EQ(vcl::MessageCatalog(CompiledCatalog("zh_CN")).Find("&Undo"), "撤销(&U)");
}

TEST(MessageCatalog, ADamagedCatalogTranslatesNothing)
{
    const Bytes Whole = CompiledCatalog("de");
    ASSERT_FALSE(Whole.empty());
    // Taken from the whole catalog, so the cases can find the tables whatever they do to their
    // copy.
    const Layout L = LayoutOf(Whole);
    // Several values are chosen to wrap in 32-bit arithmetic: 0x40000000 hash slots of 4 bytes
    // come to 0, and a length of 0xFFFFFFFF plus its closing zero does too. Translations + 8 and +
    // 12 are the length and offset of the second entry, the first being the header's; offset plus
    // length is where the closing zero lies. Slots count strings from 1, so Count + 1 is the first
    // number too high.
    const struct
    {
        const char* Damage;
        std::function<void(Bytes&)> Apply;
    } Cases[] = {
        {"empty", [](Bytes& D) { D.clear(); }},
        {"cut short of its header", [](Bytes& D) { D.resize(20); }},
        {"cut in half", [](Bytes& D) { D.resize(D.size() / 2); }},
        {"no catalog's first word", [](Bytes& D) { PutWord(D, 0, 0x12345678); }},
        {"a revision to come", [](Bytes& D) { PutWord(D, 4, 0x00020000); }},
        {"more strings than it holds", [](Bytes& D) { PutWord(D, 8, 0x7FFFFFFF); }},
        {"a table past its end", [](Bytes& D) { PutWord(D, 16, 0xFFFFFFF0); }},
        {"a string past its end", [&](Bytes& D) { PutWord(D, L.Translations + 12, 0x7FFFFF00); }},
        {"a string as long as the catalog", [&](Bytes& D) { PutWord(D, L.Translations + 8, 0xFFFFFFFF); }},
        {"a string without its end",
         [&](Bytes& D) { D[WordAt(D, L.Translations + 12) + WordAt(D, L.Translations + 8)] = 'x'; }},
        {"a hash table past its end", [](Bytes& D) { PutWord(D, 20, 0x40000000); }},
        {"a hash slot naming no string", [&](Bytes& D) { PutWord(D, L.Hash, L.Count + 1); }},
    };
    for (const auto& Case : Cases) {
        // A fresh copy for each case, so that damage does not add up.
        Bytes Data = Whole;
        Case.Apply(Data);
        const vcl::MessageCatalog Catalog(Data);
        EXPECT_FALSE(Catalog.Readable()) << Case.Damage;
        // One bad entry is enough to refuse the lot, even where the entry for this word is intact.
        EXPECT_EQ(Catalog.Find("Cancel"), std::nullopt) << Case.Damage;
    }
}

} // namespace
