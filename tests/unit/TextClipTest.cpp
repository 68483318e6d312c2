// Text drawn through a clip: what lies outside is neither drawn nor rendered, and what shows
// is exactly what drawing the whole text shows there.
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t White = 0xFFFFFF;

// Many characters no other text here uses, in a size no other test draws, so that their
// glyphs are not in the cache yet.
std::string UnusedCharacters()
{
    std::string Text;
    for (char32_t Code = 0x100; Code < 0x600; ++Code) vcl::AppendUtf8(Text, Code);
    return Text;
}

struct Sheet
{
    Sheet()
    {
        Buffer.Resize(90, 20);
        Buffer.Pixels.assign(Buffer.Pixels.size(), White);
        Canvas.Font.Height = -13;
    }
    vcl::PixelBuffer Buffer;
    TCanvas Canvas{Buffer};
};

TEST(TextClip, OnlyTheCharactersThatShowAreRenderedAndTheyLandWhereTheWholeTextPutsThem)
{
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    // Blanks keep the hidden glyphs far enough away that none could reach into the buffer.
    const std::string Hidden = UnusedCharacters() + "        ";
    Sheet Whole, Alone;
    const int HiddenWidth = Whole.Canvas.TextWidth(Hidden);
    ASSERT_GT(HiddenWidth, 1000);

    const std::size_t CachedBefore = Engine.CachedGlyphCount();
    const std::string PastTheSheet(40, ' ');
    Whole.Canvas.TextOut(1 - HiddenWidth, 1, Hidden + "Run Option" + PastTheSheet + Hidden, clBlack);
    EXPECT_LT(Engine.CachedGlyphCount(), CachedBefore + 30) << "the hidden characters were rendered";

    Alone.Canvas.TextOut(1, 1, "Run Option", clBlack);
    EXPECT_EQ(Whole.Buffer.Pixels, Alone.Buffer.Pixels);
}

TEST(TextClip, ANarrowClipInsideTheTextShowsItsPartOfTheWholeText)
{
    const std::string Text = "Option 1234567890 Option";
    Sheet Full, Clipped;
    Full.Canvas.TextOut(-20, 2, Text, clBlack);
    const TRect Window{30, 0, 52, 20};
    Clipped.Canvas.SetClipRect(Window);
    Clipped.Canvas.TextOut(-20, 2, Text, clBlack);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 90; ++X) {
            const bool Inside = X >= Window.Left && X < Window.Right;
            EXPECT_EQ(Clipped.Buffer.At(X, Y), Inside ? Full.Buffer.At(X, Y) : White) << X << "," << Y;
        }
}

} // namespace
