// A font file read in the parts FreeType asks for, rather than mapped whole.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace vcl {

// FT_New_Face maps the whole file, and every page of it FreeType touches (and the pages
// around each, which the system maps with it) then counts as the program's memory. Read with
// pread, only the tables FreeType keeps and the glyphs it loads are held. The same bytes make
// the same face. Returns FreeType's error, 0 when the face is open.
FT_Error OpenFaceByParts(FT_Library Library, const std::string& Path, int Index, FT_Face* Face);

} // namespace vcl
