// Text in the scripts that need shaping and a direction, as the font renderer shapes it: the
// glyphs and clusters HarfBuzz's own hb-shape prints for the same font and text, runs read
// right to left put in their place in a line read left to right, and clusters that a caret
// never enters.
#include "graphics/FontEngine.h"
#include "graphics/FontRenderer.h"
#include "platform/Platform.h"
#include "platform/linux/fonts/FontMatch.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string Arabic =
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";
const std::string HebrewWithDigits = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123";
const std::string Devanagari = "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";
const std::string Thai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
const std::string AcuteE = "e\xCC\x81";
const std::string FamilyEmoji = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string FlagOfJapan = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
const std::string LatinThenArabic = "abc " + Arabic;

// The layouts' size, 11 pixels.
struct FontOf : TFont
{
    explicit FontOf(const std::string& Family)
    {
        Name = Family;
        Height = -11;
    }
};

vcl::ShapedText Shaped(const TFont& Font, const std::string& Text)
{
    static const std::unique_ptr<vcl::FontRenderer> Renderer = vcl::MakeFontRenderer();
    return Renderer->Shape(Renderer->Resolve(Font), Text);
}

// As hb-shape prints them: glyph=cluster, in visual order.
std::string Printed(const vcl::ShapedText& Glyphs)
{
    std::string Out = "[";
    for (const vcl::ShapedGlyph& Glyph : Glyphs)
        Out +=
            (Out.size() > 1 ? "|" : "") + std::to_string(Glyph.Index) + "=" + std::to_string(Glyph.Cluster);
    return Out + "]";
}

// Without kerning and the optional ligatures, as the renderer shapes.
std::string HbShape(const std::string& File, const std::string& Text)
{
    // hb-shape reads its argument in the locale's character set: a UTF-8 one, whatever the
    // test runs under.
    const std::string Command =
        "LC_ALL=C.UTF-8 hb-shape --no-glyph-names --no-positions --utf8-clusters --features=-kern,-liga '" +
        File + "' '" + Text + "' 2>&1";
    FILE* Output = popen(Command.c_str(), "r");
    if (!Output) return "hb-shape did not start";
    std::string Printed;
    for (int C = std::fgetc(Output); C != EOF; C = std::fgetc(Output))
        if (C != '\n') Printed.push_back(static_cast<char>(C));
    pclose(Output);
    return Printed;
}

struct OneFont
{
    std::string Name;
    std::string Family;
    std::string Text;
};

TEST(Shaping, GlyphsAndClustersAreWhatHbShapePrints)
{
    // "MS Sans Serif" is missing and drawn by its stand-in, which has Arabic and Hebrew.
    for (const OneFont& Case :
         {OneFont{"Arabic, joined and right to left", "MS Sans Serif", Arabic},
          OneFont{"Devanagari with a conjunct and a vowel sign", "Noto Sans Devanagari", Devanagari},
          OneFont{"Thai", "Noto Sans Thai", Thai},
          OneFont{"e and a combining acute", "MS Sans Serif", AcuteE},
          OneFont{"a family emoji", "Noto Color Emoji", FamilyEmoji},
          OneFont{"a flag", "Noto Color Emoji", FlagOfJapan},
          OneFont{"Latin with ligatures and kerning pairs left out", "MS Sans Serif", "office AV"}}) {
        const FontOf Font(Case.Family);
        const vcl::ShapedText Glyphs = Shaped(Font, Case.Text);
        ASSERT_FALSE(Glyphs.empty()) << Case.Name;
        for (const vcl::ShapedGlyph& Glyph : Glyphs) EXPECT_EQ(Glyph.Face, Glyphs.front().Face) << Case.Name;
        EXPECT_EQ(Printed(Glyphs), HbShape(vcl::MatchFont(Case.Family, false, false).Path, Case.Text))
            << Case.Name;
    }
}

// The clusters in the order the glyphs show them.
std::vector<std::size_t> ClustersShown(const vcl::ShapedText& Glyphs)
{
    std::vector<std::size_t> Clusters;
    for (const vcl::ShapedGlyph& Glyph : Glyphs)
        if (Clusters.empty() || Clusters.back() != Glyph.Cluster) Clusters.push_back(Glyph.Cluster);
    return Clusters;
}

TEST(Shaping, RunsReadRightToLeftStandInTheirPlaceInALineReadLeftToRight)
{
    const FontOf Font("MS Sans Serif");
    // The digits inside Hebrew read left to right, left of the word they follow.
    EXPECT_EQ(ClustersShown(Shaped(Font, HebrewWithDigits)),
              (std::vector<std::size_t>{9, 10, 11, 8, 6, 4, 2, 0}));
    const vcl::ShapedText Mixed = Shaped(Font, LatinThenArabic);
    const std::vector<std::size_t> Clusters = ClustersShown(Mixed);
    ASSERT_GT(Clusters.size(), 4u);
    EXPECT_EQ(std::vector<std::size_t>(Clusters.begin(), Clusters.begin() + 4),
              (std::vector<std::size_t>{0, 1, 2, 3}))
        << "the Latin first, from the left";
    EXPECT_EQ(Clusters.back(), 4u) << "the Arabic's first letter at the right end";
    EXPECT_TRUE(Mixed.back().RightToLeft);
}

TEST(Shaping, ACaretNeverLandsInsideACluster)
{
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    for (const auto& [Family, Text] :
         std::vector<std::pair<std::string, std::string>>{{"MS Sans Serif", AcuteE},
                                                          {"Noto Color Emoji", FamilyEmoji},
                                                          {"Noto Color Emoji", FlagOfJapan}}) {
        const FontOf Font(Family);
        const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
        const int Width = Engine.TextWidth(Font, Text);
        std::size_t Characters = 0;
        for (std::size_t Byte = 0; Byte < Text.size(); Byte = vcl::NextBoundary(Text, Byte)) ++Characters;
        ASSERT_EQ(Offsets.size(), Characters + 1) << Text;
        for (std::size_t I = 0; I + 1 < Offsets.size(); ++I) EXPECT_EQ(Offsets[I], 0) << Text << " at " << I;
        EXPECT_EQ(Offsets.back(), Width) << Text;
        for (int X = 0; X <= Width; ++X) {
            const std::size_t Byte = Engine.HitTest(Font, Text, X);
            EXPECT_TRUE(Byte == 0 || Byte == Text.size()) << Text << " at x " << X << ": byte " << Byte;
        }
    }
}

} // namespace
