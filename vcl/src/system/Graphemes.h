// Walking UTF-8 text by extended grapheme clusters (the rules of UAX #29 as Unicode 15.1 has
// them, with its Indic conjunct rule, over the classes of GraphemeTable.h): what a reader
// takes for one character, a base with its marks, an emoji sequence joined by ZWJ, a flag's
// pair of regional indicators, a Hangul syllable of jamo, an Indic conjunct, CR LF. Positions
// are byte indexes on character boundaries (Utf8.h); text is read as it is, with nothing
// loaded and nothing made at start-up.
#pragma once

#include <cstddef>
#include <string_view>

namespace vcl {

// Whether a cluster ends at Index; true at both ends of the text. Index is a character
// boundary.
bool IsClusterBoundary(std::string_view Text, std::size_t Index);
// The cluster boundary after Index, or the end of the text.
std::size_t NextCluster(std::string_view Text, std::size_t Index);
// The cluster boundary before Index, or 0.
std::size_t PreviousCluster(std::string_view Text, std::size_t Index);
// The cluster boundary at or before Index: the start of the cluster Index lies in.
std::size_t ClusterStart(std::string_view Text, std::size_t Index);
// The cluster boundary at or after Index.
std::size_t ClusterEnd(std::string_view Text, std::size_t Index);
// Whether the cluster that starts at Index is a picture made of several characters taken as
// one (an emoji with a modifier, a selector or joined by ZWJ, a flag, a keycap): Backspace
// removes it whole.
bool IsPictureCluster(std::string_view Text, std::size_t Index);

} // namespace vcl
