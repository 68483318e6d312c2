// What must hold of an edit box's text after every step, whatever the steps were.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz {

// The text is valid UTF-8 with no line break or other control character; caret and both ends
// of the selection lie inside it, on grapheme cluster boundaries.
void CheckEditState(std::string_view Text, std::size_t Caret, std::size_t SelStart, std::size_t SelEnd);

} // namespace fuzz
