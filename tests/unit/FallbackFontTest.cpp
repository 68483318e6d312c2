// Characters the chosen font lacks come from the fonts fontconfig sorts after it; these need
// the CJK and emoji fonts of the test machine (fonts-noto-cjk, fonts-noto-color-emoji).
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t White = 0xFFFFFF;

// One character drawn in black on white at the layouts' default font.
vcl::PixelBuffer Drawn(const std::string& Text, int Height = -11)
{
    vcl::PixelBuffer Buffer;
    Buffer.Resize(40, 30);
    Buffer.Pixels.assign(Buffer.Pixels.size(), White);
    TCanvas Canvas(Buffer);
    Canvas.Font.Height = Height;
    Canvas.TextOut(4, 4, Text, clBlack);
    return Buffer;
}

bool HasInk(const vcl::PixelBuffer& Buffer)
{
    return std::any_of(Buffer.Pixels.begin(), Buffer.Pixels.end(),
                       [](std::uint32_t P) { return P != White; });
}

bool HasColour(const vcl::PixelBuffer& Buffer)
{
    return std::any_of(Buffer.Pixels.begin(), Buffer.Pixels.end(), [](std::uint32_t P) {
        const std::uint32_t Red = P >> 16 & 0xFF, Green = P >> 8 & 0xFF, Blue = P & 0xFF;
        return Red != Green || Green != Blue;
    });
}

struct Script
{
    const char* Name;
    std::string Text;
};

const std::vector<Script> Scripts = {
    {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87"},                          // 中文
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\x8B\xE3\x82\xAB"}, // 日本かカ
    {"Korean", "\xED\x95\x9C\xEA\xB8\x80"},                           // 한글
    {"Arabic", "\xD8\xB9\xD8\xB1\xD8\xA8"},                           // عرب
    {"FullWidthDigits", "\xEF\xBC\x94\xEF\xBC\x92"},                  // ４２
    {"Emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89"},                    // 😀🎉
};

// No font here has a character of the last private-use plane: it shows the missing-glyph box.
const std::string Missing = "\xF4\x8F\xBF\xBD"; // U+10FFFD

TEST(FallbackFont, EveryCharacterIsDrawnFromAFontThatHasIt)
{
    const vcl::PixelBuffer Box = Drawn(Missing);
    ASSERT_TRUE(HasInk(Box));
    for (const Script& Case : Scripts)
        for (std::size_t Byte = 0; Byte < Case.Text.size(); Byte = vcl::NextBoundary(Case.Text, Byte)) {
            const std::string One = Case.Text.substr(Byte, vcl::SequenceLength(Case.Text, Byte));
            const vcl::PixelBuffer Glyph = Drawn(One);
            EXPECT_TRUE(HasInk(Glyph)) << Case.Name << " at " << Byte;
            EXPECT_NE(Glyph.Pixels, Box.Pixels) << Case.Name << " at " << Byte << " is the empty box";
        }
}

TEST(FallbackFont, EmojiAreDrawnInTheirColoursAtTheTextSize)
{
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    const std::string Face = "\xF0\x9F\x98\x80";
    EXPECT_TRUE(HasColour(Drawn(Face)));
    EXPECT_FALSE(HasColour(Drawn("\xE4\xB8\xAD"))) << "text from a fallback font keeps the text's colour";
    for (const int Height : {-11, -22}) {
        TFont Font;
        Font.Height = Height;
        const int Em = -Height;
        EXPECT_NEAR(Engine.TextWidth(Font, Face), Em, Em / 2 + 1) << Height;
        int Rows = 0;
        Engine.ForEachGlyph(Font, Face,
                            [&](const vcl::GlyphImage& Glyph, int, int, std::size_t) { Rows = Glyph.Rows; });
        EXPECT_NEAR(Rows, Em, Em / 2 + 1) << Height;
    }
}

// The caret, the selection and the mouse measure fallback characters as they are drawn: the
// caret of every cluster lies on the line, and the mouse there finds a caret at that place
// (where a run read right to left meets one read left to right, two carets share a place).
TEST(FallbackFont, MixedTextMeasuresAsItIsDrawn)
{
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    const TFont Font;
    std::string Mixed = "42 ";
    for (const Script& Case : Scripts) Mixed += Case.Text;
    const std::vector<int> Offsets = Engine.CaretOffsets(Font, Mixed);
    std::vector<std::size_t> Boundaries{0};
    for (std::size_t Byte = 0; Byte < Mixed.size();)
        Boundaries.push_back(Byte = vcl::NextBoundary(Mixed, Byte));
    ASSERT_EQ(Offsets.size(), Boundaries.size());
    const int Width = Engine.TextWidth(Font, Mixed);
    int Glyphs = 0;
    Engine.ForEachGlyph(Font, Mixed, [&](const vcl::GlyphImage&, int Pen, int, std::size_t Byte) {
        const auto I = static_cast<std::size_t>(std::find(Boundaries.begin(), Boundaries.end(), Byte) -
                                                Boundaries.begin());
        ASSERT_LT(I, Offsets.size()) << Byte << " starts no character";
        if (Byte < 3) {
            EXPECT_EQ(Pen, Offsets[I]) << "the digits and the blank read left to right";
        }
        EXPECT_GE(Offsets[I], 0) << Byte;
        EXPECT_LE(Offsets[I], Width) << Byte;
        const std::size_t Hit = Engine.HitTest(Font, Mixed, Offsets[I]);
        const auto HitIndex = static_cast<std::size_t>(std::find(Boundaries.begin(), Boundaries.end(), Hit) -
                                                       Boundaries.begin());
        ASSERT_LT(HitIndex, Offsets.size()) << Hit;
        EXPECT_EQ(Offsets[HitIndex], Offsets[I]) << Byte;
        ++Glyphs;
    });
    EXPECT_GT(Glyphs, 3);
    // A CJK character is about one em wide, wider than a digit.
    EXPECT_GT(Engine.TextWidth(Font, "\xE4\xB8\xAD"), Engine.TextWidth(Font, "4"));
}

} // namespace
