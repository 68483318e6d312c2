/*
 * Checks how the font engine picks a font, measures text and caches glyphs, largely by comparing
 * its answers with each other, since pixel widths depend on the installed fonts. Caret offsets,
 * text width and hit testing must agree: one offset for each character plus one for the end, the
 * last equal to the width, and each leading back to its byte. The tests share the engine's single
 * instance, so glyphs cached by one may still be there in the next.
 */
#include "graphics/FontEngine.h"
#include "graphics/Canvas.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

class FontEngineTest : public ::testing::Test
{
protected:
    // The reference stays valid while further fonts are made, because a std::list does not move
    // its elements; one test holds three at once.
    const TFont& FontOf(const std::string& Name, int Height, TFontStyles Style = {})
    {
        TFont& Made = Fonts.emplace_back();
        Made.Name = Name;
        Made.Height = Height;
        Made.Style = Style;
        return Made;
    }

    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    TFont Font; // the layouts' default: MS Sans Serif, Height -11
    std::list<TFont> Fonts;
};

TEST_F(FontEngineTest, MissingFamilyFallsBackToSansSerif)
{
    const TFont& SansSerif = FontOf("sans-serif", -11);
    EXPECT_EQ(Engine.TextWidth(Font, "Run Option"), Engine.TextWidth(SansSerif, "Run Option"));
    EXPECT_EQ(Engine.Ascent(Font), Engine.Ascent(SansSerif));
    // Rules out that the widths agree just because nothing was measured.
    EXPECT_GT(Engine.TextWidth(Font, "Run Option"), 0);
}

// fontconfig would answer "Courier New" with a metric-compatible monospace font; a family
// that is not installed is drawn with sans-serif instead, as "MS Sans Serif" is.
TEST_F(FontEngineTest, SubstitutedFamilyFallsBackToSansSerifButInstalledFamilyIsKept)
{
    // Equal widths for i and W show a monospace font, so the installed family itself was used. The
    // unequal widths below show that the missing family did not get a monospace font.
    const TFont& Installed = FontOf("DejaVu Sans Mono", -11);
    EXPECT_EQ(Engine.TextWidth(Installed, "iiii"), Engine.TextWidth(Installed, "WWWW"));

    const TFont& Substituted = FontOf("Courier New", -11);
    const TFont& SansSerif = FontOf("sans-serif", -11);
    EXPECT_LT(Engine.TextWidth(Substituted, "iiii"), Engine.TextWidth(Substituted, "WWWW"));
    EXPECT_EQ(Engine.TextWidth(Substituted, "iiiiWWWW"), Engine.TextWidth(SansSerif, "iiiiWWWW"));
}

TEST_F(FontEngineTest, NegativeHeightIsTheCharacterHeightWithoutLeading)
{
    const int Cell = Engine.TextHeight(Font);
    EXPECT_EQ(Cell, Engine.Ascent(Font) + Engine.Descent(Font));
    EXPECT_GE(Cell, 11);
    EXPECT_LE(Cell, 16);

    // A form drawn at twice the density doubles its font's Height.
    const TFont& Double = FontOf(Font.Name, -22);
    EXPECT_NEAR(Engine.TextHeight(Double), 2 * Cell, 2);
    // Each advance is rounded to whole pixels at its own size: a pixel a character apart at most.
    EXPECT_NEAR(Engine.TextWidth(Double, "Run Option"), 2 * Engine.TextWidth(Font, "Run Option"), 10);
}

TEST_F(FontEngineTest, PositiveHeightIsTheCellHeight)
{
    for (const int Height : {9, 13, 16, 30}) {
        const TFont& Cell = FontOf(Font.Name, Height);
        EXPECT_EQ(Engine.TextHeight(Cell), Height);
        EXPECT_GT(Engine.Ascent(Cell), Engine.Descent(Cell));
    }
}

TEST_F(FontEngineTest, BoldIsWiderThanRegular)
{
    EXPECT_GT(Engine.TextWidth(FontOf(Font.Name, -11, {fsBold}), "Run Option"),
              Engine.TextWidth(Font, "Run Option"));
}

TEST_F(FontEngineTest, UnderlineLiesBelowTheBaselineInsideTheCell)
{
    // The position counts down from the baseline. It has to be at least 1 and less than the
    // descent, so the descent must be 2 or more even at a Height of -8.
    for (const int Height : {-8, -11, -22, 12}) {
        const TFont& Sized = FontOf(Font.Name, Height);
        EXPECT_GE(Engine.UnderlinePosition(Sized), 1) << Height;
        EXPECT_LT(Engine.UnderlinePosition(Sized), Engine.Descent(Sized)) << Height;
    }
}

TEST_F(FontEngineTest, WidthGrowsWithEveryCharacter)
{
    const std::string Text = "Run Option";
    for (std::size_t Length = 1; Length <= Text.size(); ++Length)
        EXPECT_GT(Engine.TextWidth(Font, Text.substr(0, Length)),
                  Engine.TextWidth(Font, Text.substr(0, Length - 1)))
            << Text.substr(0, Length);
}

TEST_F(FontEngineTest, CaretOffsetsRiseToTheTextWidth)
{
    // The literals are split where a following e or b would be read as part of the hex escape. The
    // last text has five characters, as each of its three invalid bytes counts alone, and so six
    // offsets.
    for (const std::string Text : {"Run Option",
                                   "Gr\xC3\xBC\xC3\x9F"
                                   "e \xE2\x82\xAC",
                                   "a\xFF\xE2\x82"
                                   "b"}) {
        const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
        std::size_t Characters = 0;
        for (std::size_t Byte = 0; Byte < Text.size(); Byte = vcl::NextBoundary(Text, Byte)) ++Characters;
        ASSERT_EQ(Offsets.size(), Characters + 1) << Text;
        EXPECT_EQ(Offsets.front(), 0);
        for (std::size_t I = 1; I < Offsets.size(); ++I)
            EXPECT_GT(Offsets[I], Offsets[I - 1]) << Text << " " << I;
        EXPECT_EQ(Offsets.back(), Engine.TextWidth(Font, Text)) << Text;
    }
}

TEST_F(FontEngineTest, HitTestRoundTripsWithCaretOffsets)
{
    const std::string Text = "Gr\xC3\xBC\xC3\x9F"
                             "e Run";
    const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
    std::vector<std::size_t> Boundaries{0};
    // The assignment inside the call moves the loop on; the last boundary stored is the text's
    // size.
    for (std::size_t Byte = 0; Byte < Text.size();)
        Boundaries.push_back(Byte = vcl::NextBoundary(Text, Byte));
    ASSERT_EQ(Boundaries.size(), Offsets.size());
    for (std::size_t I = 0; I < Offsets.size(); ++I) {
        EXPECT_EQ(Engine.HitTest(Font, Text, Offsets[I]), Boundaries[I]) << I;
        // From a gap of 3 pixels on, a point one pixel in is clearly nearer to one side, 1 against
        // 2. With a gap of 2 it would be the midpoint, where either answer could be right.
        if (I + 1 < Offsets.size() && Offsets[I + 1] - Offsets[I] >= 3) {
            EXPECT_EQ(Engine.HitTest(Font, Text, Offsets[I] + 1), Boundaries[I]) << "just right of " << I;
            EXPECT_EQ(Engine.HitTest(Font, Text, Offsets[I + 1] - 1), Boundaries[I + 1])
                << "just left of " << I + 1;
        }
    }
    EXPECT_EQ(Engine.HitTest(Font, Text, -1000), 0u);
    EXPECT_EQ(Engine.HitTest(Font, Text, 100000), Text.size());
    EXPECT_EQ(Engine.HitTest(Font, "", 5), 0u);
}

TEST_F(FontEngineTest, InvalidBytesCountAsOneCharacterEach)
{
    const std::string Replacement = "\xEF\xBF\xBD";
    const int Width = Engine.TextWidth(Font, Replacement);
    EXPECT_GT(Width, 0);
    // Three bytes that encode a surrogate give three replacement characters, and four bytes beyond
    // U+10FFFF give four, not one for the sequence.
    for (const std::string Bad : {"\xFF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"})
        EXPECT_EQ(Engine.TextWidth(Font, Bad), Width * static_cast<int>(Bad.size())) << Bad.size();
}

TEST_F(FontEngineTest, MeasuringStopsAtTheEndOfTheView)
{
    const std::string Euro = "\xE2\x82\xAC";
    // The third byte still lies in memory behind the view, so reading on would find a whole euro
    // sign instead of two invalid bytes.
    const std::string_view Cut = std::string_view(Euro).substr(0, 2);
    EXPECT_EQ(Engine.CaretOffsets(Font, Cut).size(), 3u);
    EXPECT_EQ(Engine.TextWidth(Font, Cut), 2 * Engine.TextWidth(Font, "\xEF\xBF\xBD"));
}

TEST_F(FontEngineTest, GlyphCacheStaysBoundedAndCorrect)
{
    vcl::PixelBuffer Buffer;
    Buffer.Resize(80, 20);
    Buffer.Pixels.assign(Buffer.Pixels.size(), 0xFFFFFF);
    TCanvas Canvas(Buffer);
    Canvas.TextOut(1, 1, "Run Option", clBlack);
    const std::vector<std::uint32_t> Before = Buffer.Pixels;

    // These 7936 code points at three heights have to fill the cache; the check for equality with
    // the limit, not just a bound, shows that they did.
    std::string Many;
    for (char32_t Code = 0x100; Code < 0x2000; ++Code) vcl::AppendUtf8(Many, Code);
    for (const int Height : {-11, -12, 14}) {
        Canvas.Font.Height = Height;
        Engine.ForEachGlyph(Canvas.Font, Many, [](const vcl::GlyphImage&, int, int, std::size_t) {});
    }
    EXPECT_EQ(Engine.CachedGlyphCount(), vcl::FontEngine::MaxCachedGlyphs);

    Canvas.Font.Height = -11;
    // Back to white first, or the text would be drawn over the earlier copy and its blended edges
    // would differ.
    Buffer.Pixels.assign(Buffer.Pixels.size(), 0xFFFFFF);
    Canvas.TextOut(1, 1, "Run Option", clBlack);
    EXPECT_EQ(Buffer.Pixels, Before) << "glyphs rendered again after eviction look the same";
}

TEST_F(FontEngineTest, HugeGlyphsStayWithinTheByteBound)
{
    const TFont& Huge = FontOf(Font.Name, -vcl::FontEngine::MaxPixelSize);
    std::string Letters;
    for (char32_t Code = U'0'; Code <= U'z'; ++Code) vcl::AppendUtf8(Letters, Code);
    for (char32_t Code = 0xC0; Code <= 0xFF; ++Code) vcl::AppendUtf8(Letters, Code);
    // Adds up the bytes of the images to prove that they exceed the limit; with fewer, the bound
    // below would hold without any eviction.
    std::size_t Rendered = 0;
    Engine.ForEachGlyph(Huge, Letters, [&](const vcl::GlyphImage& Glyph, int, int, std::size_t) {
        Rendered += Glyph.Coverage.size();
    });
    EXPECT_GT(Rendered, vcl::FontEngine::MaxCachedGlyphBytes);
    EXPECT_LE(Engine.CachedGlyphBytes(), vcl::FontEngine::MaxCachedGlyphBytes);
}

} // namespace
