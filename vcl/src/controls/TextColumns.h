// Where every character of one line of text lies, measured once: an edit box asks for its
// caret, its selection, its scrolling and the character under the mouse many times between two
// changes of its text, and each answer then costs a look-up instead of a measurement. Text
// that needs shaping may read right to left, where the columns do not grow with the bytes:
// what lies at a column is then asked of the shaped line itself.
#pragma once

#include "vcl/Graphics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TextColumns
{
public:
    // Measures Text in Font, unless both are what was measured last.
    void Measure(const TFont& Font, std::string_view Text);

    int Width() const { return FWidth; }
    // The x offset of the character boundary at or before Byte.
    int XOf(std::size_t Byte) const;
    // The byte index of the character boundary nearest to X; of two equally near, the first.
    std::size_t ByteNear(int X) const;
    // The byte where the cluster starts whose glyphs cover column X; none beside the text.
    std::optional<std::size_t> ByteShownAt(int X) const;
    // The bytes [first, second) of the characters that reach into the columns [Left, Right),
    // from one character boundary to another; for text that needs no shaping, which reads
    // left to right.
    std::pair<std::size_t, std::size_t> BytesWithin(int Left, int Right) const;

private:
    std::size_t IndexOf(std::size_t Byte) const;

    std::string FText;
    TFont FFont;
    bool FMeasured = false;
    bool FShaped = false;
    int FWidth = 0;
    std::vector<int> FOffsets{0};
    std::vector<std::size_t> FBoundaries{0};
};

} // namespace vcl
