// The layer's own words in the user's language: the edit box's menu, the boxes' buttons, the
// captions that come with a button's kind, conversion errors, accessible descriptions. Each is
// written in English where it is used and looked up here; the application's words (its
// layouts' captions) never pass through. The catalogs are compiled from vcl/po/ by the build;
// a language without one, or a catalog that cannot be read, leaves the English words.
// Linux looks them up through gettext, Windows in the catalogs its executable carries.
#pragma once

namespace vcl {

// Takes the user's language: on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, on
// Windows the user's interface language. The entry calls it once, before the first window.
void UseUserLanguage();

// The user's language's words for English, or English itself. They live as long as the
// program.
const char* Translated(const char* English);

} // namespace vcl
