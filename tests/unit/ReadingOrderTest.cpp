// What the platform's shaper makes of text that needs shaping, on every platform: Arabic in
// its joined forms, text read right to left in its visual order with the digits in it read
// left to right, and a base with its combining mark one cluster.
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(std::u32string_view Text)
{
    std::string Encoded;
    for (const char32_t C : Text) vcl::AppendUtf8(Encoded, C);
    return Encoded;
}

const std::u32string ArabicWords =
    U"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";

// The glyphs' clusters from left to right on the screen, each cluster named once where its
// glyphs side by side begin.
std::vector<std::size_t> VisualClusters(const TFont& Font, const std::string& Text)
{
    std::vector<std::size_t> Clusters;
    vcl::FontEngine::Instance().ForEachGlyph(Font, Text,
                                             [&](const vcl::GlyphImage&, int, int, std::size_t Byte) {
                                                 if (Clusters.empty() || Clusters.back() != Byte)
                                                     Clusters.push_back(Byte);
                                             });
    return Clusters;
}

TEST(ReadingOrder, GlyphsShowInTheOrderOfTheBidirectionalAlgorithm)
{
    struct Case
    {
        const char* What;
        std::u32string Text;
        std::vector<std::size_t> LeftToRight; // the clusters' first bytes
    };
    const Case Cases[] = {
        {"Arabic words", ArabicWords, {23, 21, 19, 17, 15, 13, 11, 10, 8, 6, 4, 2, 0}},
        {"Hebrew with digits", U"\u05E9\u05DC\u05D5\u05DD 123", {9, 10, 11, 8, 6, 4, 2, 0}},
        {"Latin then Arabic", U"abc \u0645\u0631\u062D\u0628\u0627", {0, 1, 2, 3, 12, 10, 8, 6, 4}},
        {"e with a combining acute", U"e\u0301", {0}},
        {"a mark, then Arabic", U"e\u0301 \u0645\u0631\u062D\u0628\u0627", {0, 3, 12, 10, 8, 6, 4}},
    };
    const TFont Font;
    for (const Case& C : Cases) EXPECT_EQ(VisualClusters(Font, Utf8(C.Text)), C.LeftToRight) << C.What;
}

// Each letter of "marhaban" shows joined to its neighbours: its initial, medial and final
// forms are other glyphs than the letter alone, and the joined word is narrower than its
// letters drawn apart.
TEST(ReadingOrder, ArabicLettersShowInTheirJoinedForms)
{
    const TFont Font;
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    const auto Coverage = [&](const std::string& Text, std::size_t Byte) {
        std::vector<std::uint8_t> Found;
        Engine.ForEachGlyph(Font, Text, [&](const vcl::GlyphImage& Glyph, int, int, std::size_t At) {
            if (At == Byte) Found.insert(Found.end(), Glyph.Coverage.begin(), Glyph.Coverage.end());
        });
        return Found;
    };
    const std::string Word = Utf8(ArabicWords.substr(0, 5));
    int Apart = 0;
    for (std::size_t Byte = 0; Byte < Word.size(); Byte = vcl::NextBoundary(Word, Byte)) {
        const std::string Alone = Word.substr(Byte, vcl::NextBoundary(Word, Byte) - Byte);
        Apart += Engine.TextWidth(Font, Alone);
        ASSERT_FALSE(Coverage(Alone, 0).empty()) << "the letter at " << Byte << " shows no ink";
        EXPECT_NE(Coverage(Word, Byte), Coverage(Alone, 0)) << "the letter at " << Byte << " is not joined";
    }
    EXPECT_LT(Engine.TextWidth(Font, Word), Apart);
}

// A text of many words, long enough to be shaped in pieces where shaping is slow for long
// runs, shows every word joined as the first: each word after it widens it by as much.
TEST(ReadingOrder, EveryWordOfALongArabicTextIsJoined)
{
    const TFont Font;
    const std::string Word = Utf8(ArabicWords.substr(0, 5));
    const auto Words = [&](int Count) {
        std::string Text = Word;
        for (int I = 1; I < Count; ++I) Text += " " + Word;
        return vcl::FontEngine::Instance().TextWidth(Font, Text);
    };
    const int Each = Words(2) - Words(1);
    for (const int Count : {100, 101, 150, 301})
        EXPECT_EQ(Words(Count), Words(1) + (Count - 1) * Each) << Count;
}

} // namespace
