// Whole small files read and written with the system's calls. The C++ file streams would make
// every facet of the classic locale on their first use, pages of libstdc++ that nothing else
// of the program touches, for files of a few kilobytes.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The bytes of the file at Path; empty when it cannot be opened or read to its end.
std::string FileContents(const char* Path);

// Writes Text as the whole of the file at Path, made or emptied first (its mode 0666 less the
// umask); false when any of it could not be written.
bool WriteFileContents(const char* Path, std::string_view Text);

} // namespace vcl
