// Shaped text is not kerned: in Greek, Cyrillic and Latin with combining marks each cluster
// advances in a text as it does alone, as text below U+0300 is measured one glyph a character.
#include "graphics/FontEngine.h"
#include "system/Graphemes.h"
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

TEST(ShapedTextWidth, EachClusterAdvancesInATextAsAlone)
{
    const std::u32string Texts[] = {U"A\u0300V\u0300", U"T\u0301o\u0301 W\u0302a\u0302",
                                    U"Y\u0308e\u0301s\u0327", U"\u0391\u03A5\u03A4\u039F \u03A4\u03BF",
                                    U"\u0422\u0410\u0413\u0410 \u0413\u043E"};
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    for (const int Height : {-11, -22}) {
        TFont Font;
        Font.Height = Height;
        for (const std::u32string& Text : Texts) {
            const std::string Marked = Utf8(Text);
            const std::vector<int> Widths = Engine.LogicalWidths(Font, Marked);
            std::size_t Index = 0;
            for (std::size_t Byte = 0; Byte < Marked.size();) {
                const std::size_t End = vcl::NextCluster(Marked, Byte);
                const int Before = Widths[Index];
                for (std::size_t At = Byte; At < End; At = vcl::NextBoundary(Marked, At)) ++Index;
                EXPECT_EQ(Widths[Index] - Before, Engine.TextWidth(Font, Marked.substr(Byte, End - Byte)))
                    << Marked << " at " << Height << ", the cluster at " << Byte;
                Byte = End;
            }
        }
    }
}

} // namespace
